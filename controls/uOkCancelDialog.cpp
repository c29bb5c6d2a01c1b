/*
 * Builds the modal dialog frames in three layers, each constructor relying on the one before it.
 * TModalDialog makes the bottom panel with the confirming button and Cancel. TButtonStripDialog
 * stacks a client row over that panel and wires the confirming button to accept. TOkCancelDialog
 * puts one group box into that row.
 */
#include "controls/uOkCancelDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TModalDialog::TModalDialog(QWidget *AOwner, const QString &ACaption, const QSize &AClientSize,
                           const QString &AOkCaption)
    : QDialog(AOwner) {
  setWindowTitle(ACaption);
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  setFixedSize(AClientSize);

  PnlBottom = new QWidget(this);
  PnlBottom->setObjectName("PnlBottom");
  PnlBottom->setFixedHeight(41);
  BtnOk = new QPushButton(AOkCaption, PnlBottom);
  BtnOk->setObjectName("BtnOk");
  BtnCancel = new QPushButton(QStringLiteral("Cancel"), PnlBottom);
  BtnCancel->setObjectName("BtnCancel");
  auto *ButtonLayout = new QHBoxLayout(PnlBottom);
  ButtonLayout->setContentsMargins(8, 8, 8, 8);
  ButtonLayout->addStretch();
  // Turning off auto-default as well as default keeps QDialog from making whichever button has
  // focus the default, so Return presses neither.
  for (QPushButton *Button : {BtnOk, BtnCancel}) {
    Button->setAutoDefault(false);
    Button->setDefault(false);
    ButtonLayout->addWidget(Button);
  }
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TModalDialog::keyPressEvent(QKeyEvent *AEvent) {
  // Escape is accepted and dropped here, so it never reaches QDialog's handler, which would reject
  // the dialog.
  if (AEvent->key() == Qt::Key_Escape) {
    AEvent->accept();
    return;
  }
  QDialog::keyPressEvent(AEvent);
}

TButtonStripDialog::TButtonStripDialog(QWidget *AOwner, const QString &ACaption, const QSize &AClientSize,
                                       const QString &AOkCaption)
    : TModalDialog(AOwner, ACaption, AClientSize, AOkCaption) {
  auto *Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  // No bottom margin: the bottom panel's own 8 px margin spaces the row from the buttons.
  FClientLayout = new QHBoxLayout;
  FClientLayout->setContentsMargins(8, 8, 8, 0);
  Layout->addLayout(FClientLayout, 1);
  Layout->addWidget(PnlBottom);
  connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
}

TOkCancelDialog::TOkCancelDialog(QWidget *AOwner, const QString &ACaption, const QSize &AClientSize)
    : TButtonStripDialog(AOwner, ACaption, AClientSize, QStringLiteral("Ok")) {
  cxGroupBox1 = new QGroupBox(this);
  cxGroupBox1->setObjectName("cxGroupBox1");
  ClientLayout()->addWidget(cxGroupBox1);
}
