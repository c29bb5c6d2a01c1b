#pragma once
// The frame of the program's small modal dialogs: the dialog's own controls above a bottom panel
// holding a confirming button and "Cancel" at the right. No button is the default, so Return
// presses neither, and Escape does not close the dialog: only the two buttons do.

#include <QDialog>

class QGroupBox;
class QHBoxLayout;
class QPushButton;

class TButtonStripDialog : public QDialog {
  Q_OBJECT

public:
  TButtonStripDialog(QWidget *AOwner, const QString &ACaption, const QSize &AClientSize, const QString &AOkCaption);

  QWidget *PnlBottom;
  QPushButton *BtnOk;
  QPushButton *BtnCancel;

protected:
  // The row above the bottom panel that holds the dialog's own controls, side by side.
  QHBoxLayout *ClientLayout() const { return FClientLayout; }
  void keyPressEvent(QKeyEvent *AEvent) override;

private:
  QHBoxLayout *FClientLayout;
};

// One group box filling the dialog above "Ok" and "Cancel".
class TOkCancelDialog : public TButtonStripDialog {
  Q_OBJECT

public:
  TOkCancelDialog(QWidget *AOwner, const QString &ACaption, const QSize &AClientSize);

  QGroupBox *cxGroupBox1;
};
