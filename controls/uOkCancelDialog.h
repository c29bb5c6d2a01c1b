#pragma once
// The frame of the program's small modal dialogs: a group box filling the dialog above a bottom
// panel holding "Ok" and "Cancel" at the right. No button is the default, so Return presses
// neither, and Escape does not close the dialog: only Ok and Cancel do.

#include <QDialog>

class QGroupBox;
class QPushButton;

class TOkCancelDialog : public QDialog {
  Q_OBJECT

public:
  TOkCancelDialog(QWidget *AOwner, const QString &ACaption, const QSize &AClientSize);

  QGroupBox *cxGroupBox1;
  QWidget *PnlBottom;
  QPushButton *BtnOk;
  QPushButton *BtnCancel;

protected:
  void keyPressEvent(QKeyEvent *AEvent) override;
};
