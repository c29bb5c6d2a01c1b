/*
 * Builds the search widgets and the modeless Find/Replace dialog. TSearchFields makes the find
 * text, the three option boxes and a hidden error line, all owned by the widget passed in.
 * TFrmFindText lays these out with its own replace field, direction and buttons, and turns every
 * button press into one of its signals; it does no searching itself. Open loads the options while
 * the dialog's signals are blocked, then sends OptionsChange once. Hiding the dialog in any way
 * sends Closed.
 */
#include "editor/uFindText.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Each widget gets AOwner as its Qt parent, so the owner deletes them; TSearchFields never deletes
// them itself.
TSearchFields::TSearchFields(QWidget *AOwner) {
  EdtFindText = new QLineEdit(AOwner);
  EdtFindText->setObjectName("EdtFindText");
  EdtFindText->setMinimumWidth(260);
  ChkMatchCase = new QCheckBox(QStringLiteral("Match case"), AOwner);
  ChkMatchCase->setObjectName("ChkMatchCase");
  ChkWholeWords = new QCheckBox(QStringLiteral("Whole words"), AOwner);
  ChkWholeWords->setObjectName("ChkWholeWords");
  ChkRegularExpression = new QCheckBox(QStringLiteral("Regular expression"), AOwner);
  ChkRegularExpression->setObjectName("ChkRegularExpression");
  LblError = new QLabel(AOwner);
  LblError->setObjectName("LblError");
  LblError->setWordWrap(true);
  QPalette ErrorPalette = LblError->palette();
  ErrorPalette.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
  LblError->setPalette(ErrorPalette);
  // The error line takes up no room until ShowError is given a non-empty text.
  LblError->hide();
}

// Only copies what the widgets show; nothing here checks the text or the regular expression.
TSearchOptions TSearchFields::Options() const {
  TSearchOptions Result;
  Result.Text = EdtFindText->text();
  Result.MatchCase = ChkMatchCase->isChecked();
  Result.WholeWords = ChkWholeWords->isChecked();
  Result.RegularExpression = ChkRegularExpression->isChecked();
  return Result;
}

void TSearchFields::SetOptions(const TSearchOptions &AOptions) {
  EdtFindText->setText(AOptions.Text);
  ChkMatchCase->setChecked(AOptions.MatchCase);
  ChkWholeWords->setChecked(AOptions.WholeWords);
  ChkRegularExpression->setChecked(AOptions.RegularExpression);
}

void TSearchFields::ShowError(const QString &AText) {
  LblError->setText(AText);
  LblError->setVisible(!AText.isEmpty());
}

// QDialog is listed first among the bases, so it is built before TSearchFields, and "this" is
// already a valid parent for the shared widgets.
TFrmFindText::TFrmFindText(QWidget *AOwner, bool AReplace) : QDialog(AOwner), TSearchFields(this) {
  setObjectName(AReplace ? "FrmReplaceText" : "FrmFindText");
  setWindowTitle(AReplace ? QStringLiteral("Replace Text") : QStringLiteral("Find Text"));
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  // Modeless, so the document stays usable while the dialog is open.
  setModal(false);

  auto *Fields = new QFormLayout;
  Fields->addRow(QStringLiteral("Text to find"), EdtFindText);
  if (AReplace) {
    // The replace field and the Replace buttons exist only in the replace dialog; in the find
    // dialog they stay null, which ReplaceWith relies on.
    EdtReplaceText = new QLineEdit(this);
    EdtReplaceText->setObjectName("EdtReplaceText");
    EdtReplaceText->setToolTip(QStringLiteral("With a regular expression, \\1 to \\9 stand for its groups"));
    Fields->addRow(QStringLiteral("Replace with"), EdtReplaceText);
  }

  auto *OptionsBox = new QGroupBox(QStringLiteral("Options"), this);
  auto *OptionsLayout = new QVBoxLayout(OptionsBox);
  for (QCheckBox *Box : {ChkMatchCase, ChkWholeWords, ChkRegularExpression}) OptionsLayout->addWidget(Box);

  auto *DirectionBox = new QGroupBox(QStringLiteral("Direction"), this);
  RbSearchDown = new QRadioButton(QStringLiteral("Search down"), DirectionBox);
  RbSearchDown->setObjectName("RbSearchDown");
  RbSearchDown->setChecked(true);
  RbSearchUp = new QRadioButton(QStringLiteral("Search up"), DirectionBox);
  RbSearchUp->setObjectName("RbSearchUp");
  auto *DirectionLayout = new QVBoxLayout(DirectionBox);
  DirectionLayout->addWidget(RbSearchDown);
  DirectionLayout->addWidget(RbSearchUp);
  DirectionLayout->addStretch();

  auto *Boxes = new QHBoxLayout;
  Boxes->addWidget(OptionsBox);
  Boxes->addWidget(DirectionBox);

  BtnStart = new QPushButton(AReplace ? QStringLiteral("Find next") : QStringLiteral("Start"), this);
  BtnStart->setObjectName("BtnStart");
  BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  BtnCancel->setObjectName("BtnCancel");
  auto *Buttons = new QHBoxLayout;
  Buttons->addStretch();
  Buttons->addWidget(BtnStart);
  if (AReplace) {
    BtnReplace = new QPushButton(QStringLiteral("Replace"), this);
    BtnReplace->setObjectName("BtnReplace");
    BtnReplaceAll = new QPushButton(QStringLiteral("Replace all"), this);
    BtnReplaceAll->setObjectName("BtnReplaceAll");
    Buttons->addWidget(BtnReplace);
    Buttons->addWidget(BtnReplaceAll);
    connect(BtnReplace, &QPushButton::clicked, this, &TFrmFindText::ReplaceClick);
    connect(BtnReplaceAll, &QPushButton::clicked, this, &TFrmFindText::ReplaceAllClick);
  }
  Buttons->addWidget(BtnCancel);
  // Return in a field starts the search; no button takes it from another button.
  BtnStart->setDefault(true);
  // Every push button, BtnStart included, stops taking Return when it has the focus; setDefault
  // still makes BtnStart the button Return presses.
  for (QPushButton *Button : findChildren<QPushButton *>()) Button->setAutoDefault(false);

  auto *Layout = new QVBoxLayout(this);
  Layout->addLayout(Fields);
  Layout->addLayout(Boxes);
  Layout->addWidget(LblError);
  Layout->addLayout(Buttons);
  // The dialog keeps the size its layout asks for, so it grows when the error line appears and
  // shrinks when it is hidden.
  Layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(BtnStart, &QPushButton::clicked, this, &TFrmFindText::StartClick);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // These connect one signal to another, so every keystroke and every toggled option sends
  // OptionsChange straight away.
  connect(EdtFindText, &QLineEdit::textChanged, this, &TFrmFindText::OptionsChange);
  for (QCheckBox *Box : {ChkMatchCase, ChkWholeWords, ChkRegularExpression})
    connect(Box, &QCheckBox::toggled, this, &TFrmFindText::OptionsChange);
}

bool TFrmFindText::SearchDown() const { return RbSearchDown->isChecked(); }

QString TFrmFindText::ReplaceWith() const { return EdtReplaceText ? EdtReplaceText->text() : QString(); }

void TFrmFindText::Open(const TSearchOptions &AOptions, bool ADown, const QString &ATextToFind) {
  {
    // Blocking the dialog also blocks these signal-to-signal relays, so the edits below send no
    // OptionsChange one by one.
    const QSignalBlocker Blocker(this);
    SetOptions(AOptions);
    // With an empty ATextToFind, the text from AOptions stays in the field.
    if (!ATextToFind.isEmpty()) EdtFindText->setText(ATextToFind);
    (ADown ? RbSearchDown : RbSearchUp)->setChecked(true);
  }
  // Clears any error left over from an earlier search.
  ShowError(QString());
  show();
  raise();
  activateWindow();
  EdtFindText->setFocus();
  EdtFindText->selectAll();
  // A single notice now that the text and all options are in place.
  emit OptionsChange();
}

void TFrmFindText::hideEvent(QHideEvent *AEvent) {
  // Cancel, Escape and closing the window all hide the dialog, and so does any call to hide(), so
  // Closed is sent in every one of these cases.
  QDialog::hideEvent(AEvent);
  emit Closed();
}
