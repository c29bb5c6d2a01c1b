#include "controls/uBlockMarks.h"

#include "controls/uCodeMemo.h"

#include <QToolTip>

namespace {

constexpr int CBlockFaultIndicator = 10;
const QColor CFaultColor(230, 40, 40);

}  // namespace

TBlockMarks::TBlockMarks(TCodeMemo *AMemo) : QObject(AMemo), FMemo(AMemo) {
  FPause.setSingleShot(true);
  FPause.setInterval(CPauseMs);
  connect(&FPause, &QTimer::timeout, this, &TBlockMarks::CheckNow);
  connect(FMemo, &TCodeMemo::MemoChange, this, [this] {
    if (FEnabled) FPause.start();
  });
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

void TBlockMarks::SetEnabled(bool AEnabled) {
  FEnabled = AEnabled;
  if (AEnabled)
    CheckNow();
  else {
    FPause.stop();
    Clear();
  }
}

void TBlockMarks::Clear() {
  FFaults.clear();
  FMemo->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, CBlockFaultIndicator);
  FMemo->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0L,
                       FMemo->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
  FMemo->markerDeleteAll(FMarker);
}

void TBlockMarks::CheckNow() {
  FPause.stop();
  Clear();
  const long Length = FMemo->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  if (!FEnabled || Length > CMaxBytes) return;
  // The document's own bytes, without a copy.
  const auto *Text = reinterpret_cast<const char *>(FMemo->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
  FFaults = CheckBlocks(std::string_view(Text, static_cast<std::size_t>(Length)));
  FMemo->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, CBlockFaultIndicator);
  for (const TBlockFault &Fault : FFaults) {
    FMemo->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, Fault.Offset, Fault.Length);
    FMemo->markerAdd(Fault.Line, FMarker);
  }
}

QString TBlockMarks::TipAt(int APosition) const {
  if (APosition < 0) return {};
  const int Line = static_cast<int>(FMemo->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, APosition));
  QStringList Messages;
  for (const TBlockFault &Fault : FFaults)
    if (Fault.Line == Line) Messages << Fault.Message;
  return Messages.join(QLatin1Char('\n'));
}

void TBlockMarks::ShowTip(int, int AX, int AY) {
  // The nearest place on the line under the mouse, so that the gutter's sign shows the tip too.
  const QString Tip = TipAt(static_cast<int>(FMemo->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINT, AX, AY)));
  if (!Tip.isEmpty()) QToolTip::showText(FMemo->viewport()->mapToGlobal(QPoint(AX, AY)), Tip, FMemo);
}
