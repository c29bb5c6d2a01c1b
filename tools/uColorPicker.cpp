#include "tools/uColorPicker.h"

#include "common/uApplication.h"
#include "common/uSystemColors.h"
#include "controls/uColorSwatch.h"
#include "tools/uConversions.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int CLegendWidth = 21;

// A channel field of 0 to 255 that, while it is edited, also lets through numbers of up to
// three digits above 255: the picker reads what the field shows and keeps the low 8 bits.
class TChannelEdit : public QSpinBox {
public:
  explicit TChannelEdit(QWidget *AOwner) : QSpinBox(AOwner) {
    setRange(0, 255);
    setAlignment(Qt::AlignCenter);
  }
  // The text field inside, whose every change the picker follows.
  QLineEdit *Editor() const { return lineEdit(); }

protected:
  QValidator::State validate(QString &AText, int &APos) const override {
    if (AText.isEmpty()) return QValidator::Intermediate;
    if (AText.size() > 3) return QValidator::Invalid;
    for (const QChar Char : AText)
      if (!Char.isDigit()) return QValidator::Invalid;
    return QSpinBox::validate(AText, APos) == QValidator::Acceptable ? QValidator::Acceptable
                                                                     : QValidator::Intermediate;
  }
};

// A small disabled box whose disabled colour is the key of its channel.
QLineEdit *NewLegend(const QColor &AColor, const char *AName, QWidget *AOwner) {
  auto *Legend = new QLineEdit(AOwner);
  Legend->setObjectName(AName);
  Legend->setFixedWidth(CLegendWidth);
  Legend->setEnabled(false);
  QPalette Palette = Legend->palette();
  Palette.setColor(QPalette::Disabled, QPalette::Base, AColor);
  Legend->setPalette(Palette);
  return Legend;
}

}  // namespace

TFrmColorPicker::TFrmColorPicker(QWidget *AOwner)
    : TToolDialog(AOwner, QStringLiteral("Color Palette"), QSize(258, 201)) {
  setObjectName("FrmColorPicker");

  QWidget *Picker = AddGroup(QStringLiteral("Picker"), "GrpPicker");
  PnlColor = new TColorSwatch(Picker);
  PnlColor->setObjectName("PnlColor");
  // The picker's large swatch stands out with a ridge around its colour.
  PnlColor->setFrameStyle(QFrame::Box | QFrame::Raised);
  PnlColor->setMidLineWidth(1);
  auto *PickerLayout = new QVBoxLayout(Picker);
  PickerLayout->setContentsMargins(0, 0, 0, 0);
  PickerLayout->setSpacing(4);
  PickerLayout->addWidget(PnlColor, 1);
  struct TChannelRow {
    QSpinBox *TFrmColorPicker::*Edit;
    const char *EditName;
    QLineEdit *TFrmColorPicker::*Legend;
    const char *LegendName;
    QColor Key;
  };
  const TChannelRow Rows[] = {
      {&TFrmColorPicker::EdtRed, "EdtRed", &TFrmColorPicker::LblRed, "LblRed", QColor(255, 0, 0)},
      {&TFrmColorPicker::EdtGreen, "EdtGreen", &TFrmColorPicker::LblGreen, "LblGreen", QColor(0, 255, 0)},
      {&TFrmColorPicker::EdtBlue, "EdtBlue", &TFrmColorPicker::LblBlue, "LblBlue", QColor(0, 0, 255)},
  };
  for (const TChannelRow &Row : Rows) {
    auto *Edit = new TChannelEdit(Picker);
    Edit->setObjectName(Row.EditName);
    // The field's text reports every keystroke; the spin box reports the steps of its arrows,
    // which change the text without the field's own report.
    connect(Edit->Editor(), &QLineEdit::textChanged, this, Guarded([this] { PickerChange(); }));
    connect(Edit, &QSpinBox::valueChanged, this, Guarded([this] { PickerChange(); }));
    this->*Row.Edit = Edit;
    this->*Row.Legend = NewLegend(Row.Key, Row.LegendName, Picker);
    auto *RowLayout = new QHBoxLayout;
    RowLayout->setSpacing(2);
    RowLayout->addWidget(Edit, 1);
    RowLayout->addWidget(this->*Row.Legend);
    PickerLayout->addLayout(RowLayout);
  }
  connect(PnlColor, &TColorSwatch::Click, this, Guarded([this] { PnlColorClick(); }));

  QWidget *Color = AddGroup(QStringLiteral("Color"), "GrpColor");
  EdtColor = new QLineEdit(Color);
  EdtColor->setObjectName("EdtColor");
  EdtColor->setReadOnly(true);
  EdtColor->setAlignment(Qt::AlignCenter);
  EdtColor->setFocusPolicy(Qt::ClickFocus);
  EdtDecimal = new QRadioButton(QStringLiteral("Decimal"), Color);
  EdtDecimal->setObjectName("EdtDecimal");
  EdtDecimal->setChecked(true);
  EdtHex = new QRadioButton(QStringLiteral("Hex"), Color);
  EdtHex->setObjectName("EdtHex");
  EdtHtml = new QRadioButton(QStringLiteral("HTML"), Color);
  EdtHtml->setObjectName("EdtHtml");
  auto *ColorLayout = new QVBoxLayout(Color);
  ColorLayout->setContentsMargins(0, 0, 0, 0);
  ColorLayout->addWidget(EdtColor);
  ColorLayout->addSpacing(6);
  for (QRadioButton *Button : {EdtDecimal, EdtHex, EdtHtml}) {
    ColorLayout->addWidget(Button);
    connect(Button, &QRadioButton::clicked, this, Guarded([this] { EdtDecimalClick(); }));
  }
  ColorLayout->addStretch();
  KeepTabStopOnSelected({EdtDecimal, EdtHex, EdtHtml});

  setTabOrder(EdtRed, EdtGreen);
  setTabOrder(EdtGreen, EdtBlue);
  setTabOrder(EdtBlue, EdtDecimal);
  setTabOrder(EdtDecimal, EdtHex);
  setTabOrder(EdtHex, EdtHtml);
  setTabOrder(EdtHtml, BtnOk);
  setTabOrder(BtnOk, BtnCancel);
  ShowColor(0);
}

bool TFrmColorPicker::Execute(bool IsActiveEditor, QString &AColor) {
  BtnOk->setEnabled(IsActiveEditor);
  ShowColor(IntegerFromText(AColor, 0));
  EdtRed->setFocus();
  if (exec() != QDialog::Accepted) return false;
  AColor = TrimText(EdtColor->text());
  return true;
}

void TFrmColorPicker::PnlColorClick() {
  QColorDialog Dialog(this);
  Dialog.setOption(QColorDialog::DontUseNativeDialog);
  // The dialog starts on black, not on the current colour.
  Dialog.setCurrentColor(Qt::black);
  if (Dialog.exec() == QDialog::Accepted) ShowColor(QColorToColor(Dialog.selectedColor()));
}

void TFrmColorPicker::PickerChange() {
  if (FShowingColor) return;
  ShowColor(ColorFromChannels(EdtRed->text(), EdtGreen->text(), EdtBlue->text()));
}

void TFrmColorPicker::EdtDecimalClick() { ShowColorText(CurrentColor()); }

TColor TFrmColorPicker::CurrentColor() const { return PnlColor->Color(); }

void TFrmColorPicker::ShowColor(TColor AColor) {
  // A value beyond the 24 bits of red, green and blue keeps those bits, so every view agrees.
  const TColor Color = RGBPart(AColor);
  PnlColor->SetColor(Color);
  ShowColorText(Color);
  const QScopedValueRollback Showing(FShowingColor, true);
  EdtRed->setValue(RedOf(Color));
  EdtGreen->setValue(GreenOf(Color));
  EdtBlue->setValue(BlueOf(Color));
}

void TFrmColorPicker::ShowColorText(TColor AColor) {
  const TColorNotation Notation = EdtHex->isChecked() ? cnHex : EdtHtml->isChecked() ? cnHtml : cnDecimal;
  EdtColor->setText(ColorText(AColor, Notation));
}
