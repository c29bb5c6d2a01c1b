#pragma once
// The "Set Bookmark" dialog: asks for a bookmark's name, offering the caret line's text.

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TFrmBookmark : public QDialog {
  Q_OBJECT

public:
  explicit TFrmBookmark(QWidget *AOwner);

  QGroupBox *cxGroupBox1;
  QLabel *cxLabel1;
  QLineEdit *EdtName;
  // Clicking it runs LnkGetCurrentLineClick.
  QLabel *LnkGetCurrentLine;
  QWidget *PnlBottom;
  QPushButton *BtnOk;
  QPushButton *BtnCancel;

  // Shows the dialog with ABookmarkName in EdtName; ACurrentLine is what the link offers. True
  // only when closed with Ok; only then is EdtName's text written to ABookmarkName. Any name,
  // the empty one too, is accepted.
  bool Execute(QString &ABookmarkName, const QString &ACurrentLine);
  // Replaces the name with the current line's text, without blanks and control characters at
  // either end.
  void LnkGetCurrentLineClick();

protected:
  void keyPressEvent(QKeyEvent *AEvent) override;
  bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
  QString FCurrentLine;
};
