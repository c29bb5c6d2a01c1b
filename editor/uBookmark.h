#pragma once
// The "Set Bookmark" dialog: asks for a bookmark's name, offering the caret line's text.

#include "controls/uOkCancelDialog.h"

class QLabel;
class QLineEdit;

class TFrmBookmark : public TOkCancelDialog {
  Q_OBJECT

public:
  explicit TFrmBookmark(QWidget *AOwner);

  QLabel *cxLabel1;
  QLineEdit *EdtName;
  // Clicking it runs LnkGetCurrentLineClick.
  QLabel *LnkGetCurrentLine;

  // Shows the dialog with ABookmarkName in EdtName; ACurrentLine is what the link offers. True
  // only when closed with Ok; only then is EdtName's text written to ABookmarkName. Any name,
  // the empty one too, is accepted.
  bool Execute(QString &ABookmarkName, const QString &ACurrentLine);
  // Replaces the name with the current line's text, without blanks and control characters at
  // either end.
  void LnkGetCurrentLineClick();

protected:
  bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
  QString FCurrentLine;
};
