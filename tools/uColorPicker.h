#pragma once
// The "Color Palette" dialog: composes one colour from the system colour dialog or from red,
// green and blue values, and hands it back as text in decimal, hex or HTML notation.

#include "common/uCommon.h"
#include "tools/uToolDialog.h"

class QLineEdit;
class QRadioButton;
class QSpinBox;
class TColorSwatch;

class TFrmColorPicker : public TToolDialog {
  Q_OBJECT

public:
  explicit TFrmColorPicker(QWidget *AOwner);

  // The swatch: it alone holds the current colour; a click on it opens the colour dialog.
  TColorSwatch *PnlColor;
  QSpinBox *EdtRed;
  QSpinBox *EdtGreen;
  QSpinBox *EdtBlue;
  // The colour keys beside the channel fields.
  QLineEdit *LblRed;
  QLineEdit *LblGreen;
  QLineEdit *LblBlue;
  QLineEdit *EdtColor;
  QRadioButton *EdtDecimal;
  QRadioButton *EdtHex;
  QRadioButton *EdtHtml;

  // Opens on the colour AColor names (read as a whole number; anything else is black) and, when
  // closed with Insert, writes the colour's text to AColor and returns true. Insert can be
  // pressed only when IsActiveEditor is true.
  bool Execute(bool IsActiveEditor, QString &AColor);

  void PnlColorClick();
  // A channel field changed: composes the colour from the three fields as they read now.
  void PickerChange();
  // A notation was chosen: writes the same colour in it.
  void EdtDecimalClick();

private:
  TColor CurrentColor() const;
  // Shows AColor, reduced to its red, green and blue, on the swatch, in the channels and as text.
  void ShowColor(TColor AColor);
  void ShowColorText(TColor AColor);

  // While ShowColor sets the channel fields, their changes are its own, not the user's.
  bool FShowingColor = false;
};
