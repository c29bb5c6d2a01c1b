/*
 * Draws and lays out a ribbon command bar by its own painting. The top row holds the application
 * button, quick-access buttons, one tab and a help button, and a row of command groups sits below
 * it. TRibbon places both rows on each resize or layout request, reducing groups from the right
 * until the row fits. Each TRibbonGroup arranges its buttons in large columns or three-high small
 * columns; a collapsed group shows one button whose popup is a full copy of the group. Every
 * painter takes its colours through ColorsFor, so children follow their ribbon's colours merged
 * over palette defaults.
 */
#include "controls/uRibbon.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QBuffer>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionMenuItem>
#include <algorithm>
#include <array>

namespace {

constexpr int CGroupsMargin = 3;  // between the ribbon's edges and the groups
constexpr int CGroupSpacing = 3;
// The groups row begins 3 px below the top row.
constexpr int CGroupsTop = TRibbon::TopRowHeight + 3;
constexpr int CGroupHeight = 88;
constexpr int CGroupPadding = 3;  // between a group's frame and its items
constexpr int CContentTop = 3;
constexpr int CContentHeight = 66;
// Three small rows fill the content height: 66 / 3 = 22 px each, which is also the size of
// icon-only and help buttons.
constexpr int CSmallHeight = CContentHeight / 3;
constexpr int CCaptionHeight = 17;
constexpr int CCaptionPadding = 8;
constexpr int CColumnSpacing = 2;
constexpr int CSeparatorWidth = 8;
constexpr int CLargeUpperHeight = 38;  // the part of a large split button above its caption
constexpr int CArrowSpace = 12;        // the drop-down strip of a small split button
constexpr int CEntryArrowSpace = 22;   // the submenu strip of an application menu entry
constexpr int CMinEntriesWidth = 230;
constexpr int CTabPadding = 15;        // beside the tab caption when there is room
constexpr int CTabMinPadding = 6;      // and when there is not
constexpr int CTopRowGap = 8;          // before and after the tab
constexpr int CDropDownPicture = 32;
constexpr int CDropDownMargin = 4;     // around a drop-down entry's picture
// Drop-down entry text starts after the margin, the picture and an 8 px gap: 4 + 32 + 8 = 44 px.
constexpr int CDropDownTextLeft = CDropDownMargin + CDropDownPicture + 8;
constexpr int CDropDownTextRight = 12;
constexpr int CDropDownHeaderPadding = 8;

// The dynamic property read from each action for the second line of its drop-down entry.
const char *const CDescriptionProperty = "Description";

// Member pointers to every colour, so MergedWith can fill each unset field in one loop.
const std::array<QColor TRibbonColors::*, 11> CColorFields = {
    &TRibbonColors::Top,
    &TRibbonColors::Body,
    &TRibbonColors::Border,
    &TRibbonColors::Text,
    &TRibbonColors::GroupCaption,
    &TRibbonColors::ApplicationButton,
    &TRibbonColors::ApplicationButtonText,
    &TRibbonColors::Hot,
    &TRibbonColors::Pressed,
    &TRibbonColors::TabActive,
    &TRibbonColors::TabText,
};
// Adding a field to TRibbonColors changes its size and stops the build until the field is listed
// above.
static_assert(sizeof(TRibbonColors) == CColorFields.size() * sizeof(QColor), "every colour is listed");

// Linear blend per RGB channel: weight 0 gives the first colour, 1 the second, 0.22 of the way
// from black to white gives 0.22 in each channel. Alpha is not blended, and fromRgbF makes the
// result opaque.
QColor Mix(const QColor &AFirst, const QColor &ASecond, double AWeightOfSecond) {
  const QColor A = AFirst.toRgb();
  const QColor B = ASecond.toRgb();
  const auto Channel = [AWeightOfSecond](float AFrom, float ATo) {
    return AFrom + (ATo - AFrom) * float(AWeightOfSecond);
  };
  return QColor::fromRgbF(Channel(A.redF(), B.redF()), Channel(A.greenF(), B.greenF()),
                          Channel(A.blueF(), B.blueF()));
}

// Children paint with their ribbon's colours; a widget outside any ribbon with the palette's.
TRibbonColors ColorsFor(const QWidget *AWidget) {
  // Walks up the parent chain, so a button in a group finds its ribbon; so do popups parented into
  // it, such as a collapsed group's copy and the application menu.
  for (const QWidget *Widget = AWidget; Widget; Widget = Widget->parentWidget())
    if (const auto *Ribbon = qobject_cast<const TRibbon *>(Widget)) return Ribbon->Colors();
  return TRibbonColors::FromPalette(AWidget->palette());
}

// The rounded, slightly glossy fill of a hot, pressed or checked item.
void PaintHighlight(QPainter &APainter, const QRectF &ARect, const QColor &AFill,
                    const TRibbonColors &AColors) {
  // The half-pixel inset puts the 1 px antialiased pen on pixel centres, so the edge stays crisp.
  const QRectF Rect = ARect.adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient Fill(Rect.topLeft(), Rect.bottomLeft());
  Fill.setColorAt(0, Mix(AFill, Qt::white, 0.22));
  Fill.setColorAt(0.45, Mix(AFill, Qt::white, 0.08));
  // The step from 0.45 to 0.46 makes a hard edge between the lighter upper half and the plain
  // lower half, which gives the gloss.
  Fill.setColorAt(0.46, AFill);
  Fill.setColorAt(1, Mix(AFill, Qt::white, 0.12));
  APainter.save();
  APainter.setRenderHint(QPainter::Antialiasing);
  APainter.setPen(Mix(AFill, AColors.Text, 0.3));
  APainter.setBrush(Fill);
  APainter.drawRoundedRect(Rect, 2.5, 2.5);
  APainter.restore();
}

// A small filled triangle pointing down, or right.
void PaintArrow(QPainter &APainter, const QPointF &ACentre, const QColor &AColor, bool ARight = false) {
  // Each triangle spans 6 by 3 px around ACentre.
  const QPolygonF Down{ACentre + QPointF(-3, -1.5), ACentre + QPointF(3, -1.5), ACentre + QPointF(0, 1.5)};
  const QPolygonF Right{ACentre + QPointF(-1.5, -3), ACentre + QPointF(-1.5, 3), ACentre + QPointF(1.5, 0)};
  APainter.save();
  APainter.setRenderHint(QPainter::Antialiasing);
  APainter.setPen(Qt::NoPen);
  APainter.setBrush(AColor);
  APainter.drawPolygon(ARight ? Right : Down);
  APainter.restore();
}

QFont Bold(QFont AFont) {
  AFont.setBold(true);
  return AFont;
}

// A coloured button's fill, lighter under the mouse and darker while pressed.
QColor ButtonFill(const QAbstractButton *AButton, const QColor &AColor) {
  // Pressed wins over hover.
  if (AButton->isDown()) return Mix(AColor, Qt::black, 0.18);
  return AButton->underMouse() ? Mix(AColor, Qt::white, 0.16) : AColor;
}

// A rectangle with rounded top corners, open at the bottom where it joins the row below.
QPainterPath TabShape(const QRectF &ARect) {
  QPainterPath Shape;
  // The path is never closed, so stroking it draws no bottom edge, while filling it still closes
  // it.
  Shape.moveTo(ARect.bottomLeft());
  Shape.lineTo(ARect.left(), ARect.top() + 3);
  Shape.quadTo(ARect.topLeft(), ARect.topLeft() + QPointF(3, 0));
  Shape.lineTo(ARect.right() - 3, ARect.top());
  Shape.quadTo(ARect.topRight(), ARect.topRight() + QPointF(0, 3));
  Shape.lineTo(ARect.bottomRight());
  return Shape;
}

// Moves a popup's top-left so the whole popup fits the available area of the screen under APos,
// falling back to the primary screen.
QPoint FitOnScreen(const QPoint &APos, const QSize &ASize) {
  const QScreen *Screen = QGuiApplication::screenAt(APos);
  if (!Screen) Screen = QGuiApplication::primaryScreen();
  if (!Screen) return APos;
  const QRect Area = Screen->availableGeometry();
  // The max keeps clamp's upper bound at or above its lower bound when the popup is larger than
  // the area, which clamp requires; the popup then starts at the area's left or top. Example: an
  // area 1920 wide and a popup 300 wide asked at x 1800 give x = 1920 - 300 = 1620.
  return {std::clamp(APos.x(), Area.left(), std::max(Area.left(), Area.right() + 1 - ASize.width())),
          std::clamp(APos.y(), Area.top(), std::max(Area.top(), Area.bottom() + 1 - ASize.height()))};
}

// A press outside a popup closes it, and some platforms then replay it to the widget under the
// mouse; over the button that opened the popup that would open it again at once.
void SkipReplayOverOpener(QWidget *APopup, const QWidget *AOpener, const QMouseEvent *AEvent) {
  // A press inside the popup is its own, and with no opener there is nothing to guard against.
  if (!AOpener || APopup->rect().contains(AEvent->position().toPoint())) return;
  // The event's position is relative to the popup, so the global position is mapped into the
  // opener to test it.
  if (AOpener->rect().contains(AOpener->mapFromGlobal(AEvent->globalPosition().toPoint())))
    APopup->setAttribute(Qt::WA_NoMouseReplay);
}

// The look of a ribbon button's drop-down menu: large entries (the 32 px picture, the caption and
// under it the action's description), bold section headers as wide as their text, and no
// shortcuts, which belong to the keyboard, not to the drop-down.
class TRibbonDropDownStyle : public QProxyStyle {
public:
  // Builds its own base style from the application style's name rather than wrapping the
  // application's style object, which a proxy would take ownership of. As a child of the menu, the
  // style is deleted with it.
  explicit TRibbonDropDownStyle(QMenu *AMenu) : QProxyStyle(QApplication::style()->name()) {
    setParent(AMenu);
  }

  QSize sizeFromContents(ContentsType AType, const QStyleOption *AOption, const QSize &ASize,
                         const QWidget *AWidget) const override {
    const auto *Item = qstyleoption_cast<const QStyleOptionMenuItem *>(AOption);
    // Only menu items are resized; everything else keeps the base style's size.
    if (AType != CT_MenuItem || !Item) return QProxyStyle::sizeFromContents(AType, AOption, ASize, AWidget);
    if (Item->menuItemType == QStyleOptionMenuItem::Separator) {
      // A separator without text stays a plain line.
      if (Item->text.isEmpty()) return QProxyStyle::sizeFromContents(AType, AOption, ASize, AWidget);
      const QFontMetrics Metrics(Bold(Item->font));
      // A separator with text is a section header: the bold text with 8 px on either side, and 8
      // px taller than one line.
      return {TextWidth(Metrics, Item->text) + 2 * CDropDownHeaderPadding, Metrics.height() + 8};
    }
    // Found by caption, since entry rectangles are not laid out while sizes are asked for.
    const QString Description = DescriptionOf(ActionFor(*Item, AWidget, false));
    // The wider of the caption and description lines. Example: a caption of 100 px and a
    // description of 150 px without a submenu give 44 + 150 + 12 = 206 px wide and 32 + 2 * 4 = 40
    // px high.
    const int Text = std::max(TextWidth(QFontMetrics(CaptionFont(*Item, Description)), Caption(*Item)),
                              TextWidth(QFontMetrics(Item->font), Description));
    const int Arrow = Item->menuItemType == QStyleOptionMenuItem::SubMenu ? CArrowSpace : 0;
    return {CDropDownTextLeft + Text + CDropDownTextRight + Arrow, CDropDownPicture + 2 * CDropDownMargin};
  }

  void drawControl(ControlElement AElement, const QStyleOption *AOption, QPainter *APainter,
                   const QWidget *AWidget) const override {
    const auto *Item = qstyleoption_cast<const QStyleOptionMenuItem *>(AOption);
    // Separators without text and anything that is not a menu item are left to the base style.
    if (AElement != CE_MenuItem || !Item ||
        (Item->menuItemType == QStyleOptionMenuItem::Separator && Item->text.isEmpty())) {
      QProxyStyle::drawControl(AElement, AOption, APainter, AWidget);
      return;
    }
    if (Item->menuItemType == QStyleOptionMenuItem::Separator)
      DrawHeader(*Item, *APainter);
    else
      DrawEntry(*Item, ActionFor(*Item, AWidget, true), *APainter);
  }

private:
  // Only the text before the first tab; the shortcut after it is never shown.
  static QString Caption(const QStyleOptionMenuItem &AItem) { return AItem.text.section(u'\t', 0, 0); }

  static QString DescriptionOf(const QAction *AAction) {
    return AAction ? AAction->property(CDescriptionProperty).toString() : QString();
  }

  // A caption with a description under it is its title, in bold.
  static QFont CaptionFont(const QStyleOptionMenuItem &AItem, const QString &ADescription) {
    return ADescription.isEmpty() ? AItem.font : Bold(AItem.font);
  }

  static int TextWidth(const QFontMetrics &AMetrics, const QString &AText) {
    // With TextShowMnemonic the "&" marker is hidden, so it adds no width.
    return AMetrics.size(Qt::TextShowMnemonic, AText).width();
  }

  // The entry's action: the one painted in its rectangle, or while the menu measures its entries,
  // whose rectangles are not known yet, the one with its caption.
  static const QAction *ActionFor(const QStyleOptionMenuItem &AItem, const QWidget *AWidget, bool AByRect) {
    const auto *Menu = qobject_cast<const QMenu *>(AWidget);
    if (!Menu) return nullptr;
    // While painting, the item's rectangle is known, so the action under its centre is the right
    // one even when two captions match.
    if (AByRect) return Menu->actionAt(AItem.rect.center());
    const QString Text = Caption(AItem);
    // While measuring, the first action with the same caption is taken, so two entries sharing a
    // caption are measured with the first one's description.
    for (const QAction *Action : Menu->actions())
      if (!Action->isSeparator() && Action->text().section(u'\t', 0, 0) == Text) return Action;
    return nullptr;
  }

  void DrawHeader(const QStyleOptionMenuItem &AItem, QPainter &APainter) const {
    const QColor Window = AItem.palette.color(QPalette::Window);
    const QColor Text = AItem.palette.color(QPalette::WindowText);
    APainter.save();
    APainter.fillRect(AItem.rect, Mix(Window, Text, 0.08));
    APainter.setPen(Mix(Window, Text, 0.25));
    APainter.drawLine(AItem.rect.bottomLeft(), AItem.rect.bottomRight());
    APainter.setPen(Text);
    APainter.setFont(Bold(AItem.font));
    APainter.drawText(AItem.rect.adjusted(CDropDownHeaderPadding, 0, -CDropDownHeaderPadding, 0),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, AItem.text);
    APainter.restore();
  }

  void DrawEntry(const QStyleOptionMenuItem &AItem, const QAction *AAction, QPainter &APainter) const {
    const bool Enabled = AItem.state & State_Enabled;
    // A disabled entry is never painted as selected.
    const bool Selected = Enabled && (AItem.state & State_Selected);
    const bool Checked = AItem.checkType != QStyleOptionMenuItem::NotCheckable && AItem.checked;
    const QPalette &Palette = AItem.palette;
    const QRect Rect = AItem.rect;
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing);
    if (Selected) {
      const QColor Fill = Palette.color(QPalette::Highlight);
      APainter.setPen(Mix(Fill, Qt::black, 0.2));
      APainter.setBrush(Fill);
      APainter.drawRoundedRect(QRectF(Rect).adjusted(1.5, 0.5, -1.5, -0.5), 2, 2);
    }
    // The picture is centred vertically, 4 px from the entry's left.
    const QRect Picture(Rect.left() + CDropDownMargin, Rect.top() + (Rect.height() - CDropDownPicture) / 2,
                        CDropDownPicture, CDropDownPicture);
    if (Checked) {
      APainter.setPen(Palette.color(QPalette::Highlight));
      APainter.setBrush(Qt::NoBrush);
      // A checked entry gets a frame around its picture rather than a fill.
      APainter.drawRoundedRect(QRectF(Picture).adjusted(-1.5, -1.5, 1.5, 1.5), 2, 2);
    }
    const QIcon::Mode Mode = !Enabled ? QIcon::Disabled : Selected ? QIcon::Active : QIcon::Normal;
    // Renders the icon at the device's pixel ratio so it stays sharp on high-density screens; 1
    // when the painter has no device.
    const qreal Ratio = APainter.device() ? APainter.device()->devicePixelRatioF() : 1.0;
    APainter.drawPixmap(Picture,
                        AItem.icon.pixmap(Picture.size(), Ratio, Mode, Checked ? QIcon::On : QIcon::Off));

    const QColor Text = !Enabled  ? Palette.color(QPalette::Disabled, QPalette::Text)
                        : Selected ? Palette.color(QPalette::HighlightedText)
                                   : Palette.color(QPalette::Text);
    const QString Description = DescriptionOf(AAction);
    const int Arrow = AItem.menuItemType == QStyleOptionMenuItem::SubMenu ? CArrowSpace : 0;
    const QRect TextRect = Rect.adjusted(CDropDownTextLeft, 0, -CDropDownTextRight - Arrow, 0);
    const int Flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
    const QFont CaptionFont = TRibbonDropDownStyle::CaptionFont(AItem, Description);
    APainter.setPen(Text);
    APainter.setFont(CaptionFont);
    if (Description.isEmpty()) {
      APainter.drawText(TextRect, Flags, Caption(AItem));
    } else {
      const int CaptionHeight = QFontMetrics(CaptionFont).height();
      const int LineHeight = QFontMetrics(AItem.font).height();
      const int Top = TextRect.top() + (TextRect.height() - CaptionHeight - 1 - LineHeight) / 2;
      APainter.drawText(QRect(TextRect.left(), Top, TextRect.width(), CaptionHeight), Flags, Caption(AItem));
      APainter.setFont(AItem.font);
      // The description fades 30% toward the window colour, except on a selected entry, where it
      // keeps the highlighted text colour.
      APainter.setPen(Selected ? Text : Mix(Text, Palette.color(QPalette::Window), 0.3));
      APainter.drawText(QRect(TextRect.left(), Top + CaptionHeight + 1, TextRect.width(), LineHeight), Flags,
                        Description);
    }
    if (Arrow)
      PaintArrow(APainter, QPointF(Rect.right() - CArrowSpace / 2.0, Rect.center().y() + 0.5), Text, true);
    APainter.restore();
  }
};

// Gives a ribbon button's drop-down menu the ribbon's look, once.
void UseDropDownLook(QMenu *AMenu) {
  // A menu shared by several buttons, such as one handed to a collapsed group's popup copy, gets
  // the style only once.
  if (!dynamic_cast<TRibbonDropDownStyle *>(AMenu->style())) AMenu->setStyle(new TRibbonDropDownStyle(AMenu));
}

Qt::ToolButtonStyle StyleFor(TRibbonItemSize ASize, TRibbonGroupReduction AReduction) {
  // risLarge always puts the caption under a 32 px icon; risAuto does so only while the group is
  // not reduced.
  if (ASize == risLarge || (ASize == risAuto && AReduction == rgrNone)) return Qt::ToolButtonTextUnderIcon;
  // Every other case goes small, and from rgrIconOnly on the caption is dropped. Example: risAuto
  // at rgrSmallAuto gives text beside the icon, while risLarge at rgrIconOnly still gives text
  // under it.
  return AReduction >= rgrIconOnly ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon;
}

}  // namespace

// Derives every ribbon colour from three palette roles, so a palette change alone restyles a
// ribbon with no colours of its own.
TRibbonColors TRibbonColors::FromPalette(const QPalette &APalette) {
  const QColor Window = APalette.color(QPalette::Window);
  const QColor Text = APalette.color(QPalette::WindowText);
  const QColor Highlight = APalette.color(QPalette::Highlight);
  // Dark when the window is darker than its text.
  const bool Dark = Window.lightnessF() < Text.lightnessF();
  // A touch of the highlight colour gives the bands the tinted look of a ribbon under any palette.
  const QColor Raised = Dark ? Mix(Window, Text, 0.07) : Mix(Window, Qt::white, 0.55);
  // The top row is darker than the body: toward black in a dark palette, 6% toward the text in a
  // light one.
  const QColor Sunken = Dark ? Mix(Window, Qt::black, 0.35) : Mix(Window, Text, 0.06);

  TRibbonColors Colors;
  Colors.Body = Mix(Raised, Highlight, 0.05);
  Colors.Top = Mix(Sunken, Highlight, 0.12);
  // The border is 22% (dark) or 26% (light) of the way from window to text, then tinted 20% toward
  // the highlight.
  Colors.Border = Mix(Mix(Window, Text, Dark ? 0.22 : 0.26), Highlight, 0.2);
  Colors.Text = Text;
  // Group captions are the text faded 30% into the body.
  Colors.GroupCaption = Mix(Text, Colors.Body, 0.3);
  Colors.ApplicationButton = Highlight;
  Colors.ApplicationButtonText = APalette.color(QPalette::HighlightedText);
  // Hot and pressed tint the body toward the highlight, more strongly in a dark palette: 35% and
  // 55% against 22% and 40%.
  Colors.Hot = Mix(Colors.Body, Highlight, Dark ? 0.35 : 0.22);
  Colors.Pressed = Mix(Colors.Body, Highlight, Dark ? 0.55 : 0.4);
  // The active tab is a shade off the body: 5% toward white, or toward the text in a dark palette.
  Colors.TabActive = Mix(Colors.Body, Dark ? Text : QColor(Qt::white), 0.05);
  Colors.TabText = Text;
  return Colors;
}

// Fields left invalid, as a default QColor is, take the value from ADefaults; set fields are kept.
TRibbonColors TRibbonColors::MergedWith(const TRibbonColors &ADefaults) const {
  TRibbonColors Result = *this;
  for (const auto Field : CColorFields)
    if (!(Result.*Field).isValid()) Result.*Field = ADefaults.*Field;
  return Result;
}

// A ribbon command: large (32 px icon over a caption of up to two lines), small (16 px icon
// beside the caption) or icon only, following its QAction. A split button's drop-down part is
// the caption half of a large button, or a strip at the right of a small one.
class TRibbonButton : public QToolButton {
public:
  // NoFocus keeps a click from taking the keyboard focus; mouse tracking gives mouseMoveEvent the
  // moves with no button held, so the split part under the mouse can be followed.
  explicit TRibbonButton(QWidget *AParent) : QToolButton(AParent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setMouseTracking(true);
    SetStyle(Qt::ToolButtonTextBesideIcon);
  }

  void SetStyle(Qt::ToolButtonStyle AStyle) {
    setToolButtonStyle(AStyle);
    // The large style uses 32 px icons, every other style 16 px.
    setIconSize(AStyle == Qt::ToolButtonTextUnderIcon ? QSize(32, 32) : QSize(16, 16));
  }

  // The size the button needs in a given style; the group asks this for styles it is only trying
  // out while it arranges, not just for the current one.
  QSize SizeFor(Qt::ToolButtonStyle AStyle) const {
    const QFontMetrics Metrics = fontMetrics();
    const int Arrow = HasArrow() ? CArrowSpace : 0;
    switch (AStyle) {
      case Qt::ToolButtonTextUnderIcon: {
        int Widest = 0;
        // Only a null line counts the arrow. Example: "Run" with a drop-down splits into "Run" and
        // a null line, which measures 0 + 6 for the arrow alone.
        for (const QString &Line : LargeCaptionLines())
          Widest = std::max(Widest, LineWidth(Line, Line.isNull()));
        // At least 42 px wide, with 5 px on either side of the widest line.
        return {std::max(42, Widest + 10), CContentHeight};
      }
      case Qt::ToolButtonTextBesideIcon:
        // 3 px margin, 16 px icon, 4 px gap, the text, 6 px margin and the arrow strip. Example: a
        // 40 px caption with a drop-down gives 3 + 16 + 4 + 40 + 6 + 12 = 81 px.
        return {3 + 16 + 4 + Metrics.horizontalAdvance(text()) + 6 + Arrow, CSmallHeight};
      default:
        // A 22 px square, widened by 10 px when there is an arrow, so 32 px.
        return {CSmallHeight + (Arrow ? Arrow - 2 : 0), CSmallHeight};
    }
  }

  QSize sizeHint() const override { return SizeFor(toolButtonStyle()); }
  // The minimum equals the hint, so a layout never squeezes a button.
  QSize minimumSizeHint() const override { return sizeHint(); }

  // While a popup has the mouse, the window is not told when the mouse leaves this button, so
  // after the popup it may still take the mouse to be here: ask where the cursor is.
  void RefreshHover() {
    // Clears the hover flag by hand, since no leave event will come for it.
    if (underMouse() && !rect().contains(mapFromGlobal(QCursor::pos()))) {
      setAttribute(Qt::WA_UnderMouse, false);
      FDropDownHot = false;
    }
    update();
  }

protected:
  // Only DelayedPopup has no arrow; InstantPopup, as on a collapsed group's button, and
  // MenuButtonPopup both draw one.
  bool HasArrow() const { return popupMode() != QToolButton::DelayedPopup; }

  // The part that opens the drop-down menu; empty for a button without a split.
  virtual QRect DropDownRect() const {
    if (popupMode() != QToolButton::MenuButtonPopup) return {};
    // On a large split button everything below the icon area, LargeTop + 38 px, caption included,
    // opens the menu.
    if (toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
      return rect().adjusted(0, LargeTop() + CLargeUpperHeight, 0, 0);
    // On a small split button it is a 12 px strip at the right.
    return {width() - CArrowSpace, 0, CArrowSpace, height()};
  }

  virtual void ShowDropDown() { showMenu(); }

  // The part that runs the action: above or left of the drop-down part.
  QRect MainRect() const {
    const QRect DropDown = DropDownRect();
    if (DropDown.isEmpty()) return rect();
    // A drop-down part below the top is a lower band, so the main part lies above it; one starting
    // at the top is a right strip, so the main part lies to its left.
    return DropDown.top() > 0 ? QRect(0, 0, width(), DropDown.top()) : QRect(0, 0, DropDown.left(), height());
  }

  bool MenuOpen() const { return menu() && menu()->isVisible(); }

  // The hot, pressed or checked state; a split button highlights the part under the mouse.
  void PaintState(QPainter &APainter, const TRibbonColors &AColors) const {
    const bool Hot = isEnabled() && underMouse();
    const QRect DropDown = DropDownRect();
    // A split button that is hot or open gets a faint wash over the whole, 45% of the way to hot,
    // then a full fill on one part: the drop-down part while its menu is open or the mouse is on
    // it, otherwise the main part.
    if (!DropDown.isEmpty() && (Hot || MenuOpen())) {
      PaintHighlight(APainter, rect(), Mix(AColors.Body, AColors.Hot, 0.45), AColors);
      if (MenuOpen())
        PaintHighlight(APainter, DropDown, AColors.Pressed, AColors);
      else if (FDropDownHot)
        PaintHighlight(APainter, DropDown, AColors.Hot, AColors);
      else
        PaintHighlight(APainter, MainRect(), isDown() ? AColors.Pressed : AColors.Hot, AColors);
    } else if (isDown() || MenuOpen()) {
      PaintHighlight(APainter, rect(), AColors.Pressed, AColors);
    } else if (isChecked()) {
      // A checked button under the mouse darkens 8% toward the text, so hovering still shows.
      PaintHighlight(APainter, rect(), Hot ? Mix(AColors.Pressed, AColors.Text, 0.08) : AColors.Pressed,
                     AColors);
    } else if (Hot) {
      PaintHighlight(APainter, rect(), AColors.Hot, AColors);
    }
  }

  QColor TextColor(const TRibbonColors &AColors) const {
    // Disabled text fades 55% into the body.
    return isEnabled() ? AColors.Text : Mix(AColors.Text, AColors.Body, 0.55);
  }

  void PaintIcon(QPainter &APainter, const QPoint &ATopLeft) const {
    // Drawn in the disabled mode when disabled and in the On state when checked, at the widget's
    // pixel ratio.
    const QPixmap Pixmap =
        icon().pixmap(iconSize(), devicePixelRatioF(), isEnabled() ? QIcon::Normal : QIcon::Disabled,
                      isChecked() ? QIcon::On : QIcon::Off);
    APainter.drawPixmap(QRect(ATopLeft, iconSize()), Pixmap);
  }

  void paintEvent(QPaintEvent *) override {
    QPainter Painter(this);
    const TRibbonColors Colors = ColorsFor(this);
    PaintState(Painter, Colors);
    const QColor Text = TextColor(Colors);
    Painter.setPen(Text);
    switch (toolButtonStyle()) {
      case Qt::ToolButtonTextUnderIcon:
        PaintLarge(Painter, Text);
        break;
      case Qt::ToolButtonTextBesideIcon: {
        // The 16 px icon sits 3 px from the left, centred vertically; the icon-only style draws it
        // in the same place.
        PaintIcon(Painter, {3, (height() - 16) / 2});
        const QRect TextRect(3 + 16 + 4, 0, width() - 3 - 16 - 4, height());
        Painter.drawText(TextRect, Qt::AlignLeft | Qt::AlignVCenter, text());
        break;
      }
      default:
        PaintIcon(Painter, {3, (height() - 16) / 2});
        break;
    }
    // A large button draws its arrow at the end of its caption, in PaintLarge.
    if (HasArrow() && toolButtonStyle() != Qt::ToolButtonTextUnderIcon)
      PaintArrow(Painter, QPointF(width() - CArrowSpace / 2.0 - 0.5, height() / 2.0 + 0.5), Text);
  }

  void mousePressEvent(QMouseEvent *AEvent) override {
    // QToolButton would take a strip at the right edge as the drop-down part.
    if (popupMode() == QToolButton::MenuButtonPopup && AEvent->button() == Qt::LeftButton) {
      // The drop-down part opens the menu at once; elsewhere QAbstractButton handles the press
      // directly, which skips QToolButton's own test for the drop-down area.
      if (DropDownRect().contains(AEvent->position().toPoint()))
        ShowDropDown();
      else
        QAbstractButton::mousePressEvent(AEvent);
      return;
    }
    QToolButton::mousePressEvent(AEvent);
  }

  void mouseMoveEvent(QMouseEvent *AEvent) override {
    // Follows which part is under the mouse, so PaintState can highlight it.
    SetDropDownHot(DropDownRect().contains(AEvent->position().toPoint()));
    QToolButton::mouseMoveEvent(AEvent);
  }

  void leaveEvent(QEvent *AEvent) override {
    SetDropDownHot(false);
    QToolButton::leaveEvent(AEvent);
  }

  void nextCheckState() override {
    // Close the popup holding this button first, so a dialog the action opens is not left under it.
    if (window()->windowType() == Qt::Popup) window()->close();
    QToolButton::nextCheckState();
  }

protected:
  void changeEvent(QEvent *AEvent) override {
    // A new font changes every measured width, so the cached split is made again.
    if (AEvent->type() == QEvent::FontChange) FLinesKnown = false;
    QToolButton::changeEvent(AEvent);
  }

private:
  // The cache of the last split, valid only for the caption and arrow state it was made with.
  mutable bool FLinesKnown = false;
  mutable QString FLinesCaption;
  mutable bool FLinesArrow = false;
  mutable QStringList FLines;

  // A large button taller than usual (a collapsed group) keeps its content in the middle.
  int LargeTop() const { return std::max(0, (height() - CContentHeight) / 2); }

  int LineWidth(const QString &ALine, bool AWithArrow) const {
    const int Text = fontMetrics().horizontalAdvance(ALine);
    // An arrow adds 6 px, plus a 3 px gap when the line has text: a 50 px line with its arrow is
    // 59 px.
    return AWithArrow ? Text + (ALine.isEmpty() ? 0 : 3) + 6 : Text;
  }

  // The caption on at most two lines, split at the space that makes the wider line narrowest. A
  // drop-down arrow goes at the end of the second line, which is a null string when it holds
  // nothing else.
  QStringList LargeCaptionLines() const {
    // Measured once for each caption and font: layouts ask for it again and again.
    const QString Caption = text();
    if (FLinesKnown && FLinesCaption == Caption && FLinesArrow == HasArrow()) return FLines;
    FLines = SplitCaption(Caption);
    FLinesCaption = Caption;
    FLinesArrow = HasArrow();
    FLinesKnown = true;
    return FLines;
  }

  // Tries every space and keeps the split whose wider half is narrowest, and only if it is
  // narrower than the whole caption on one line. Example: with "Save" 30, "All Files" 50, "Save
  // All" 55 and "Files" 30 px, the split after "Save" (widest 50) beats the one after "All"
  // (widest 55). A caption without spaces stays on one line.
  QStringList SplitCaption(const QString &Caption) const {
    const QFontMetrics Metrics = fontMetrics();
    QStringList Lines{Caption};
    int Widest = Metrics.horizontalAdvance(Caption);
    for (qsizetype I = Caption.indexOf(u' '); I >= 0; I = Caption.indexOf(u' ', I + 1)) {
      const QString First = Caption.left(I);
      const QString Second = Caption.mid(I + 1);
      const int Width = std::max(Metrics.horizontalAdvance(First), Metrics.horizontalAdvance(Second));
      if (Width < Widest) {
        Widest = Width;
        Lines = {First, Second};
      }
    }
    // A one-line caption with an arrow gets a null second line to carry the arrow.
    if (HasArrow() && Lines.size() == 1) Lines.append(QString());
    return Lines;
  }

  void PaintLarge(QPainter &APainter, const QColor &AText) const {
    const int Top = LargeTop();
    // The icon is centred across the width, 3 px below the content's top; the caption starts 2 px
    // under it.
    PaintIcon(APainter, {(width() - 32) / 2, Top + 3});
    const QFontMetrics Metrics = fontMetrics();
    const QStringList Lines = LargeCaptionLines();
    int Y = Top + 3 + 32 + 2;
    for (qsizetype I = 0; I < Lines.size(); ++I, Y += Metrics.height()) {
      // Only the last line carries the arrow, and each line is centred with the arrow's width
      // counted in.
      const bool Arrow = HasArrow() && I == Lines.size() - 1;
      const int Left = (width() - LineWidth(Lines[I], Arrow)) / 2;
      APainter.drawText(QRect(Left, Y, width(), Metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                        Lines[I]);
      // The arrow's centre is 3 px in from the measured end, so its 6 px span ends exactly where
      // the line does.
      if (Arrow)
        PaintArrow(APainter, QPointF(Left + LineWidth(Lines[I], true) - 3, Y + Metrics.height() / 2.0 + 0.5),
                   AText);
    }
  }

  void SetDropDownHot(bool AHot) {
    // Repaints only on a real change, as mouse moves keep arriving.
    if (AHot == FDropDownHot) return;
    FDropDownHot = AHot;
    update();
  }

  bool FDropDownHot = false;
};

// An application menu entry: a large icon, the caption in bold and a description line below it.
// With a drop-down it is split, and its arrow opens the submenu to the right.
class TRibbonMenuEntry : public TRibbonButton {
public:
  // Inherits the state painting and split handling of TRibbonButton. The description is kept as
  // the accessible description and painted as the second line.
  TRibbonMenuEntry(QAction *AAction, const QString &ADescription, QMenu *ADropDown, QWidget *AParent)
      : TRibbonButton(AParent) {
    setObjectName(QStringLiteral("RibbonApplicationMenuEntry"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setDefaultAction(AAction);
    setIconSize({32, 32});
    setAccessibleDescription(ADescription);
    if (ADropDown) {
      setMenu(ADropDown);
      setPopupMode(QToolButton::MenuButtonPopup);
      UseDropDownLook(ADropDown);
      // After the submenu hides, RefreshHover clears a hover left standing while the menu had the
      // mouse.
      connect(ADropDown, &QMenu::aboutToHide, this, &TRibbonButton::RefreshHover);
    }
  }

  QSize sizeHint() const override {
    const int Caption = QFontMetrics(Bold(font())).horizontalAdvance(text());
    const int Description = fontMetrics().horizontalAdvance(accessibleDescription());
    const int Arrow = popupMode() == QToolButton::MenuButtonPopup ? CEntryArrowSpace : 0;
    // 6 px margin, 32 px icon, 10 px gap, the wider of the bold caption and the description, 12 px
    // margin, and a 22 px arrow strip when split; 46 px high.
    return {6 + 32 + 10 + std::max(Caption, Description) + 12 + Arrow, 32 + 14};
  }

protected:
  QRect DropDownRect() const override {
    if (popupMode() != QToolButton::MenuButtonPopup) return {};
    // A 22 px strip at the right, wider than a small button's, whatever the icon size.
    return {width() - CEntryArrowSpace, 0, CEntryArrowSpace, height()};
  }

  void ShowDropDown() override {
    // The submenu opens to the right of the entry, level with its top, instead of below it.
    menu()->popup(mapToGlobal(QPoint(width(), 0)));
    update();
  }

  void paintEvent(QPaintEvent *) override {
    QPainter Painter(this);
    const TRibbonColors Colors = ColorsFor(this);
    PaintState(Painter, Colors);
    PaintIcon(Painter, {6, (height() - 32) / 2});

    const QColor Text = TextColor(Colors);
    const int Left = 6 + 32 + 10;
    // The text stops 6 px short of the arrow strip, or of the right edge when there is none.
    const int Width = width() - Left - DropDownRect().width() - 6;
    const int LineHeight = fontMetrics().height();
    // Two lines with 1 px between them, centred together.
    const int Top = (height() - 2 * LineHeight - 1) / 2;
    Painter.setPen(Text);
    Painter.setFont(Bold(font()));
    Painter.drawText(QRect(Left, Top, Width, LineHeight), Qt::AlignLeft | Qt::AlignVCenter, text());
    Painter.setFont(font());
    Painter.setPen(Mix(Text, Colors.Body, 0.35));
    Painter.drawText(QRect(Left, Top + LineHeight + 1, Width, LineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     accessibleDescription());

    const QRect DropDown = DropDownRect();
    if (!DropDown.isEmpty()) {
      Painter.setPen(Mix(Colors.Border, Colors.Body, 0.4));
      // A divider 6 px in from top and bottom sets the arrow strip apart.
      Painter.drawLine(DropDown.left(), 6, DropDown.left(), height() - 7);
      PaintArrow(Painter, QRectF(DropDown).center(), Text, true);
    }
  }
};

// An entry of the application menu's right pane: a small picture, the action's caption and, under
// it in a quieter colour, its description; both cut short with "..." when the pane is narrow.
class TRibbonPaneEntry : public TRibbonButton {
public:
  TRibbonPaneEntry(QAction *AAction, const QString &ADescription, QWidget *AParent) : TRibbonButton(AParent) {
    setObjectName(QStringLiteral("RibbonApplicationMenuPaneEntry"));
    // The Ignored horizontal policy lets the pane's fixed width decide, however long the text;
    // paintEvent elides to fit.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setDefaultAction(AAction);
    setAccessibleDescription(ADescription);
  }

  QSize sizeHint() const override {
    const int Caption = fontMetrics().horizontalAdvance(text());
    const int Description = fontMetrics().horizontalAdvance(accessibleDescription());
    return {4 + 16 + 6 + std::max(Caption, Description) + 6, 2 * fontMetrics().height() + 8};
  }
  // The minimum leaves room only for the icon and margins.
  QSize minimumSizeHint() const override { return {4 + 16 + 6 + 6, sizeHint().height()}; }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter Painter(this);
    const TRibbonColors Colors = ColorsFor(this);
    PaintState(Painter, Colors);
    PaintIcon(Painter, {4, (height() - 16) / 2});
    const QColor Text = TextColor(Colors);
    const int Left = 4 + 16 + 6;
    const int Width = width() - Left - 6;
    const int LineHeight = fontMetrics().height();
    // The two lines are centred together, with no gap between them.
    const int Top = (height() - 2 * LineHeight) / 2;
    Painter.setPen(Text);
    Painter.drawText(QRect(Left, Top, Width, LineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, Width));
    Painter.setPen(Mix(Text, Colors.Body, 0.35));
    Painter.drawText(QRect(Left, Top + LineHeight, Width, LineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(accessibleDescription(), Qt::ElideMiddle, Width));
  }
};

// The coloured button at the left of the top row that opens the application menu.
class TRibbonApplicationButton : public QToolButton {
public:
  explicit TRibbonApplicationButton(QWidget *AParent) : QToolButton(AParent) {
    setObjectName(QStringLiteral("RibbonApplicationButton"));
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
  }

  QSize sizeHint() const override {
    // At least 54 px; otherwise the bold text, the icon with its gap and 28 px of padding. It is 3
    // px lower than the top row and stands on its bottom.
    return {std::max(54, QFontMetrics(Bold(font())).horizontalAdvance(text()) + IconWidth() + 28),
            TRibbon::TopRowHeight - 3};
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter Painter(this);
    Painter.setRenderHint(QPainter::Antialiasing);
    const TRibbonColors Colors = ColorsFor(this);
    const QColor Fill = ButtonFill(this, Colors.ApplicationButton);
    // No bottom inset, so the open foot of the tab shape meets the row below.
    const QRectF Rect = QRectF(rect()).adjusted(0.5, 0.5, -0.5, 0);
    QLinearGradient Gradient(Rect.topLeft(), Rect.bottomLeft());
    Gradient.setColorAt(0, Mix(Fill, Qt::white, 0.2));
    Gradient.setColorAt(0.5, Fill);
    Gradient.setColorAt(1, Mix(Fill, Qt::black, 0.1));
    Painter.setPen(Mix(Fill, Qt::black, 0.25));
    Painter.setBrush(Gradient);
    Painter.drawPath(TabShape(Rect));

    Painter.setFont(Bold(font()));
    const int TextWidth = QFontMetrics(Painter.font()).horizontalAdvance(text());
    // The icon and text are centred together as one block.
    int X = (width() - TextWidth - IconWidth()) / 2;
    if (IconWidth() > 0) {
      Painter.drawPixmap(QRect(X, (height() - 16) / 2, 16, 16),
                         icon().pixmap(QSize(16, 16), devicePixelRatioF()));
      X += IconWidth();
    }
    Painter.setPen(Colors.ApplicationButtonText);
    Painter.drawText(QRect(X, 0, TextWidth, height()), Qt::AlignCenter, text());
  }

private:
  // The icon and the gap after it, when there is an icon.
  int IconWidth() const { return icon().isNull() ? 0 : 16 + (text().isEmpty() ? 0 : 5); }
};

// The selected tab: a rounded-top caption that opens into the groups row below it.
class TRibbonTab : public QWidget {
public:
  explicit TRibbonTab(QWidget *AParent) : QWidget(AParent) { setObjectName(QStringLiteral("RibbonTab")); }

  QString Caption() const { return FCaption; }
  void SetCaption(const QString &ACaption) {
    FCaption = ACaption;
    setAccessibleName(ACaption);
    updateGeometry();
    update();
  }

  QSize sizeHint() const override {
    // At least 60 px: the caption with 15 px on either side.
    return {std::max(60, fontMetrics().horizontalAdvance(FCaption) + 2 * CTabPadding),
            TRibbon::TopRowHeight - 2};
  }
  // Short of room, the caption keeps its first letter and an ellipsis.
  QSize minimumSizeHint() const override {
    const int Shortest =
        fontMetrics().horizontalAdvance(FCaption.left(1) + QChar(0x2026)) + 2 * CTabMinPadding;
    // Capped at the preferred width, so a short caption's minimum never exceeds it.
    return {std::min(Shortest, sizeHint().width()), sizeHint().height()};
  }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter Painter(this);
    Painter.setRenderHint(QPainter::Antialiasing);
    const TRibbonColors Colors = ColorsFor(this);
    const QRectF Rect = QRectF(rect()).adjusted(0.5, 0.5, -0.5, 0);
    const QPainterPath Shape = TabShape(Rect);
    QLinearGradient Gradient(Rect.topLeft(), Rect.bottomLeft());
    Gradient.setColorAt(0, Colors.TabActive);
    Gradient.setColorAt(1, Colors.Body);
    // Filled without a pen first, then outlined; the open path leaves out the bottom line, so the
    // tab runs into the groups row.
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(Gradient);
    Painter.drawPath(Shape);
    Painter.setPen(Colors.Border);
    Painter.setBrush(Qt::NoBrush);
    Painter.drawPath(Shape);
    Painter.setPen(Colors.TabText);
    const QRect TextRect = rect().adjusted(CTabMinPadding, 1, -CTabMinPadding, -1);
    // Elided at the right; at the minimum width only the first letter and the ellipsis remain.
    Painter.drawText(TextRect, Qt::AlignCenter,
                     fontMetrics().elidedText(FCaption, Qt::ElideRight, TextRect.width()));
  }

private:
  QString FCaption;
};

// A round "?" at the right end of the top row.
class TRibbonHelpButton : public QToolButton {
public:
  explicit TRibbonHelpButton(QWidget *AParent) : QToolButton(AParent) {
    setObjectName(QStringLiteral("RibbonHelpButton"));
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
  }

  // A 22 px square, the height of a small row.
  QSize sizeHint() const override { return {CSmallHeight, CSmallHeight}; }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter Painter(this);
    Painter.setRenderHint(QPainter::Antialiasing);
    const TRibbonColors Colors = ColorsFor(this);
    const QColor Fill = ButtonFill(this, Colors.ApplicationButton);
    // The circle is inset 3.5 px, leaving a 15 px disc with its edge on pixel centres.
    const QRectF Circle = QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5);
    QLinearGradient Gradient(Circle.topLeft(), Circle.bottomLeft());
    Gradient.setColorAt(0, Mix(Fill, Qt::white, 0.3));
    Gradient.setColorAt(1, Fill);
    Painter.setPen(Mix(Fill, Qt::black, 0.25));
    Painter.setBrush(Gradient);
    Painter.drawEllipse(Circle);
    Painter.setFont(Bold(font()));
    Painter.setPen(Colors.ApplicationButtonText);
    Painter.drawText(Circle, Qt::AlignCenter, QStringLiteral("?"));
  }
};

// The collapsed button is made hidden at once; ApplyReduction shows it only when the group is
// collapsed and gives it the first item's icon.
TRibbonGroup::TRibbonGroup(const QString &ACaption, QWidget *AParent)
    : QWidget(AParent), FCaption(ACaption), FCollapsedButton(new TRibbonButton(this)) {
  setObjectName(QStringLiteral("RibbonGroup"));
  setAccessibleName(ACaption);
  FCollapsedButton->setObjectName(QStringLiteral("RibbonGroupCollapsedButton"));
  FCollapsedButton->SetStyle(Qt::ToolButtonTextUnderIcon);
  // InstantPopup makes HasArrow true, so the caption carries an arrow; the click itself opens the
  // popup through ShowCollapsedPopup.
  FCollapsedButton->setPopupMode(QToolButton::InstantPopup);
  FCollapsedButton->setText(ACaption);
  FCollapsedButton->setToolTip(ACaption);
  FCollapsedButton->hide();
  connect(FCollapsedButton, &QToolButton::clicked, this, &TRibbonGroup::ShowCollapsedPopup);
}

QToolButton *TRibbonGroup::AddAction(QAction *AAction, TRibbonItemSize ASize, QMenu *ADropDown) {
  auto *Button = new TRibbonButton(this);
  Button->setObjectName(QStringLiteral("RibbonButton"));
  Button->setDefaultAction(AAction);
  if (ADropDown) {
    Button->setMenu(ADropDown);
    Button->setPopupMode(QToolButton::MenuButtonPopup);
    UseDropDownLook(ADropDown);
    connect(ADropDown, &QMenu::aboutToHide, Button, &TRibbonButton::RefreshHover);
  }
  // A sub-group mark before the first item is dropped, so no separator leads a group.
  FItems.append({Button, ASize, FNextStartsSubGroup && !FItems.isEmpty()});
  FNextStartsSubGroup = false;
  // Each addition arranges the whole group again, so the new button gets its style and place at
  // once.
  ApplyReduction();
  updateGeometry();
  return Button;
}

void TRibbonGroup::BeginSubGroup() { FNextStartsSubGroup = true; }

void TRibbonGroup::SetReduction(TRibbonGroupReduction AReduction) {
  // Nothing is done for the same reduction, as LayoutGroups sets it on every layout.
  if (AReduction == FReduction) return;
  FReduction = AReduction;
  ApplyReduction();
}

// A collapsed group is the collapsed button's large width plus padding. Otherwise it is the
// arranged width plus padding, but never narrower than the caption with 8 px on either side.
int TRibbonGroup::WidthFor(TRibbonGroupReduction AReduction) const {
  if (AReduction == rgrCollapsed)
    return FCollapsedButton->SizeFor(Qt::ToolButtonTextUnderIcon).width() + 2 * CGroupPadding;
  // Example: a 60 px caption needs 76 px even if the items take only 50 + 6.
  const int Caption = fontMetrics().horizontalAdvance(FCaption) + 2 * CCaptionPadding;
  return std::max(Arrange(AReduction).Width + 2 * CGroupPadding, Caption);
}

QSize TRibbonGroup::sizeHint() const { return {WidthFor(FReduction), CGroupHeight}; }

TRibbonGroup::TArrangement TRibbonGroup::Arrange(TRibbonGroupReduction AReduction) const {
  TArrangement Result;
  int X = 0;  // the left of the current column
  int ColumnWidth = 0;
  int Rows = 0;  // small items in the current column
  const auto EndColumn = [&] {
    // A column with fewer than three small items keeps them in the middle of the height.
    const int Shift = Rows > 0 ? (3 - Rows) * CSmallHeight / 2 : 0;
    // A column with two small items shifts them down by (3 - 2) * 22 / 2 = 11 px. Called on an
    // empty column, EndColumn changes nothing, so it may be called before any large item or
    // separator.
    for (qsizetype I = Result.Items.size() - Rows; I < Result.Items.size(); ++I)
      Result.Items[I].translate(0, Shift);
    // X then includes the 2 px spacing after the column.
    if (ColumnWidth > 0) X += ColumnWidth + CColumnSpacing;
    ColumnWidth = 0;
    Rows = 0;
  };
  for (const TItem &Item : FItems) {
    if (Item.StartsSubGroup) {
      EndColumn();
      // X already includes the column spacing, so the line lands (8 - 2) / 2 = 3 px past it: 5 px
      // after the previous column, in the middle of the 10 px between the two columns.
      Result.Separators.append(X + (CSeparatorWidth - CColumnSpacing) / 2);
      X += CSeparatorWidth;
    }
    const Qt::ToolButtonStyle Style = StyleFor(Item.Size, AReduction);
    const QSize Size = Item.Button->SizeFor(Style);
    // A large item is a column by itself.
    if (Style == Qt::ToolButtonTextUnderIcon) {
      EndColumn();
      Result.Items.append(QRect(X, 0, Size.width(), CContentHeight));
      ColumnWidth = Size.width();
      EndColumn();
    } else {
      // Small items stack three to a column; a fourth starts a new column.
      if (Rows == 3) EndColumn();
      Result.Items.append(QRect(X, Rows * CSmallHeight, Size.width(), CSmallHeight));
      ColumnWidth = std::max(ColumnWidth, Size.width());
      ++Rows;
    }
  }
  EndColumn();
  // Removes the spacing the last EndColumn added; a group with no items is 0 wide.
  Result.Width = std::max(0, X - CColumnSpacing);
  return Result;
}

void TRibbonGroup::ApplyReduction() {
  const bool Collapsed = FReduction == rgrCollapsed;
  // A collapsed group's items keep their full layout, ready for its popup.
  const TRibbonGroupReduction Shown = Collapsed ? rgrNone : FReduction;
  const TArrangement Arrangement = Arrange(Shown);
  // Left centres the items when the caption makes the group wider than they are.
  const int Left = (WidthFor(Shown) - Arrangement.Width) / 2;
  for (qsizetype I = 0; I < FItems.size(); ++I) {
    TRibbonButton *Button = FItems[I].Button;
    Button->SetStyle(StyleFor(FItems[I].Size, Shown));
    // Arrangement.Items runs index for index with FItems.
    Button->setGeometry(Arrangement.Items[I].translated(Left, CContentTop));
    Button->setVisible(!Collapsed);
  }
  // Setting even the same icon asks for a new layout, which would bring us back here.
  if (!FItems.isEmpty() && FCollapsedButton->icon().cacheKey() != FItems.first().Button->icon().cacheKey())
    FCollapsedButton->setIcon(FItems.first().Button->icon());
  // The collapsed button is the group's height less 3 px at top and bottom, 82 px, so LargeTop
  // centres its content (82 - 66) / 2 = 8 px down.
  FCollapsedButton->setGeometry(CGroupPadding, CContentTop, WidthFor(rgrCollapsed) - 2 * CGroupPadding,
                                CGroupHeight - 2 * CContentTop);
  FCollapsedButton->setVisible(Collapsed);
  FSeparators.clear();
  // Separators are kept only while the items show.
  if (!Collapsed)
    for (const int Separator : Arrangement.Separators) FSeparators.append(Separator + Left);
  update();
}

void TRibbonGroup::ShowCollapsedPopup() {
  // The popup is a full-size copy of this group on the same actions.
  auto *Popup = new TRibbonGroup(FCaption, this);
  Popup->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
  // Deleted when closed, so each click builds a fresh copy.
  Popup->setAttribute(Qt::WA_DeleteOnClose);
  // FOpener lets a press on the collapsed button close the popup without opening it again at once.
  Popup->FOpener = FCollapsedButton;
  for (const TItem &Item : FItems) {
    if (Item.StartsSubGroup) Popup->BeginSubGroup();
    QMenu *DropDown = Item.Button->menu();
    // The copy's buttons share the actions and drop-down menus; only the buttons are new.
    Popup->AddAction(Item.Button->defaultAction(), Item.Size, DropDown);
    // Choosing from a shared drop-down closes the copy too; the connection ends with the popup.
    if (DropDown) connect(DropDown, &QMenu::triggered, Popup, &QWidget::close);
  }
  Popup->resize(Popup->sizeHint());
  // Placed under the collapsed button and kept on screen.
  Popup->move(
      FitOnScreen(FCollapsedButton->mapToGlobal(QPoint(0, FCollapsedButton->height())), Popup->size()));
  Popup->show();
}

bool TRibbonGroup::event(QEvent *AEvent) {
  if (AEvent->type() != QEvent::LayoutRequest) return QWidget::event(AEvent);
  // An item's size changed (its action got a new caption, say).
  ApplyReduction();
  // Passes the change on, so the ribbon lays the groups out again.
  updateGeometry();
  return true;
}

void TRibbonGroup::paintEvent(QPaintEvent *) {
  QPainter Painter(this);
  Painter.setRenderHint(QPainter::Antialiasing);
  const TRibbonColors Colors = ColorsFor(this);
  // Only the collapsed group's popup copy is a window, and it needs a body fill behind its rounded
  // frame.
  if (isWindow()) Painter.fillRect(rect(), Colors.Body);

  const QRectF Frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath Shape;
  Shape.addRoundedRect(Frame, 3, 3);
  QLinearGradient Fill(Frame.topLeft(), Frame.bottomLeft());
  Fill.setColorAt(0, Mix(Colors.Body, Colors.TabActive, 0.6));
  Fill.setColorAt(1, Mix(Colors.Body, Colors.Top, 0.3));
  Painter.fillPath(Shape, Fill);

  // A collapsed group shows its caption on its button instead, so the band is left out.
  if (FReduction != rgrCollapsed) {
    const QRectF Band(Frame.left(), Frame.bottom() - CCaptionHeight, Frame.width(), CCaptionHeight);
    Painter.save();
    // Clipped to the frame, so the band follows the rounded bottom corners.
    Painter.setClipPath(Shape);
    Painter.fillRect(Band, Mix(Colors.Body, Colors.Border, 0.3));
    Painter.setPen(Mix(Colors.Body, Colors.Border, 0.6));
    Painter.drawLine(Band.topLeft(), Band.topRight());
    Painter.restore();
    Painter.setPen(Colors.GroupCaption);
    Painter.drawText(Band, Qt::AlignCenter, FCaption);
  }

  // A faint inner edge lifts the frame off the body.
  Painter.setPen(QColor(255, 255, 255, 40));
  Painter.drawRoundedRect(Frame.adjusted(1, 1, -1, -1), 2, 2);
  Painter.setPen(Colors.Border);
  Painter.drawPath(Shape);

  for (const int X : FSeparators) {
    // The separator fades out toward its top and bottom ends.
    QLinearGradient Line(0, CContentTop, 0, CContentTop + CContentHeight);
    QColor Edge = Colors.Border;
    Edge.setAlpha(0);
    Line.setColorAt(0, Edge);
    Line.setColorAt(0.5, Colors.Border);
    Line.setColorAt(1, Edge);
    Painter.fillRect(QRectF(X, CContentTop + 2, 1, CContentHeight - 4), Line);
  }
}

void TRibbonGroup::mousePressEvent(QMouseEvent *AEvent) {
  // Guards against reopening before the press goes on to QWidget.
  SkipReplayOverOpener(this, FOpener, AEvent);
  QWidget::mousePressEvent(AEvent);
}

// A frameless popup with two panes side by side over a footer. Each pane ends in a stretch, so
// added widgets are inserted before it and stay packed at the top; the footer starts with one, so
// its buttons gather at the right.
TRibbonApplicationMenu::TRibbonApplicationMenu(QWidget *AOwner)
    : QWidget(AOwner, Qt::Popup | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("RibbonApplicationMenu"));
  auto *Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(5, 5, 5, 5);
  Layout->setSpacing(5);

  auto *Panes = new QHBoxLayout;
  Panes->setSpacing(0);
  FEntriesPane = new QWidget(this);
  FEntriesPane->setObjectName(QStringLiteral("RibbonApplicationMenuEntries"));
  auto *Entries = new QVBoxLayout(FEntriesPane);
  Entries->setContentsMargins(3, 3, 3, 3);
  Entries->setSpacing(1);
  Entries->addStretch();
  FExtraPane = new QWidget(this);
  FExtraPane->setObjectName(QStringLiteral("RibbonApplicationMenuExtraPane"));
  auto *Extra = new QVBoxLayout(FExtraPane);
  Extra->setContentsMargins(10, 7, 10, 7);
  FExtraPaneHeader = new QLabel(FExtraPane);
  FExtraPaneHeader->setObjectName(QStringLiteral("RibbonApplicationMenuExtraPaneHeader"));
  FExtraPaneHeader->setFont(Bold(FExtraPaneHeader->font()));
  Extra->addWidget(FExtraPaneHeader);
  Extra->addStretch();
  Panes->addWidget(FEntriesPane);
  Panes->addWidget(FExtraPane);
  Layout->addLayout(Panes, 1);

  FFooter = new QWidget(this);
  FFooter->setObjectName(QStringLiteral("RibbonApplicationMenuFooter"));
  auto *Footer = new QHBoxLayout(FFooter);
  Footer->setContentsMargins(0, 0, 0, 0);
  Footer->setSpacing(4);
  Footer->addStretch();
  Layout->addWidget(FFooter);
}

void TRibbonApplicationMenu::AddAction(QAction *AAction, const QString &ADescription, QMenu *ADropDown) {
  auto *Entries = static_cast<QVBoxLayout *>(FEntriesPane->layout());
  // count() - 1 is the stretch's index, so each entry goes just above it, in the order added.
  Entries->insertWidget(Entries->count() - 1,
                        new TRibbonMenuEntry(AAction, ADescription, ADropDown, FEntriesPane));
  // Choosing from an entry's submenu closes the whole menu.
  if (ADropDown) connect(ADropDown, &QMenu::triggered, this, &QWidget::close);
}

void TRibbonApplicationMenu::AddFooterAction(QAction *AAction) {
  auto *Button = new TRibbonButton(FFooter);
  Button->setObjectName(QStringLiteral("RibbonApplicationMenuFooterButton"));
  Button->setDefaultAction(AAction);
  FFooter->layout()->addWidget(Button);
}

void TRibbonApplicationMenu::SetExtraPaneHeader(const QString &AHeader) {
  FExtraPaneHeader->setText(AHeader);
}

QString TRibbonApplicationMenu::ExtraPaneHeader() const { return FExtraPaneHeader->text(); }

void TRibbonApplicationMenu::SetExtraPaneWidthRatio(double ARatio) { FExtraPaneWidthRatio = ARatio; }

void TRibbonApplicationMenu::SetExtraPaneActions(const QList<QAction *> &AActions, const QStringList &ADescriptions) {
  // The old entries are deleted, which also takes them out of the layout; the header is a QLabel,
  // not a QToolButton, so it stays.
  for (QWidget *Entry : ExtraPaneEntries()) delete Entry;
  auto *Extra = static_cast<QVBoxLayout *>(FExtraPane->layout());
  for (int Index = 0; Index < AActions.size(); ++Index) {
    auto *Entry = new TRibbonPaneEntry(AActions[Index], ADescriptions.value(Index), FExtraPane);
    connect(Entry, &QToolButton::clicked, this, &QWidget::close);
    Extra->insertWidget(Extra->count() - 1, Entry);
  }
}

QList<QToolButton *> TRibbonApplicationMenu::ExtraPaneEntries() const {
  // Direct children only, so buttons nested deeper in the pane are not counted.
  return FExtraPane->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
}

void TRibbonApplicationMenu::Popup(const QPoint &AGlobalPos) {
  // AboutToShow comes first, so listeners can fill the panes before they are measured.
  emit AboutToShow();
  // The panes are measured here, once they hold everything, rather than as entries arrive.
  // The header sits on a pane painted in the ribbon's colours, which may differ from the palette.
  QPalette Palette = FExtraPaneHeader->palette();
  Palette.setColor(QPalette::WindowText, ColorsFor(this).Text);
  FExtraPaneHeader->setPalette(Palette);
  // Fixes the pane widths before adjustSize takes the menu's size from them.
  UpdatePaneWidths();
  adjustSize();
  move(FitOnScreen(AGlobalPos, size()));
  show();
}

void TRibbonApplicationMenu::UpdatePaneWidths() {
  // The entries pane is at least 230 px, and the extra pane is that width times the ratio: 300 px
  // of entries at a ratio of 1.2 give 360 px.
  const int Entries = std::max(FEntriesPane->sizeHint().width(), CMinEntriesWidth);
  FEntriesPane->setFixedWidth(Entries);
  FExtraPane->setFixedWidth(qRound(Entries * FExtraPaneWidthRatio));
}

void TRibbonApplicationMenu::paintEvent(QPaintEvent *) {
  QPainter Painter(this);
  const TRibbonColors Colors = ColorsFor(this);
  QLinearGradient Background(0, 0, 0, height());
  Background.setColorAt(0, Mix(Colors.Top, Colors.Body, 0.4));
  Background.setColorAt(1, Colors.Top);
  Painter.fillRect(rect(), Background);
  Painter.setPen(Colors.Border);
  Painter.drawRect(rect().adjusted(0, 0, -1, -1));

  const QRect Entries = FEntriesPane->geometry();
  const QRect Extra = FExtraPane->geometry();
  Painter.fillRect(Entries, Colors.Body);
  Painter.fillRect(Extra, Mix(Colors.Body, Colors.Top, 0.35));
  // One frame around both panes, drawn 1 px outside them at the top and left.
  Painter.drawRect(Entries.united(Extra).adjusted(-1, -1, 0, 0));
  Painter.drawLine(Extra.topLeft(), Extra.bottomLeft());
  // The header's geometry is relative to the extra pane, so the pane's top is added; the rule lies
  // 4 px under the header.
  const int Rule = Extra.top() + FExtraPaneHeader->geometry().bottom() + 4;
  Painter.drawLine(Extra.left() + 8, Rule, Extra.right() - 8, Rule);

  // Footer buttons sit on plates, so they read as buttons before the mouse reaches them.
  for (const QWidget *Button : FFooter->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    PaintHighlight(Painter, QRectF(Button->geometry().translated(FFooter->pos())),
                   Mix(Colors.Body, Colors.Top, 0.3), Colors);
}

void TRibbonApplicationMenu::mousePressEvent(QMouseEvent *AEvent) {
  SkipReplayOverOpener(this, FOpener, AEvent);
  QWidget::mousePressEvent(AEvent);
}

// The application menu is a child of the ribbon, so ColorsFor inside it finds the ribbon.
TRibbon::TRibbon(QWidget *AOwner)
    : QWidget(AOwner),
      FApplicationButton(new TRibbonApplicationButton(this)),
      FApplicationMenu(new TRibbonApplicationMenu(this)),
      FTab(new TRibbonTab(this)),
      FHelpButton(new TRibbonHelpButton(this)) {
  setObjectName(QStringLiteral("Ribbon"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  FApplicationButton->setText(tr("File"));
  // The button is the opener the menu guards, so a press on it closes the menu without reopening
  // it.
  FApplicationMenu->SetOpener(FApplicationButton);
  connect(FApplicationButton, &QToolButton::clicked, this, [this] {
    // The menu opens under the application button; Popup keeps it on screen.
    FApplicationMenu->Popup(FApplicationButton->mapToGlobal(QPoint(0, FApplicationButton->height())));
  });
  connect(FHelpButton, &QToolButton::clicked, this, &TRibbon::HelpButtonClick);
}

void TRibbon::AddQuickAccessAction(QAction *AAction) {
  auto *Button = new TRibbonButton(this);
  Button->setObjectName(QStringLiteral("RibbonQuickAccessButton"));
  Button->SetStyle(Qt::ToolButtonIconOnly);
  Button->setDefaultAction(AAction);
  // A child made after its parent is shown stays hidden until shown.
  Button->show();
  FQuickAccessButtons.append(Button);
  LayoutTopRow();
}

void TRibbon::SetTabCaption(const QString &ACaption) {
  FTab->SetCaption(ACaption);
  LayoutTopRow();
}

QString TRibbon::TabCaption() const { return FTab->Caption(); }

TRibbonGroup *TRibbon::AddGroup(const QString &ACaption) {
  auto *Group = new TRibbonGroup(ACaption, this);
  Group->show();
  FGroups.append(Group);
  // Laid out once the groups are all there, from the layout request this posts.
  updateGeometry();
  return Group;
}

void TRibbon::SetHelpTip(const QString &AHeader, const QPixmap &APicture, const QString &ADescription,
                         const QString &AFooter) {
  // The picture travels inside the tooltip's HTML as a base64 PNG; a null picture gives no img tag
  // at all.
  QByteArray Png;
  QBuffer Buffer(&Png);
  Buffer.open(QIODevice::WriteOnly);
  APicture.save(&Buffer, "PNG");
  // Every text is HTML-escaped, so a "<" in a caption shows as itself.
  const QString Picture =
      APicture.isNull()
          ? QString()
          : QStringLiteral("<img src=\"data:image/png;base64,%1\">").arg(QString::fromLatin1(Png.toBase64()));
  // The description column has a set width so a long description wraps as in a screen tip.
  FHelpButton->setToolTip(
      QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">"
                     "<tr><td colspan=\"2\" style=\"padding-bottom:6px\"><b>%1</b></td></tr>"
                     "<tr><td valign=\"top\" style=\"padding:0 10px 4px 4px\">%2</td>"
                     "<td valign=\"top\" width=\"220\">%3</td></tr>"
                     "</table><hr><p>%4</p>")
          .arg(AHeader.toHtmlEscaped(), Picture, ADescription.toHtmlEscaped(), AFooter.toHtmlEscaped()));
}

void TRibbon::SetColors(const TRibbonColors &AColors) {
  FColors = AColors;
  update();
  // Children take their colours through ColorsFor at paint time, so repainting them is enough;
  // popups parented into the ribbon are among those found.
  for (QWidget *Child : findChildren<QWidget *>()) Child->update();
}

// Colours left invalid in FColors come from the current palette, so a palette change still shows
// through them.
TRibbonColors TRibbon::Colors() const { return FColors.MergedWith(TRibbonColors::FromPalette(palette())); }

QSize TRibbon::sizeHint() const {
  // Full-size groups with 3 px between them and 3 px margins; starting at 2 * 3 - 3 gives n groups
  // n - 1 gaps. Never narrower than the top row needs.
  int Width = 2 * CGroupsMargin - CGroupSpacing;
  for (const TRibbonGroup *Group : FGroups) Width += Group->WidthFor(rgrNone) + CGroupSpacing;
  return {std::max(Width, minimumSizeHint().width()), TopRowHeight + GroupsRowHeight};
}

QSize TRibbon::minimumSizeHint() const {
  // A 2 px edge, the application button, 6 px, the quick-access buttons, the tab at its minimum
  // between two 8 px gaps, the help button and a 2 px edge.
  int Width = 2 + FApplicationButton->sizeHint().width() + 6 + CTopRowGap + FTab->minimumSizeHint().width() +
              CTopRowGap + FHelpButton->sizeHint().width() + 2;
  for (const QToolButton *Button : FQuickAccessButtons) Width += Button->sizeHint().width();
  return {Width, TopRowHeight + GroupsRowHeight};
}

bool TRibbon::event(QEvent *AEvent) {
  if (AEvent->type() != QEvent::LayoutRequest) return QWidget::event(AEvent);
  // A child's size changed: a group's items, or a caption in the top row.
  LayoutTopRow();
  LayoutGroups();
  updateGeometry();
  return true;
}

void TRibbon::resizeEvent(QResizeEvent *) {
  LayoutTopRow();
  LayoutGroups();
}

void TRibbon::LayoutTopRow() {
  const QSize Application = FApplicationButton->sizeHint();
  // Bottom-aligned, so it stands on the groups row.
  FApplicationButton->setGeometry(2, TopRowHeight - Application.height(), Application.width(),
                                  Application.height());
  int X = FApplicationButton->geometry().right() + 1 + 6;
  for (QToolButton *Button : FQuickAccessButtons) {
    const QSize Size = Button->sizeHint();
    // Quick-access buttons are centred in the top row, 1 px lower.
    Button->setGeometry(X, (TopRowHeight - Size.height()) / 2 + 1, Size.width(), Size.height());
    X += Size.width();
  }
  // Short of room, the tab gives up width first, down to its minimum; narrower still, the help
  // button keeps to the right of the tab, past the ribbon's edge, rather than cover it.
  const QSize Help = FHelpButton->sizeHint();
  const int TabLeft = X + CTopRowGap;
  // Example: width 600, help 22 and a tab left of 150 give room 600 - 2 - 22 - 8 - 150 = 418. A
  // tab hint of 120 gets 120, one of 500 gets 418, and room below the minimum gets the minimum.
  const int Room = width() - 2 - Help.width() - CTopRowGap - TabLeft;
  const QSize Tab = FTab->sizeHint();
  const int TabWidth = std::max(FTab->minimumSizeHint().width(), std::min(Room, Tab.width()));
  // The tab reaches one pixel into the groups row, over its top line, so the two join.
  FTab->setGeometry(TabLeft, TopRowHeight + 1 - Tab.height(), TabWidth, Tab.height());
  // The help button sits at the right edge unless the tab reaches past it.
  const int HelpLeft = std::max(width() - 2 - Help.width(), TabLeft + TabWidth + CTopRowGap);
  FHelpButton->setGeometry(HelpLeft, (TopRowHeight - Help.height()) / 2 + 1, Help.width(), Help.height());
}

void TRibbon::LayoutGroups() {
  // The row must fit between the two 3 px margins.
  const int Available = width() - 2 * CGroupsMargin;
  QList<TRibbonGroupReduction> Reductions(FGroups.size(), rgrNone);
  const auto RowWidth = [&] {
    int Width = -CGroupSpacing;
    for (qsizetype I = 0; I < FGroups.size(); ++I)
      Width += FGroups[I]->WidthFor(Reductions[I]) + CGroupSpacing;
    return Width;
  };
  // One step at a time, from the rightmost group leftwards, and only where the step saves room.
  for (int Step = rgrSmallAuto; Step <= rgrCollapsed && RowWidth() > Available; ++Step)
    for (qsizetype I = FGroups.size() - 1; I >= 0 && RowWidth() > Available; --I) {
      const auto Reduction = TRibbonGroupReduction(Step);
      // A group takes the step only where it is narrower than its current one. RowWidth is
      // measured again after each change, so stepping stops as soon as the row fits; if it never
      // fits, each group keeps the last step that saved room.
      if (FGroups[I]->WidthFor(Reduction) < FGroups[I]->WidthFor(Reductions[I])) Reductions[I] = Reduction;
    }

  int X = CGroupsMargin;
  for (qsizetype I = 0; I < FGroups.size(); ++I) {
    // The reduction is set before the width is read, and both go by the same reduction.
    FGroups[I]->SetReduction(Reductions[I]);
    const int Width = FGroups[I]->WidthFor(Reductions[I]);
    FGroups[I]->setGeometry(X, CGroupsTop, Width, CGroupHeight);
    X += Width + CGroupSpacing;
  }
}

void TRibbon::paintEvent(QPaintEvent *) {
  QPainter Painter(this);
  const TRibbonColors Colors = ColorsFor(this);
  QLinearGradient Top(0, 0, 0, TopRowHeight);
  Top.setColorAt(0, Mix(Colors.Top, Colors.Body, 0.25));
  Top.setColorAt(1, Colors.Top);
  Painter.fillRect(0, 0, width(), TopRowHeight, Top);

  QLinearGradient Body(0, TopRowHeight, 0, height());
  Body.setColorAt(0, Colors.Body);
  Body.setColorAt(1, Mix(Colors.Body, Colors.Top, 0.45));
  Painter.fillRect(0, TopRowHeight, width(), height() - TopRowHeight, Body);
  Painter.setPen(Colors.Border);
  // Lines along the top of the groups row and the bottom edge; the tab, reaching one pixel into
  // the row, is drawn over the first.
  Painter.drawLine(0, TopRowHeight, width() - 1, TopRowHeight);
  Painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}
