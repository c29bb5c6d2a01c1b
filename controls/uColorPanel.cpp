#include "controls/uColorPanel.h"

#include "common/uSystemColors.h"

#include <QMouseEvent>

TColorPanel::TColorPanel(QWidget *AOwner) : QFrame(AOwner) {
  // A raised box with a middle line reads as a ridge around the colour.
  setFrameStyle(QFrame::Box | QFrame::Raised);
  setLineWidth(1);
  setMidLineWidth(1);
  setAutoFillBackground(true);
  setCursor(Qt::PointingHandCursor);
  SetColor(0);
}

void TColorPanel::SetColor(TColor AColor) {
  FColor = AColor;
  QPalette Palette = palette();
  Palette.setColor(QPalette::Window, ColorToQColor(AColor));
  setPalette(Palette);
}

void TColorPanel::mouseReleaseEvent(QMouseEvent *AEvent) {
  // A click is a left-button release over the panel, as a button counts it.
  if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint())) emit Clicked();
  QFrame::mouseReleaseEvent(AEvent);
}
