#include "editor/uGotoLine.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

TFrmGotoLine::TFrmGotoLine(QWidget *AOwner) : TOkCancelDialog(AOwner, QStringLiteral("Go"), QSize(174, 132)) {
  setObjectName("FrmGotoLine");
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
  // The dialog opens with the focus on Ok, so Space or a click confirms the proposed line.
  setTabOrder(BtnOk, BtnCancel);
  BtnOk->setFocus();
}

bool TFrmGotoLine::Execute(int &ALineNumber, int AMaxLines) {
  // A maximum below the minimum of 1 would leave the spin box in an undefined range.
  EdtLineNumber->setMaximum(std::max(AMaxLines, 1));
  EdtLineNumber->setValue(ALineNumber);
  BtnOk->setFocus();
  if (exec() != QDialog::Accepted) return false;
  ALineNumber = EdtLineNumber->value();
  return true;
}
