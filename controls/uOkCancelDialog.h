#pragma once
// The frames of the program's modal dialogs.

#include <QDialog>

class QGroupBox;
class QHBoxLayout;
class QPushButton;

// A modal dialog with a bottom panel holding a confirming button and "Cancel" at its right end.
// No button is the default, so Return presses neither, and Escape does not close the dialog: only
// the two buttons and the frame's close button do. Cancel rejects the dialog; what the confirming
// button does is the dialog's own, and so is the layout.
class TModalDialog : public QDialog {
  Q_OBJECT

public:
  TModalDialog(QWidget *AOwner, const QString &ACaption, const QSize &AClientSize,
               const QString &AOkCaption = QStringLiteral("Ok"));

  QWidget *PnlBottom;
  QPushButton *BtnOk;
  QPushButton *BtnCancel;

protected:
  void keyPressEvent(QKeyEvent *AEvent) override;
};

// The dialog's own controls in a row above the bottom panel; the confirming button accepts it.
class TButtonStripDialog : public TModalDialog {
  Q_OBJECT

public:
  TButtonStripDialog(QWidget *AOwner, const QString &ACaption, const QSize &AClientSize, const QString &AOkCaption);

protected:
  // The row above the bottom panel that holds the dialog's own controls, side by side.
  QHBoxLayout *ClientLayout() const { return FClientLayout; }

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
