#include "controls/uBlockMarks.h"

#include "controls/uCodeMemo.h"
#include "controls/uScriptWatch.h"

#include <QToolTip>

namespace {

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
  // The tip waits for the mouse to rest, as tool tips do.
  FMemo->SendScintilla(QsciScintillaBase::SCI_SETMOUSEDWELLTIME, 500L);
  connect(FMemo, &QsciScintillaBase::SCN_DWELLSTART, this, &TBlockMarks::ShowTip);
  connect(FMemo, &QsciScintillaBase::SCN_DWELLEND, this, [] { QToolTip::hideText(); });
}

void TBlockMarks::Apply() {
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
  if (APosition < 0) return {};
  const int Line = static_cast<int>(FMemo->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, APosition));
  QStringList Messages;
  for (const TBlockFault &Fault : FWatch->Facts().Faults)
    if (Fault.Line == Line) Messages << Fault.Message;
  return Messages.join(QLatin1Char('\n'));
}

void TBlockMarks::ShowTip(int, int AX, int AY) {
  // The nearest place on the line under the mouse, so that the gutter's sign shows the tip too.
  const QString Tip = TipAt(static_cast<int>(FMemo->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINT, AX, AY)));
  if (!Tip.isEmpty()) QToolTip::showText(FMemo->viewport()->mapToGlobal(QPoint(AX, AY)), Tip, FMemo);
}
