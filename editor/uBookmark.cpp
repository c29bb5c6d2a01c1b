/*
 * Fills the group box that TOkCancelDialog provides with a label, a name field and a link label.
 * Execute loads the given name, runs the dialog modally and copies the field back on Ok. The link
 * is a plain QLabel: an event filter turns a left-button release on it into
 * LnkGetCurrentLineClick.
 */
#include "editor/uBookmark.h"

#include "common/uCommon.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

TFrmBookmark::TFrmBookmark(QWidget *AOwner)
    : TOkCancelDialog(AOwner, QStringLiteral("Set Bookmark"), QSize(434, 150)) {
  setObjectName("FrmBookmark");
  cxLabel1 = new QLabel(QStringLiteral("Type a bookmark name"), cxGroupBox1);
  cxLabel1->setObjectName("cxLabel1");
  EdtName = new QLineEdit(cxGroupBox1);
  EdtName->setObjectName("EdtName");
  // Names are cut at 50 characters in the field, including text filled in by the link.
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
  // Without this filter, clicks on the label would never reach eventFilter.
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

  // The name field takes the focus, so the user can type at once.
  EdtName->setFocus();
}

bool TFrmBookmark::Execute(QString &ABookmarkName, const QString &ACurrentLine) {
  EdtName->setText(ABookmarkName);
  FCurrentLine = ACurrentLine;
  if (exec() != QDialog::Accepted) return false;
  ABookmarkName = EdtName->text();
  return true;
}

void TFrmBookmark::LnkGetCurrentLineClick() { EdtName->setText(TrimText(FCurrentLine)); }

bool TFrmBookmark::eventFilter(QObject *AWatched, QEvent *AEvent) {
  // A click is a left-button release over the link, as a button counts it.
  if (AWatched == LnkGetCurrentLine && AEvent->type() == QEvent::MouseButtonRelease) {
    auto *Mouse = static_cast<QMouseEvent *>(AEvent);
    // Releasing the button after dragging off the label does nothing, as it would with a real
    // button.
    if (Mouse->button() == Qt::LeftButton && LnkGetCurrentLine->rect().contains(Mouse->position().toPoint())) {
      LnkGetCurrentLineClick();
      // Returning true consumes the release.
      return true;
    }
  }
  return TOkCancelDialog::eventFilter(AWatched, AEvent);
}
