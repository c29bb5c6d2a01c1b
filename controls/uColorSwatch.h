#pragma once
// A clickable colour swatch: a panel filled with one colour (raised unless its owner frames it
// otherwise), with the hand cursor and the hint "Click to change". A disabled swatch takes no clicks.

#include "common/uCommon.h"

#include <QFrame>

class TColorSwatch : public QFrame {
  Q_OBJECT

public:
  explicit TColorSwatch(QWidget *AOwner);

  // The colour as stored; a system colour is shown as the colour it has now.
  TColor Color() const { return FColor; }
  void SetColor(TColor AColor);

signals:
  void Click();

protected:
  void mouseReleaseEvent(QMouseEvent *AEvent) override;

private:
  TColor FColor = 0;
};
