#include "controls/uColorSwatch.h"

#include "common/uSystemColors.h"

#include <QMouseEvent>

TColorSwatch::TColorSwatch(QWidget *AOwner) : QFrame(AOwner) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  setCursor(Qt::PointingHandCursor);
  setToolTip(QStringLiteral("Click to change"));
  setAutoFillBackground(true);
  SetColor(0);
}

void TColorSwatch::SetColor(TColor AColor) {
  FColor = AColor;
  QPalette Palette = palette();
  // The same fill in every state: a disabled swatch still shows the colour it keeps.
  Palette.setColor(QPalette::Window, ColorToQColor(AColor));
  setPalette(Palette);
}

void TColorSwatch::mouseReleaseEvent(QMouseEvent *AEvent) {
  QFrame::mouseReleaseEvent(AEvent);
  if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint())) emit Click();
}
