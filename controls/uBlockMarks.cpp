/*
 * Shows the script watch's block faults in the memo as a squiggle under each fault's range and a
 * sign in the gutter on its line, redrawn each time the watch emits Scanned. The constructor sets
 * up the indicator and marker once. Apply clears both over the whole text before drawing the
 * current faults, so no stale mark stays. TipAt reads the same fault list.
 */
#include "controls/uBlockMarks.h"

#include "controls/uCodeMemo.h"
#include "controls/uScriptWatch.h"

namespace {

// Must differ from the memo's caret-line indicator 8, whose clearing would otherwise wipe these
// squiggles.
constexpr int CBlockFaultIndicator = 10;
const QColor CFaultColor(230, 40, 40);

}  // namespace

TBlockMarks::TBlockMarks(TCodeMemo *AMemo, TScriptWatch *AWatch) : QObject(AMemo), FMemo(AMemo), FWatch(AWatch) {
  connect(FWatch, &TScriptWatch::Scanned, this, &TBlockMarks::Apply);
  FMemo->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, CBlockFaultIndicator, QsciScintillaBase::INDIC_SQUIGGLE);
  FMemo->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, CBlockFaultIndicator, CFaultColor);
  FMemo->SendScintilla(QsciScintillaBase::SCI_INDICSETUNDER, CBlockFaultIndicator, 1L);
  FMarker = FMemo->markerDefine(QsciScintilla::Circle);
  FMemo->setMarkerBackgroundColor(CFaultColor, FMarker);
  FMemo->setMarkerForegroundColor(CFaultColor, FMarker);
}

void TBlockMarks::Apply() {
  // Clearing and filling act on the current indicator, so it is chosen first.
  FMemo->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, CBlockFaultIndicator);
  FMemo->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0L,
                       FMemo->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
  FMemo->markerDeleteAll(FMarker);
  for (const TBlockFault &Fault : FWatch->Facts().Faults) {
    FMemo->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, Fault.Offset, Fault.Length);
    FMemo->markerAdd(Fault.Line, FMarker);
  }
}

QString TBlockMarks::TipAt(int APosition) const {
  // A negative position yields an empty tip.
  if (APosition < 0) return {};
  const int Line = static_cast<int>(FMemo->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, APosition));
  QStringList Messages;
  // Each fault on the line adds one tip line; no faults give an empty string.
  for (const TBlockFault &Fault : FWatch->Facts().Faults)
    if (Fault.Line == Line) Messages << Fault.Message;
  return Messages.join(QLatin1Char('\n'));
}
