#include "editor/uBookmark.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Blanks and control characters are every character up to the space.
QString TrimBlanksAndControls(const QString &AText) {
  qsizetype First = 0;
  qsizetype Last = AText.size();
  while (First < Last && AText[First] <= QChar(u' ')) ++First;
  while (Last > First && AText[Last - 1] <= QChar(u' ')) --Last;
  return AText.mid(First, Last - First);
}

} // namespace

TFrmBookmark::TFrmBookmark(QWidget *AOwner) : QDialog(AOwner) {
  setObjectName("FrmBookmark");
  setWindowTitle(QStringLiteral("Set Bookmark"));
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  setFixedSize(434, 150);

  // The group box is built first so that it leads the tab order, as the focus starts in EdtName.
  cxGroupBox1 = new QGroupBox(this);
  cxGroupBox1->setObjectName("cxGroupBox1");
  cxLabel1 = new QLabel(QStringLiteral("Type a bookmark name"), cxGroupBox1);
  cxLabel1->setObjectName("cxLabel1");
  EdtName = new QLineEdit(cxGroupBox1);
  EdtName->setObjectName("EdtName");
  EdtName->setMaxLength(50);
  cxLabel1->setBuddy(EdtName);
  LnkGetCurrentLine = new QLabel(QStringLiteral("Get current line text"), cxGroupBox1);
  LnkGetCurrentLine->setObjectName("LnkGetCurrentLine");
  LnkGetCurrentLine->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LnkGetCurrentLine->setCursor(Qt::PointingHandCursor);
  QFont LinkFont = LnkGetCurrentLine->font();
  LinkFont.setUnderline(true);
  LnkGetCurrentLine->setFont(LinkFont);
  LnkGetCurrentLine->setForegroundRole(QPalette::Link);
  LnkGetCurrentLine->installEventFilter(this);
  auto *LinkRow = new QHBoxLayout;
  // The link keeps its own width at the right, so only its text reacts to a click.
  LinkRow->addStretch();
  LinkRow->addWidget(LnkGetCurrentLine);
  auto *GroupLayout = new QVBoxLayout(cxGroupBox1);
  GroupLayout->addWidget(cxLabel1);
  GroupLayout->addWidget(EdtName);
  GroupLayout->addLayout(LinkRow);
  GroupLayout->addStretch();

  PnlBottom = new QWidget(this);
  PnlBottom->setObjectName("PnlBottom");
  PnlBottom->setFixedHeight(41);
  BtnOk = new QPushButton(QStringLiteral("Ok"), PnlBottom);
  BtnOk->setObjectName("BtnOk");
  BtnCancel = new QPushButton(QStringLiteral("Cancel"), PnlBottom);
  BtnCancel->setObjectName("BtnCancel");
  auto *ButtonLayout = new QHBoxLayout(PnlBottom);
  ButtonLayout->setContentsMargins(8, 8, 8, 8);
  ButtonLayout->addStretch();
  for (QPushButton *Button : {BtnOk, BtnCancel}) {
    // No default button: Return does not close the dialog.
    Button->setAutoDefault(false);
    Button->setDefault(false);
    ButtonLayout->addWidget(Button);
  }

  auto *Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  auto *GroupHolder = new QVBoxLayout;
  GroupHolder->setContentsMargins(8, 8, 8, 0);
  GroupHolder->addWidget(cxGroupBox1);
  Layout->addLayout(GroupHolder, 1);
  Layout->addWidget(PnlBottom);

  connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  EdtName->setFocus();
}

bool TFrmBookmark::Execute(QString &ABookmarkName, const QString &ACurrentLine) {
  EdtName->setText(ABookmarkName);
  FCurrentLine = ACurrentLine;
  if (exec() != QDialog::Accepted) return false;
  ABookmarkName = EdtName->text();
  return true;
}

void TFrmBookmark::LnkGetCurrentLineClick() { EdtName->setText(TrimBlanksAndControls(FCurrentLine)); }

void TFrmBookmark::keyPressEvent(QKeyEvent *AEvent) {
  // Only the Cancel button cancels.
  if (AEvent->key() == Qt::Key_Escape) {
    AEvent->accept();
    return;
  }
  QDialog::keyPressEvent(AEvent);
}

bool TFrmBookmark::eventFilter(QObject *AWatched, QEvent *AEvent) {
  // A click is a left-button release over the link, as a button counts it.
  if (AWatched == LnkGetCurrentLine && AEvent->type() == QEvent::MouseButtonRelease) {
    auto *Mouse = static_cast<QMouseEvent *>(AEvent);
    if (Mouse->button() == Qt::LeftButton && LnkGetCurrentLine->rect().contains(Mouse->position().toPoint())) {
      LnkGetCurrentLineClick();
      return true;
    }
  }
  return QDialog::eventFilter(AWatched, AEvent);
}
