#include "controls/uTextBox.h"

#include <QMouseEvent>
#include <QWheelEvent>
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

void TTextBox::wheelEvent(QWheelEvent *AEvent) {
  if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) return QPlainTextEdit::wheelEvent(AEvent);
  AEvent->ignore();
}
