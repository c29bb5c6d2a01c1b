#pragma once
// A toolbar that never hides an item: one small button per action added to it (QWidget's
// addAction and insertAction), in rows that wrap onto as many lines as its width needs. A
// separator action starts a new group of buttons behind a thin rule; at the start of a line it
// takes no room.

#include <QHash>
#include <QList>
#include <QRect>
#include <QWidget>

class QToolButton;

class TToolStrip : public QWidget {
  Q_OBJECT

public:
  explicit TToolStrip(QWidget *AOwner);

  QAction *addSeparator();
  // The button that shows AAction; nullptr for an action not on the strip or a separator.
  QToolButton *ButtonOf(const QAction *AAction) const { return FButtons.value(AAction); }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int AWidth) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void actionEvent(QActionEvent *AEvent) override;
  void resizeEvent(QResizeEvent *AEvent) override;
  void paintEvent(QPaintEvent *AEvent) override;

private:
  struct TArrangement {
    QList<QRect> Buttons;  // of the buttons in the order of actions()
    QList<QRect> Rules;    // the separators drawn between groups
    int Height = 0;
  };
  TArrangement Arrange(int AWidth) const;
  void Relayout();

  QHash<const QAction *, QToolButton *> FButtons;
  QList<QRect> FRules;
};
