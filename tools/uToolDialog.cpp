/*
 * Builds the tool dialogs on the button-strip dialog with "Insert" as the accepting button, adds
 * bold-captioned groups to its client layout in call order, and moves a radio group's tab stop
 * along with its selection.
 */
#include "tools/uToolDialog.h"

#include "common/uApplication.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TToolDialog::TToolDialog(QWidget *AOwner, const QString &ACaption, const QSize &AClientSize)
    : TButtonStripDialog(AOwner, ACaption, AClientSize, QStringLiteral("Insert")) {}

QWidget *TToolDialog::AddGroup(const QString &ACaption, const char *AName) {
  auto *Group = new QGroupBox(ACaption, this);
  Group->setObjectName(AName);
  Group->setAlignment(Qt::AlignHCenter);
  QFont Font = Group->font();
  Font.setBold(true);
  Group->setFont(Font);
  auto *Controls = new QWidget(Group);
  // A font set on the holder stops the caption's weight from reaching the controls.
  Font.setBold(false);
  Controls->setFont(Font);
  auto *GroupLayout = new QVBoxLayout(Group);
  GroupLayout->setContentsMargins(6, 4, 6, 6);
  GroupLayout->addWidget(Controls);
  ClientLayout()->addWidget(Group);
  return Controls;
}

void TToolDialog::KeepTabStopOnSelected(const QList<QRadioButton *> &AButtons) {
  const auto Update = [AButtons] {
    // ClickFocus keeps an unselected button reachable by mouse but out of the tab chain.
    for (QRadioButton *Button : AButtons) Button->setFocusPolicy(Button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  };
  for (QRadioButton *Button : AButtons) connect(Button, &QRadioButton::toggled, Button, Guarded(Update));
  // Runs once now for the buttons' current checks, so callers select a button first; later changes
  // arrive through toggled.
  Update();
}
