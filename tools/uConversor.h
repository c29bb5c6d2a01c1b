#pragma once
// The "Number Conversor" dialog: reads a number in decimal, hexadecimal or binary and shows it in
// any of the three, following every keystroke and every change of format.

#include "tools/uConversions.h"
#include "tools/uToolDialog.h"

class QLineEdit;
class QRadioButton;
class TDigitsMask;

class TFrmConversor : public TToolDialog {
  Q_OBJECT

public:
  explicit TFrmConversor(QWidget *AOwner);

  // Takes only the digits 0-9 and the letters A-F, typed letters in capitals, of any length.
  QLineEdit *EdtInput;
  QRadioButton *EdtInputDecimal;
  QRadioButton *EdtInputHex;
  QRadioButton *EdtInputBinary;
  QLineEdit *EdtOutput;
  QRadioButton *EdtOutputDecimal;
  QRadioButton *EdtOutputHex;
  QRadioButton *EdtOutputBinary;

  // Opens with AValue as the input and, when closed with Insert, writes the output to AValue and
  // returns true. Insert can be pressed only when HasEditor is true.
  bool Execute(bool HasEditor, QString &AValue);

  // The input or a format changed: converts the input again.
  void EdtInputPropertiesChange();

private:
  void UpdateOutput(const QString &AInput);
  // Disables the input formats the text cannot be read in; the selected one stays selected.
  void UpdateInputFormats(const QString &AInput);
  TNumberFormat InputFormat() const;
  TNumberFormat OutputFormat() const;

  QString FInputString;
  TDigitsMask *FInputMask;
};
