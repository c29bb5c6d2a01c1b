#include "tools/uConversor.h"

#include "common/uApplication.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace {

bool IsMaskCharacter(QChar AChar) {
  return (AChar >= u'0' && AChar <= u'9') || (AChar >= u'A' && AChar <= u'F');
}

QRadioButton *NewFormatButton(const QString &ACaption, const char *AName, QWidget *AOwner) {
  auto *Button = new QRadioButton(ACaption, AOwner);
  Button->setObjectName(AName);
  return Button;
}

QLineEdit *NewNumberField(const char *AName, QWidget *AOwner) {
  auto *Field = new QLineEdit(AOwner);
  Field->setObjectName(AName);
  Field->setAlignment(Qt::AlignCenter);
  return Field;
}

// The field on top and the three format buttons stacked under it.
void LayOutGroup(QWidget *AGroup, QLineEdit *AField, const QList<QRadioButton *> &AButtons) {
  auto *Layout = new QVBoxLayout(AGroup);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(AField);
  Layout->addSpacing(6);
  for (QRadioButton *Button : AButtons) Layout->addWidget(Button);
  Layout->addStretch();
}

}  // namespace

// The input field's mask: an edit may put in only the digits 0 to 9 and the letters A to F,
// which appear in capitals. The field's value as set by the program is taken as it is, so a
// starting text with other characters keeps them until the user deletes them.
class TDigitsMask : public QValidator {
public:
  using QValidator::QValidator;

  // The text the field now holds, against which the next edit is judged.
  void SetValue(const QString &AText) { FValue = AText; }

  State validate(QString &AText, int &) const override {
    // The edit replaced what lies between the part the two texts start with and the part they
    // end with.
    const qsizetype Shorter = std::min(AText.size(), FValue.size());
    qsizetype Start = 0;
    while (Start < Shorter && AText[Start] == FValue[Start]) ++Start;
    qsizetype End = 0;
    while (End < Shorter - Start && AText[AText.size() - 1 - End] == FValue[FValue.size() - 1 - End]) ++End;
    for (qsizetype Index = Start; Index < AText.size() - End; ++Index) {
      const QChar Char = AText[Index].toUpper();
      if (!IsMaskCharacter(Char)) return Invalid;
      AText[Index] = Char;
    }
    return Acceptable;
  }

private:
  QString FValue;
};

TFrmConversor::TFrmConversor(QWidget *AOwner)
    : TToolDialog(AOwner, QStringLiteral("Number Conversor"), QSize(374, 186)) {
  setObjectName("FrmConversor");

  QWidget *Input = AddGroup(QStringLiteral("Input format"), "GrpInput");
  EdtInput = NewNumberField("EdtInput", Input);
  EdtInput->setMaxLength(std::numeric_limits<int>::max());
  FInputMask = new TDigitsMask(EdtInput);
  EdtInput->setValidator(FInputMask);
  connect(EdtInput, &QLineEdit::textChanged, FInputMask, &TDigitsMask::SetValue);
  EdtInputDecimal = NewFormatButton(QStringLiteral("Decimal"), "EdtInputDecimal", Input);
  EdtInputHex = NewFormatButton(QStringLiteral("Hex"), "EdtInputHex", Input);
  EdtInputBinary = NewFormatButton(QStringLiteral("Binary"), "EdtInputBinary", Input);
  LayOutGroup(Input, EdtInput, {EdtInputDecimal, EdtInputHex, EdtInputBinary});

  QWidget *Output = AddGroup(QStringLiteral("Output format"), "GrpOutput");
  EdtOutput = NewNumberField("EdtOutput", Output);
  EdtOutput->setReadOnly(true);
  EdtOutputDecimal = NewFormatButton(QStringLiteral("Decimal"), "EdtOutputDecimal", Output);
  EdtOutputHex = NewFormatButton(QStringLiteral("Hex"), "EdtOutputHex", Output);
  EdtOutputBinary = NewFormatButton(QStringLiteral("Binary"), "EdtOutputBinary", Output);
  LayOutGroup(Output, EdtOutput, {EdtOutputDecimal, EdtOutputHex, EdtOutputBinary});

  EdtInputDecimal->setChecked(true);
  EdtOutputDecimal->setChecked(true);
  KeepTabStopOnSelected({EdtInputDecimal, EdtInputHex, EdtInputBinary});
  KeepTabStopOnSelected({EdtOutputDecimal, EdtOutputHex, EdtOutputBinary});

  connect(EdtInput, &QLineEdit::textChanged, this, Guarded([this] { EdtInputPropertiesChange(); }));
  for (QRadioButton *Button :
       {EdtInputDecimal, EdtInputHex, EdtInputBinary, EdtOutputDecimal, EdtOutputHex, EdtOutputBinary})
    connect(Button, &QRadioButton::clicked, this, Guarded([this] { EdtInputPropertiesChange(); }));

  // The buttons first, then the input group with its format before its field, then the output.
  const QList<QWidget *> TabOrder = {BtnOk,           BtnCancel,        EdtInputDecimal, EdtInputHex,
                                     EdtInputBinary,  EdtInput,         EdtOutputDecimal, EdtOutputHex,
                                     EdtOutputBinary, EdtOutput};
  for (qsizetype Index = 1; Index < TabOrder.size(); ++Index) setTabOrder(TabOrder[Index - 1], TabOrder[Index]);
}

bool TFrmConversor::Execute(bool HasEditor, QString &AValue) {
  BtnOk->setEnabled(HasEditor);
  FInputMask->SetValue(AValue);
  EdtInput->setText(AValue);
  (HasEditor ? BtnOk : BtnCancel)->setFocus();
  if (exec() != QDialog::Accepted) return false;
  AValue = TrimText(EdtOutput->text());
  return true;
}

void TFrmConversor::EdtInputPropertiesChange() { UpdateOutput(TrimText(EdtInput->text())); }

void TFrmConversor::UpdateOutput(const QString &AInput) {
  FInputString = AInput;
  UpdateInputFormats(FInputString);
  EdtOutput->setText(ConvertNumber(FInputString, InputFormat(), OutputFormat()));
}

void TFrmConversor::UpdateInputFormats(const QString &AInput) {
  EdtInputDecimal->setEnabled(DecimalInputFits(AInput));
  EdtInputHex->setEnabled(true);
  EdtInputBinary->setEnabled(BinaryInputFits(AInput));
}

TNumberFormat TFrmConversor::InputFormat() const {
  return EdtInputHex->isChecked() ? nfHex : EdtInputBinary->isChecked() ? nfBinary : nfDecimal;
}

TNumberFormat TFrmConversor::OutputFormat() const {
  return EdtOutputHex->isChecked() ? nfHex : EdtOutputBinary->isChecked() ? nfBinary : nfDecimal;
}
