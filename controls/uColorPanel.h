#pragma once
// A clickable colour swatch: a panel with a raised bump border filled with one colour, which it
// holds as its colour property. A left click on it reports Clicked.

#include "common/uCommon.h"

#include <QFrame>

class TColorPanel : public QFrame {
  Q_OBJECT

public:
  explicit TColorPanel(QWidget *AOwner);

  TColor Color() const { return FColor; }
  void SetColor(TColor AColor);

signals:
  void Clicked();

protected:
  void mouseReleaseEvent(QMouseEvent *AEvent) override;

private:
  TColor FColor = 0;
};
