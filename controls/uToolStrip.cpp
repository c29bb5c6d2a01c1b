/*
 * Lays out the strip's actions as fixed 24-pixel buttons in rows that wrap at the widget's width,
 * with separators drawn as painted rules. actionEvent makes one QToolButton for each non-separator
 * action, keeps it in FButtons under its action, and deletes it when the action is removed. Every
 * change to the actions and every resize runs Relayout. Relayout takes rectangles from Arrange,
 * which also answers heightForWidth and the size hints, so the layout and the sizes the parent is
 * told always agree.
 */
#include "controls/uToolStrip.h"

#include <QAction>
#include <QActionEvent>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr int CButtonSize = 24;
constexpr int CIconSize = 16;
constexpr int CSpacing = 1;
// The room a separator takes between two buttons on one line, its rule in the middle.
constexpr int CRuleRoom = 7;

}  // namespace

TToolStrip::TToolStrip(QWidget *AOwner) : QWidget(AOwner) {
  QSizePolicy Policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  Policy.setHeightForWidth(true);
  setSizePolicy(Policy);
}

QAction *TToolStrip::addSeparator() {
  auto *Separator = new QAction(this);
  Separator->setSeparator(true);
  addAction(Separator);
  return Separator;
}

void TToolStrip::actionEvent(QActionEvent *AEvent) {
  QAction *Action = AEvent->action();
  switch (AEvent->type()) {
    case QEvent::ActionAdded:
      if (!Action->isSeparator()) {
        auto *Button = new QToolButton(this);
        Button->setAutoRaise(true);
        Button->setFocusPolicy(Qt::NoFocus);
        Button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        Button->setIconSize(QSize(CIconSize, CIconSize));
        Button->setFixedSize(CButtonSize, CButtonSize);
        Button->setDefaultAction(Action);
        Button->show();
        FButtons.insert(Action, Button);
      }
      break;
    case QEvent::ActionRemoved:
      delete FButtons.take(Action);
      break;
    default:
      break;
  }
  Relayout();
}

TToolStrip::TArrangement TToolStrip::Arrange(int AWidth) const {
  TArrangement Result;
  int X = 0, Y = 0;
  bool RuleBefore = false;
  for (const QAction *Action : actions()) {
    if (Action->isSeparator()) {
      RuleBefore = true;
      continue;
    }
    const bool LineStart = X == 0;
    // A pending separator adds room only between two buttons on the same line.
    const int Room = LineStart || !RuleBefore ? 0 : CRuleRoom;
    // A line's first button is placed even when it is wider than AWidth, so the loop always moves
    // forward. When the separator's room plus the next button would overflow, the button wraps and
    // the rule is dropped. For example, at width 60 the buttons land at X 0 and 25, and the third
    // wraps to Y 25, giving a height of 49.
    if (!LineStart && X + Room + CButtonSize > AWidth) {
      X = 0;
      Y += CButtonSize + CSpacing;
    } else if (Room) {
      // The one-pixel rule sits at the middle of the room and is inset by 3 pixels at the top and
      // bottom.
      Result.Rules.append(QRect(X + CRuleRoom / 2, Y + 3, 1, CButtonSize - 6));
      X += Room;
    }
    Result.Buttons.append(QRect(X, Y, CButtonSize, CButtonSize));
    X += CButtonSize + CSpacing;
    RuleBefore = false;
  }
  // A strip with no buttons, even one holding separators, takes no height.
  Result.Height = Result.Buttons.isEmpty() ? 0 : Y + CButtonSize;
  return Result;
}

int TToolStrip::heightForWidth(int AWidth) const { return Arrange(AWidth).Height; }

QSize TToolStrip::sizeHint() const {
  // One line of every button.
  const TArrangement Line = Arrange(QWIDGETSIZE_MAX);
  const int Width = Line.Buttons.isEmpty() ? 0 : Line.Buttons.constLast().right() + 1;
  return QSize(Width, Line.Height);
}

// One button's width forces one button per line, so the height is the tallest the strip can need.
QSize TToolStrip::minimumSizeHint() const { return QSize(CButtonSize, Arrange(CButtonSize).Height); }

void TToolStrip::resizeEvent(QResizeEvent *AEvent) {
  QWidget::resizeEvent(AEvent);
  Relayout();
}

void TToolStrip::Relayout() {
  const TArrangement Arrangement = Arrange(width());
  int Index = 0;
  for (const QAction *Action : actions())
    if (QToolButton *Button = FButtons.value(Action)) Button->setGeometry(Arrangement.Buttons.value(Index++));
  FRules = Arrangement.Rules;
  // Only a change of height needs the parent layout to ask heightForWidth again.
  if (Arrangement.Height != height()) updateGeometry();
  update();
}

void TToolStrip::paintEvent(QPaintEvent *) {
  QPainter Painter(this);
  for (const QRect &Rule : FRules) Painter.fillRect(Rule, palette().color(QPalette::Mid));
}
