#include "editor/uGotoLine.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

TFrmGotoLine::TFrmGotoLine(QWidget *AOwner) : QDialog(AOwner) {
  setObjectName("FrmGotoLine");
  setWindowTitle(QStringLiteral("Go"));
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  setFixedSize(174, 132);

  // The button panel is built first so that it leads the tab order, as the focus starts on Ok.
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

  cxGroupBox1 = new QGroupBox(this);
  cxGroupBox1->setObjectName("cxGroupBox1");
  cxLabel1 = new QLabel(QStringLiteral("Go to line number"), cxGroupBox1);
  cxLabel1->setObjectName("cxLabel1");
  EdtLineNumber = new QSpinBox(cxGroupBox1);
  EdtLineNumber->setObjectName("EdtLineNumber");
  EdtLineNumber->setRange(1, 1);
  EdtLineNumber->setAlignment(Qt::AlignCenter);
  // Holding a spin button speeds up, standing in for fast-step buttons.
  EdtLineNumber->setAccelerated(true);
  cxLabel1->setBuddy(EdtLineNumber);
  auto *GroupLayout = new QVBoxLayout(cxGroupBox1);
  GroupLayout->addWidget(cxLabel1);
  GroupLayout->addWidget(EdtLineNumber);
  GroupLayout->addStretch();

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
  BtnOk->setFocus();
}

bool TFrmGotoLine::Execute(int &ALineNumber, int AMaxLines) {
  // A maximum below the minimum of 1 would leave the spin box in an undefined range.
  EdtLineNumber->setMaximum(std::max(AMaxLines, 1));
  EdtLineNumber->setValue(ALineNumber);
  if (exec() != QDialog::Accepted) return false;
  ALineNumber = EdtLineNumber->value();
  return true;
}

void TFrmGotoLine::keyPressEvent(QKeyEvent *AEvent) {
  // Only the Cancel button cancels.
  if (AEvent->key() == Qt::Key_Escape) {
    AEvent->accept();
    return;
  }
  QDialog::keyPressEvent(AEvent);
}
