#include "controls/uOkCancelDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TOkCancelDialog::TOkCancelDialog(QWidget *AOwner, const QString &ACaption, const QSize &AClientSize)
    : QDialog(AOwner) {
  setWindowTitle(ACaption);
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  setFixedSize(AClientSize);

  cxGroupBox1 = new QGroupBox(this);
  cxGroupBox1->setObjectName("cxGroupBox1");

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
}

void TOkCancelDialog::keyPressEvent(QKeyEvent *AEvent) {
  if (AEvent->key() == Qt::Key_Escape) {
    AEvent->accept();
    return;
  }
  QDialog::keyPressEvent(AEvent);
}
