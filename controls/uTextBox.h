#pragma once
// A multi-line text box that tells its owner when it is double-clicked. With its vertical scroll
// bar switched off it leaves the mouse wheel to what it sits in: it neither scrolls nor zooms.

#include <QPlainTextEdit>
#include <functional>

class TTextBox : public QPlainTextEdit {
  Q_OBJECT

public:
  using TNotifyEvent = std::function<void(TTextBox *ASender)>;

  explicit TTextBox(QWidget *AOwner) : QPlainTextEdit(AOwner) {}

  void SetOnDblClick(const TNotifyEvent &AEvent) { FOnDblClick = AEvent; }
  // The box's lines, each followed by CR LF.
  QString LinesText() const;

protected:
  void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
  void wheelEvent(QWheelEvent *AEvent) override;

private:
  TNotifyEvent FOnDblClick;
};
