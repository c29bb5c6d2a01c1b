#include "controls/uTextBox.h"

#include <QMouseEvent>
#include <QTextBlock>

QString TTextBox::LinesText() const {
  QString Text;
  for (QTextBlock Line = document()->begin(); Line.isValid(); Line = Line.next()) Text += Line.text() + "\r\n";
  return Text;
}

void TTextBox::mouseDoubleClickEvent(QMouseEvent *AEvent) {
  // With a handler the double-click is the box's command, not a word to select.
  if (!FOnDblClick || AEvent->button() != Qt::LeftButton) return QPlainTextEdit::mouseDoubleClickEvent(AEvent);
  AEvent->accept();
  FOnDblClick(this);
}
