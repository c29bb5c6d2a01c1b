/*
 * Tests the ribbon control on its own and inside the program's main window: groups and their
 * items, the room items give up as the width shrinks, collapsed groups, split buttons, the help
 * button and its screen tip, the application menu, colours and layout. Each test gets a fresh host
 * widget holding a ribbon from init, and cleanup deletes the host, taking the ribbon and every
 * action made by NewAction with it. Helpers find the button that carries an action, look at the
 * next popup from a timer, build palettes, measure colour contrast, count layout requests and scan
 * grabbed images for pixels of one colour or for lines of text. Tests on the whole window make a
 * TProgramWindow over a temporary program folder instead.
 */
#include "controls/uRibbon.h"

#include "common/uCommon.h"
#include "shell/uPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// Holds a 16 and a 32 pixel picture of one flat colour, so a button can show either size and a
// grabbed image shows the icon as a block of that colour.
QIcon TwoSizeIcon(const QColor &AColor) {
  QIcon Icon;
  for (const int Size : {16, 32}) {
    QPixmap Pixmap(Size, Size);
    Pixmap.fill(AColor);
    Icon.addPixmap(Pixmap);
  }
  return Icon;
}

// Searches AIn and every widget inside it, and returns the first tool button whose default action
// is AAction, or nullptr when none carries it.
QToolButton *ButtonFor(const QWidget *AIn, const QAction *AAction) {
  for (QToolButton *Button : AIn->findChildren<QToolButton *>())
    if (Button->defaultAction() == AAction) return Button;
  return nullptr;
}

// Runs AInspect on the next popup to open, then closes it.
void InspectNextPopup(const std::function<void(QWidget *)> &AInspect, int ATries = 200) {
  // Polls every 10 ms, up to ATries more times (about 2 seconds by default), because the popup
  // appears only after the click is handled; a timer fires from whatever event loop is running,
  // including one a popup runs while the click that opened it is still under way.
  QTimer::singleShot(10, [AInspect, ATries] {
    QWidget *Popup = QApplication::activePopupWidget();
    if (!Popup) {
      if (ATries > 0) InspectNextPopup(AInspect, ATries - 1);
      return;
    }
    AInspect(Popup);
    // Closing the popup ends any event loop it runs, so the click that opened it can return to the
    // test.
    Popup->close();
  });
}

// Buttons take the window colour and all text roles one text colour, so the ribbon's derived
// colours depend on just these four inputs.
QPalette MakePalette(const QColor &AWindow, const QColor &AText, const QColor &ABase,
                     const QColor &AHighlight) {
  QPalette Palette;
  Palette.setColor(QPalette::Window, AWindow);
  Palette.setColor(QPalette::WindowText, AText);
  Palette.setColor(QPalette::Base, ABase);
  Palette.setColor(QPalette::Text, AText);
  Palette.setColor(QPalette::Button, AWindow);
  Palette.setColor(QPalette::ButtonText, AText);
  Palette.setColor(QPalette::Highlight, AHighlight);
  Palette.setColor(QPalette::HighlightedText, Qt::white);
  return Palette;
}

// The contrast ratio of two colours as accessibility guidelines measure it (1 to 21).
double Contrast(const QColor &AFirst, const QColor &ASecond) {
  // Relative luminance: each channel is linearised and weighted, with green weighing most; white
  // gives 1 and black 0.
  const auto Luminance = [](const QColor &AColor) {
    const auto Linear = [](double AChannel) {
      return AChannel <= 0.03928 ? AChannel / 12.92 : std::pow((AChannel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * Linear(AColor.redF()) + 0.7152 * Linear(AColor.greenF()) +
           0.0722 * Linear(AColor.blueF());
  };
  const double A = Luminance(AFirst);
  const double B = Luminance(ASecond);
  // Taking the larger luminance over the smaller makes the order of the two colours irrelevant:
  // white on black gives (1 + 0.05) / (0 + 0.05) = 21, and one colour against itself gives 1.
  return (std::max(A, B) + 0.05) / (std::min(A, B) + 0.05);
}

// The program's main window over a fresh program folder, shown.
struct TProgramWindow {
  // The folder lives as long as the struct and is removed with it.
  QTemporaryDir Dir;
  std::unique_ptr<TFrmPrincipal> Window;

  // The program folder is set before the window is made, so the window is built over the empty
  // temporary folder.
  explicit TProgramWindow(int AWidth) {
    SetAppDir(Dir.path());
    Window = std::make_unique<TFrmPrincipal>();
    Window->resize(AWidth, 600);
    Window->show();
  }
  ~TProgramWindow() {
    // The window is destroyed before the folder setting is cleared, and the folder itself goes
    // after the destructor body, when the members are destroyed.
    Window.reset();
    SetAppDir(QString());
  }
};

// Counts the layout requests that reach a widget or any widget inside it.
class TLayoutCounter : public QObject {
public:
  // Only widgets that exist now are watched; a widget created inside AWidget later is not counted.
  explicit TLayoutCounter(QWidget *AWidget) {
    AWidget->installEventFilter(this);
    for (QWidget *Child : AWidget->findChildren<QWidget *>()) Child->installEventFilter(this);
  }
  int Count = 0;

protected:
  // Returns false so every event still reaches its widget; the counter only watches.
  bool eventFilter(QObject *, QEvent *AEvent) override {
    if (AEvent->type() == QEvent::LayoutRequest) ++Count;
    return false;
  }
};

// The smallest rectangle holding every pixel of AColor inside AIn.
QRect PixelsOf(const QImage &AImage, const QColor &AColor, const QRect &AIn) {
  // Each matching pixel is united into Found; with no match the rectangle stays empty, so its size
  // is 0 by 0.
  QRect Found;
  for (int Y = AIn.top(); Y <= AIn.bottom(); ++Y)
    for (int X = AIn.left(); X <= AIn.right(); ++X)
      if (AImage.pixelColor(X, Y) == AColor) Found |= QRect(X, Y, 1, 1);
  return Found;
}

// The number of separate runs of rows in AIn that hold a pixel clearly unlike ABackground: the
// lines of text written there.
int TextLines(const QImage &AImage, const QRect &AIn, const QColor &ABackground) {
  // A pixel is ink when its red, green and blue differ from the background by more than 90 in sum:
  // on white, (200, 200, 200) gives 165 and counts, (230, 230, 230) gives 75 and does not.
  const auto Ink = [&](int AX, int AY) {
    const QColor Pixel = AImage.pixelColor(AX, AY);
    return std::abs(Pixel.red() - ABackground.red()) + std::abs(Pixel.green() - ABackground.green()) +
               std::abs(Pixel.blue() - ABackground.blue()) >
           90;
  };
  int Lines = 0;
  bool InLine = false;
  for (int Y = AIn.top(); Y <= AIn.bottom(); ++Y) {
    bool Any = false;
    // A row stops being scanned at its first ink pixel.
    for (int X = AIn.left(); X <= AIn.right() && !Any; ++X) Any = Ink(X, Y);
    // A line is counted where an inked row follows a row without ink, so a run of inked rows
    // counts once; a blank gap between two runs makes them two lines.
    if (Any && !InLine) ++Lines;
    InLine = Any;
  }
  return Lines;
}

}  // namespace

class TTestRibbon : public QObject {
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void GroupsFollowEachOtherInOrder();
  void ButtonFollowsItsAction_data();
  void ButtonFollowsItsAction();
  void SplitButtonRunsOrDropsDown();
  void ItemsGiveUpRoomStepByStep();
  void CollapsedGroupPopsDownItsItems();
  void HelpButtonClicksAndShowsScreenTip();
  void ApplicationMenuShowsEntriesPaneAndFooter();
  void ApplicationMenuEntryRunsAndCloses();
  void ApplicationMenuSubmenuOpensToTheRight();
  void ApplicationMenuCloses_data();
  void ApplicationMenuCloses();
  void ColorsStayReadable_data();
  void ColorsStayReadable();
  void ColorsSetOverridePalette();
  void LayoutSettlesInTheWindow_data();
  void LayoutSettlesInTheWindow();
  void HelpButtonNeverCoversTheTab();
  void DropDownEntriesAreLarge_data();
  void DropDownEntriesAreLarge();
  void SplitButtonCoolsWhenItsMenuCloses_data();
  void SplitButtonCoolsWhenItsMenuCloses();

private:
  QAction *NewAction(const QString &AText);
  void ShowRibbon(int AWidth);

  QWidget *FHost = nullptr;
  TRibbon *FRibbon = nullptr;
};

// The ribbon is a child of the host, so deleting the host in cleanup deletes it too.
void TTestRibbon::init() {
  FHost = new QWidget;
  FRibbon = new TRibbon(FHost);
}

// The pointers are cleared so that no test reaches the widgets deleted with the host.
void TTestRibbon::cleanup() {
  delete FHost;
  FHost = nullptr;
  FRibbon = nullptr;
}

// The host owns each action, so the actions go when cleanup deletes it.
QAction *TTestRibbon::NewAction(const QString &AText) {
  return new QAction(TwoSizeIcon(Qt::darkCyan), AText, FHost);
}

// The host has no layout, so the ribbon is given the full width and its own preferred height by
// hand; waiting until the host is exposed makes geometry and painting reliable before the test
// measures them.
void TTestRibbon::ShowRibbon(int AWidth) {
  FHost->resize(AWidth, 300);
  FRibbon->setGeometry(0, 0, AWidth, FRibbon->sizeHint().height());
  FHost->show();
  QVERIFY(QTest::qWaitForWindowExposed(FHost));
}

// At 1000 pixels the groups must be shown in the order they were added, each starting right of the
// previous one's right edge and below the top row, with the last ending inside the ribbon, whose
// height stays within 6 pixels of 120.
void TTestRibbon::GroupsFollowEachOtherInOrder() {
  const QStringList Captions{"File", "Edit", "Script"};
  for (const QString &Caption : Captions)
    FRibbon->AddGroup(Caption)->AddAction(NewAction(Caption + " item"), risLarge);
  ShowRibbon(1000);

  QStringList Seen;
  int Right = 0;
  for (const TRibbonGroup *Group : FRibbon->Groups()) {
    Seen << Group->Caption();
    QVERIFY(Group->isVisible());
    QVERIFY(Group->x() > Right);
    Right = Group->geometry().right();
    QVERIFY(Group->y() >= TRibbon::TopRowHeight);
  }
  QCOMPARE(Seen, Captions);
  QVERIFY(Right < FRibbon->width());
  QVERIFY(qAbs(FRibbon->sizeHint().height() - 120) <= 6);
}

// A "where" of -1 puts the action on the quick access toolbar instead of in a group.
void TTestRibbon::ButtonFollowsItsAction_data() {
  QTest::addColumn<int>("where");  // a TRibbonItemSize, or -1 for the quick access toolbar
  QTest::addColumn<int>("iconSize");
  QTest::newRow("large") << int(risLarge) << 32;
  QTest::newRow("small") << int(risSmall) << 16;
  QTest::newRow("auto, room to spare") << int(risAuto) << 32;
  QTest::newRow("quick access") << -1 << 16;
}

void TTestRibbon::ButtonFollowsItsAction() {
  QFETCH(int, where);
  QFETCH(int, iconSize);
  QAction *Action = NewAction("Run");
  QToolButton *Button = nullptr;
  // Adding to the quick access toolbar returns no button, so it is found by its action.
  if (where < 0) {
    FRibbon->AddQuickAccessAction(Action);
    Button = ButtonFor(FRibbon, Action);
  } else {
    Button = FRibbon->AddGroup("Script")->AddAction(Action, TRibbonItemSize(where));
  }
  QVERIFY(Button);
  ShowRibbon(1000);
  QCOMPARE(Button->iconSize(), QSize(iconSize, iconSize));
  QVERIFY(Button->isVisible());

  // A click triggers the action once; while the action is disabled the button is disabled and a
  // click triggers nothing, so the count stays 1.
  QSignalSpy Triggered(Action, &QAction::triggered);
  QTest::mouseClick(Button, Qt::LeftButton);
  QCOMPARE(Triggered.count(), 1);

  Action->setEnabled(false);
  QVERIFY(!Button->isEnabled());
  QTest::mouseClick(Button, Qt::LeftButton);
  QCOMPARE(Triggered.count(), 1);
  Action->setEnabled(true);
  QVERIFY(Button->isEnabled());

  // Text, tooltip, checkability and checked state set on the action show on the button at once.
  Action->setText("Run Again");
  QCOMPARE(Button->text(), QStringLiteral("Run Again"));
  Action->setToolTip("Runs the script again");
  QCOMPARE(Button->toolTip(), QStringLiteral("Runs the script again"));

  Action->setCheckable(true);
  Action->setChecked(true);
  QVERIFY(Button->isCheckable());
  QVERIFY(Button->isChecked());
  // A click on the checked button unchecks both the action and the button.
  QTest::mouseClick(Button, Qt::LeftButton);
  QVERIFY(!Action->isChecked());
  QVERIFY(!Button->isChecked());
}

// A split button runs its action from the upper, icon part and opens its menu from the caption
// part below.
void TTestRibbon::SplitButtonRunsOrDropsDown() {
  QAction *Action = NewAction("Paste");
  QMenu DropDown;
  DropDown.addAction("Paste Special");
  QToolButton *Button = FRibbon->AddGroup("Clipboard")->AddAction(Action, risLarge, &DropDown);
  ShowRibbon(800);
  QCOMPARE(Button->menu(), &DropDown);
  QCOMPARE(Button->popupMode(), QToolButton::MenuButtonPopup);

  QSignalSpy Triggered(Action, &QAction::triggered);
  // 12 pixels from the top lands on the icon part of a large button.
  QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(Button->width() / 2, 12));
  QCOMPARE(Triggered.count(), 1);

  // The caption part, below the icon, opens the menu instead.
  QWidget *Opened = nullptr;
  InspectNextPopup([&Opened](QWidget *APopup) { Opened = APopup; });
  // 6 pixels above the bottom lands on the caption part; the count staying 1 shows that opening
  // the menu ran nothing.
  QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(Button->width() / 2, Button->height() - 6));
  QTRY_COMPARE(Opened, static_cast<QWidget *>(&DropDown));
  QCOMPARE(Triggered.count(), 1);
}

// Three items of automatic size sit between a large item and a sub-group of small ones, so the
// group has something to give up at each stage as its width shrinks.
void TTestRibbon::ItemsGiveUpRoomStepByStep() {
  TRibbonGroup *Group = FRibbon->AddGroup("Edit");
  QToolButton *Large = Group->AddAction(NewAction("Paste"), risLarge);
  QToolButton *Auto = Group->AddAction(NewAction("Cut"), risAuto);
  Group->AddAction(NewAction("Copy"), risAuto);
  Group->AddAction(NewAction("Format"), risAuto);
  Group->BeginSubGroup();
  QToolButton *Small = Group->AddAction(NewAction("Select All"), risSmall);
  Group->AddAction(NewAction("Find Text"), risSmall);
  Group->AddAction(NewAction("Replace Text"), risSmall);
  const int Wide = FRibbon->sizeHint().width();
  ShowRibbon(Wide);

  // 0: everything at full size; 1: auto items small; 2: small items icon only; 3: collapsed.
  const auto Stage = [&]() -> int {
    // Collapse is checked first because a collapsed group hides its item buttons and their styles
    // no longer say anything.
    if (!Auto->isVisible()) return 3;
    if (Small->toolButtonStyle() == Qt::ToolButtonIconOnly) return 2;
    return Auto->toolButtonStyle() == Qt::ToolButtonTextBesideIcon ? 1 : 0;
  };
  QList<int> Stages;
  // Narrows the ribbon by 4 pixels at a time from its preferred width down to 40 and records each
  // change of stage.
  for (int Width = Wide; Width >= 40; Width -= 4) {
    FRibbon->resize(Width, FRibbon->height());
    const int Now = Stage();
    // Only changes are recorded, so the final comparison with 0, 1, 2, 3 proves each stage comes
    // once and in order, with no step back to a wider stage.
    if (Stages.isEmpty() || Stages.last() != Now) Stages << Now;
    // A collapsed group's items are not shown, so their sizes and styles are not checked.
    if (Now == 3) continue;
    // Before it collapses, the group never reaches past the ribbon's right edge.
    QVERIFY2(Group->geometry().right() < Width, qPrintable(QStringLiteral("overflows at %1").arg(Width)));
    QCOMPARE(Large->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // At stage 0 the automatic items are large with the text under a 32 pixel icon; from stage 1
    // they take 16 pixel icons, with the text beside them and then with no text at stage 2.
    QCOMPARE(Auto->iconSize(), Now == 0 ? QSize(32, 32) : QSize(16, 16));
    QCOMPARE(Auto->toolButtonStyle(), Now == 0   ? Qt::ToolButtonTextUnderIcon
                                      : Now == 1 ? Qt::ToolButtonTextBesideIcon
                                                 : Qt::ToolButtonIconOnly);
    QCOMPARE(Small->toolButtonStyle(), Now == 2 ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    QCOMPARE(Small->iconSize(), QSize(16, 16));
  }
  QCOMPARE(Stages, QList<int>({0, 1, 2, 3}));
  // At 40 pixels the group ends collapsed, and a small item still names its action in its tooltip.
  QCOMPARE(Group->Reduction(), rgrCollapsed);
  QVERIFY(Small->toolTip().contains("Select All"));

  // Widened back to its preferred width, the group returns to full size.
  FRibbon->resize(Wide, FRibbon->height());
  QCOMPARE(Stage(), 0);
}

// At 100 pixels the two groups cannot fit, so the Script group collapses to one button whose popup
// holds its items.
void TTestRibbon::CollapsedGroupPopsDownItsItems() {
  FRibbon->AddGroup("File")->AddAction(NewAction("New"), risLarge);
  TRibbonGroup *Group = FRibbon->AddGroup("Script");
  QAction *Run = NewAction("Run Script");
  Group->AddAction(Run, risLarge);
  Group->AddAction(NewAction("Check Syntax"), risLarge);
  Group->AddAction(NewAction("Word Wrap"), risSmall);
  ShowRibbon(100);
  QCOMPARE(Group->Reduction(), rgrCollapsed);
  QToolButton *Collapsed = Group->findChild<QToolButton *>("RibbonGroupCollapsedButton");
  QVERIFY(Collapsed && Collapsed->isVisible());
  QVERIFY(!ButtonFor(Group, Run)->isVisible());

  QTest::mouseClick(Collapsed, Qt::LeftButton);
  QWidget *Popup = QApplication::activePopupWidget();
  QVERIFY(Popup);
  // The popup opens at or below the collapsed button's bottom edge, in screen coordinates.
  QVERIFY(Popup->y() >= Collapsed->mapToGlobal(QPoint(0, Collapsed->height())).y());
  // The popup shows its own button for the same action, at full size with the text under the icon.
  QToolButton *Copy = ButtonFor(Popup, Run);
  QVERIFY(Copy && Copy->isVisible());
  QCOMPARE(Copy->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);

  // Clicking the copy runs the action once and closes the popup.
  QSignalSpy Triggered(Run, &QAction::triggered);
  QTest::mouseClick(Copy, Qt::LeftButton);
  QCOMPARE(Triggered.count(), 1);
  QTRY_VERIFY(!QApplication::activePopupWidget());
}

// The help button sits at the right end of the top row, and a click emits HelpButtonClick once.
void TTestRibbon::HelpButtonClicksAndShowsScreenTip() {
  QPixmap Picture(24, 18);
  Picture.fill(Qt::darkBlue);
  FRibbon->SetHelpTip("Scripter Help", Picture, "Help on <scripts> & the editor.", "Press F1 for more help.");
  ShowRibbon(600);
  QToolButton *Help = FRibbon->HelpButton();
  QVERIFY(Help->isVisible());
  QVERIFY(Help->geometry().right() >= FRibbon->width() - 10);
  QVERIFY(Help->geometry().bottom() <= TRibbon::TopRowHeight);

  QSignalSpy Clicked(FRibbon, &TRibbon::HelpButtonClick);
  QTest::mouseClick(Help, Qt::LeftButton);
  QCOMPARE(Clicked.count(), 1);

  // The tooltip is read as HTML: its plain text must hold header, description and footer in that
  // order, and the "<" and "&" of the description must come through as text.
  QTextDocument Tip;
  Tip.setHtml(Help->toolTip());
  const QString Text = Tip.toPlainText();
  const qsizetype Header = Text.indexOf("Scripter Help");
  const qsizetype Description = Text.indexOf("Help on <scripts> & the editor.");
  const qsizetype Footer = Text.indexOf("Press F1 for more help.");
  QVERIFY(Header >= 0 && Header < Description && Description < Footer);

  QSize Shown;
  for (QTextBlock Block = Tip.begin(); Block.isValid(); Block = Block.next())
    for (auto Fragment = Block.begin(); !Fragment.atEnd(); ++Fragment) {
      const QTextCharFormat Format = Fragment.fragment().charFormat();
      if (!Format.isImageFormat()) continue;
      const QString Source = Format.toImageFormat().name();
      // The image's name is read as a data URL: the part after its first comma is decoded from
      // base 64 and loaded, so the picture must be embedded in the tooltip, and its size must be
      // the 24 by 18 it was given.
      Shown = QImage::fromData(QByteArray::fromBase64(Source.section(',', 1).toLatin1())).size();
    }
  QCOMPARE(Shown, Picture.size());
}

// The application menu opens as the active popup with its top left corner at the application
// button's bottom left corner.
void TTestRibbon::ApplicationMenuShowsEntriesPaneAndFooter() {
  TRibbonApplicationMenu *Menu = FRibbon->ApplicationMenu();
  QAction *New = NewAction("New");
  QAction *Open = NewAction("Open");
  Menu->AddAction(New, "Create a new script");
  Menu->AddAction(Open, "Open an existing script");
  QAction *Settings = NewAction("Settings");
  QAction *Exit = NewAction("Exit");
  Menu->AddFooterAction(Settings);
  Menu->AddFooterAction(Exit);
  Menu->SetExtraPaneHeader("Recent Files");
  Menu->SetExtraPaneWidthRatio(1.5);
  ShowRibbon(800);

  QToolButton *Button = FRibbon->ApplicationButton();
  QVERIFY(!Button->text().isEmpty());
  QTest::mouseClick(Button, Qt::LeftButton);
  QTRY_VERIFY(Menu->isVisible());
  QCOMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(Menu));
  QCOMPARE(Menu->geometry().topLeft(), Button->mapToGlobal(QPoint(0, Button->height())));

  // Entries stack top to bottom with 32 pixel icons and carry their descriptions as accessible
  // descriptions.
  QToolButton *NewEntry = ButtonFor(Menu, New);
  QToolButton *OpenEntry = ButtonFor(Menu, Open);
  QVERIFY(NewEntry && OpenEntry && NewEntry->isVisible());
  QCOMPARE(NewEntry->text(), QStringLiteral("New"));
  QCOMPARE(NewEntry->accessibleDescription(), QStringLiteral("Create a new script"));
  QCOMPARE(OpenEntry->accessibleDescription(), QStringLiteral("Open an existing script"));
  QCOMPARE(NewEntry->iconSize(), QSize(32, 32));
  QVERIFY(NewEntry->y() < OpenEntry->y());

  auto *Header = Menu->findChild<QLabel *>("RibbonApplicationMenuExtraPaneHeader");
  QVERIFY(Header && Header->isVisible());
  QCOMPARE(Header->text(), QStringLiteral("Recent Files"));
  // The extra pane lies right of the entries and is 1.5 times their width, within 1 pixel.
  const QWidget *Entries = Menu->findChild<QWidget *>("RibbonApplicationMenuEntries");
  const QWidget *Extra = Menu->findChild<QWidget *>("RibbonApplicationMenuExtraPane");
  QVERIFY(Extra->x() >= Entries->geometry().right());
  QVERIFY(qAbs(Extra->width() - 1.5 * Entries->width()) <= 1);

  // Footer buttons lie below the extra pane, with text beside the icon; the last added is at the
  // right edge and the first left of it.
  QToolButton *SettingsButton = ButtonFor(Menu, Settings);
  QToolButton *ExitButton = ButtonFor(Menu, Exit);
  QVERIFY(SettingsButton && ExitButton && ExitButton->isVisible());
  const QRect ExitRect(ExitButton->mapTo(Menu, QPoint()), ExitButton->size());
  QVERIFY(ExitRect.top() > Extra->geometry().bottom());
  QVERIFY(ExitRect.right() >= Menu->width() - 10);
  QVERIFY(SettingsButton->mapTo(Menu, QPoint()).x() < ExitRect.left());
  QCOMPARE(ExitButton->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
}

// Clicking an entry or a footer action runs it once and closes the menu.
void TTestRibbon::ApplicationMenuEntryRunsAndCloses() {
  TRibbonApplicationMenu *Menu = FRibbon->ApplicationMenu();
  QAction *Save = NewAction("Save");
  QAction *Exit = NewAction("Exit");
  Menu->AddAction(Save, "Save the script");
  Menu->AddFooterAction(Exit);
  ShowRibbon(800);

  // The menu is gone before an action runs, so a dialog the action opens is not left under it.
  bool MenuShownWhileRunning = true;
  for (QAction *Action : {Save, Exit})
    connect(Action, &QAction::triggered, Menu, [&] { MenuShownWhileRunning = Menu->isVisible(); });

  for (QAction *Action : {Save, Exit}) {
    QTest::mouseClick(FRibbon->ApplicationButton(), Qt::LeftButton);
    QTRY_VERIFY(Menu->isVisible());
    // Reset before each round so a stale false from the previous action cannot let this round
    // pass.
    MenuShownWhileRunning = true;
    QSignalSpy Triggered(Action, &QAction::triggered);
    QTest::mouseClick(ButtonFor(Menu, Action), Qt::LeftButton);
    QCOMPARE(Triggered.count(), 1);
    QVERIFY(!MenuShownWhileRunning);
    QTRY_VERIFY(!Menu->isVisible());
  }
}

// Clicking 5 pixels inside the right edge of an entry with a submenu opens the submenu instead of
// running the entry's action.
void TTestRibbon::ApplicationMenuSubmenuOpensToTheRight() {
  TRibbonApplicationMenu *Menu = FRibbon->ApplicationMenu();
  QAction *Open = NewAction("Open");
  QMenu Recent;
  QAction *First = Recent.addAction("first.vek");
  Menu->AddAction(Open, "Open a script", &Recent);
  ShowRibbon(800);
  QTest::mouseClick(FRibbon->ApplicationButton(), Qt::LeftButton);
  QTRY_VERIFY(Menu->isVisible());

  QToolButton *Entry = ButtonFor(Menu, Open);
  QSignalSpy OpenTriggered(Open, &QAction::triggered);
  QTest::mouseClick(Entry, Qt::LeftButton, {}, QPoint(Entry->width() - 5, Entry->height() / 2));
  QTRY_VERIFY(Recent.isVisible());
  QCOMPARE(OpenTriggered.count(), 0);
  // The submenu opens right of the entry, with 1 pixel of tolerance.
  QVERIFY(Recent.x() >= Entry->mapToGlobal(QPoint(Entry->width(), 0)).x() - 1);

  // Choosing an entry in the submenu runs it once and closes the whole application menu.
  QSignalSpy FirstTriggered(First, &QAction::triggered);
  QTest::mouseClick(&Recent, Qt::LeftButton, {}, Recent.actionGeometry(First).center());
  QCOMPARE(FirstTriggered.count(), 1);
  QTRY_VERIFY(!Menu->isVisible());
}

void TTestRibbon::ApplicationMenuCloses_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("escape") << "escape";
  QTest::newRow("click elsewhere") << "elsewhere";
  QTest::newRow("click on the application button") << "button";
}

// The menu must end hidden whichever way it is closed: Escape, a click elsewhere in the window, or
// a click on the application button that opened it.
void TTestRibbon::ApplicationMenuCloses() {
  QFETCH(QString, how);
  TRibbonApplicationMenu *Menu = FRibbon->ApplicationMenu();
  Menu->AddAction(NewAction("New"), "Create a new script");
  ShowRibbon(800);
  QToolButton *Button = FRibbon->ApplicationButton();
  QTest::mouseClick(Button, Qt::LeftButton);
  QTRY_VERIFY(Menu->isVisible());
  // Clicks go through the window, as the mouse's do, so the open popup sees them first.
  if (how == "escape")
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Escape);
  else if (how == "elsewhere")
    QTest::mouseClick(FHost->windowHandle(), Qt::LeftButton, {},
                      QPoint(FHost->width() / 2, FHost->height() - 10));
  else {
    // The press closes the menu; where the platform replays it to the button, through the event
    // queue, it must not open the menu again.
    const QPoint OnButton = Button->mapTo(FHost, Button->rect().center());
    QTest::mousePress(FHost->windowHandle(), Qt::LeftButton, {}, OnButton);
    // Events are processed between press and release so that a press the platform queues again for
    // the button is delivered before the release, where it could reopen the menu.
    QCoreApplication::processEvents();
    QTest::mouseRelease(FHost->windowHandle(), Qt::LeftButton, {}, OnButton);
  }
  // Checked at once, without waiting, after the last event above.
  QVERIFY(!Menu->isVisible());
}

// "dark" says whether the ribbon's body and top row must come out dark for that palette.
void TTestRibbon::ColorsStayReadable_data() {
  QTest::addColumn<QPalette>("palette");
  QTest::addColumn<bool>("dark");
  QTest::newRow("light") << MakePalette(QColor(239, 239, 239), Qt::black, Qt::white, QColor(48, 140, 198))
                         << false;
  QTest::newRow("dark") << MakePalette(QColor(53, 53, 53), Qt::white, QColor(35, 35, 35),
                                       QColor(42, 130, 218))
                        << true;
  QTest::newRow("black") << MakePalette(Qt::black, QColor(230, 230, 230), Qt::black, QColor(0, 90, 160))
                         << true;
}

void TTestRibbon::ColorsStayReadable() {
  QFETCH(QPalette, palette);
  QFETCH(bool, dark);
  FRibbon->setPalette(palette);
  const TRibbonColors Colors = FRibbon->Colors();
  // Derived colours stay on the palette's side of half lightness, the body differs from the top
  // row, and each text colour reaches a contrast of at least 3 on each background it is drawn on.
  QCOMPARE(Colors.Body.lightnessF() < 0.5, dark);
  QCOMPARE(Colors.Top.lightnessF() < 0.5, dark);
  QVERIFY(Colors.Body != Colors.Top);
  const QList<std::pair<QColor, QColor>> Readable{
      {Colors.Text, Colors.Body},
      {Colors.Text, Colors.Hot},
      {Colors.Text, Colors.Pressed},
      {Colors.TabText, Colors.Top},
      {Colors.TabText, Colors.TabActive},
      {Colors.GroupCaption, Colors.Body},
      {Colors.ApplicationButtonText, Colors.ApplicationButton},
  };
  // The failure message names both colours of the pair that fell short.
  for (const auto &[Foreground, Background] : Readable)
    QVERIFY2(Contrast(Foreground, Background) >= 3.0,
             qPrintable(Foreground.name() + " on " + Background.name()));
}

// Colours set with SetColors are kept through a palette change, while those the skin leaves unset
// are derived from the new palette as FromPalette derives them.
void TTestRibbon::ColorsSetOverridePalette() {
  FRibbon->setPalette(MakePalette(QColor(239, 239, 239), Qt::black, Qt::white, QColor(48, 140, 198)));
  TRibbonColors Skin;
  Skin.Body = QColor(10, 20, 30);
  Skin.ApplicationButton = QColor(200, 80, 0);
  FRibbon->SetColors(Skin);
  QCOMPARE(FRibbon->Colors().Body, QColor(10, 20, 30));
  QCOMPARE(FRibbon->Colors().ApplicationButton, QColor(200, 80, 0));

  // Colours the skin leaves out keep following the palette.
  const QPalette Dark = MakePalette(QColor(53, 53, 53), Qt::white, QColor(35, 35, 35), QColor(42, 130, 218));
  FRibbon->setPalette(Dark);
  QCOMPARE(FRibbon->Colors().Body, QColor(10, 20, 30));
  QCOMPARE(FRibbon->Colors().Top, TRibbonColors::FromPalette(Dark).Top);
  QCOMPARE(FRibbon->Colors().Text, QColor(Qt::white));
}

// A width of 1 asks for the narrowest the window can be made.
void TTestRibbon::LayoutSettlesInTheWindow_data() {
  QTest::addColumn<int>("width");
  QTest::newRow("wide") << 1016;
  QTest::newRow("groups collapsing") << 450;
  QTest::newRow("narrow") << 350;
  QTest::newRow("as narrow as it gets") << 1;
}

// The window is shown at full width before it is narrowed, so the ribbon is laid out again while
// shown, as when a user resizes it.
void TTestRibbon::LayoutSettlesInTheWindow() {
  QFETCH(int, width);
  TProgramWindow Program(1016);
  QVERIFY(QTest::qWaitForWindowExposed(Program.Window.get()));
  // The user narrows the shown window.
  Program.Window->resize(width, 600);
  // After 300 ms the layout has settled; only then is the counter installed, so work done in
  // getting there is not counted.
  QTest::qWait(300);
  // Once laid out, an idle ribbon does no more work.
  TLayoutCounter Counter(Program.Window->MainRibbon);
  QTest::qWait(500);
  // Any layout request in the next 500 ms would mean the idle ribbon keeps laying itself out.
  QCOMPARE(Counter.Count, 0);
}

// Narrows the window by 9 pixels a step: 800, 791 and so on down to 8, then 1, where max(1, ...)
// returns 1 again, the width equals Last and the loop ends.
void TTestRibbon::HelpButtonNeverCoversTheTab() {
  TProgramWindow Program(800);
  TFrmPrincipal *Window = Program.Window.get();
  QVERIFY(QTest::qWaitForWindowExposed(Window));
  const QWidget *Tab = Window->MainRibbon->findChild<QWidget *>("RibbonTab");
  const QToolButton *Help = Window->MainRibbon->HelpButton();
  QVERIFY(Tab);
  // Down to the narrowest the window gets.
  for (int Width = 800, Last = 0; Width != Last; Width = std::max(1, Width - 9)) {
    Last = Width;
    Window->resize(Width, 600);
    // Events are processed so the layout for the new width runs before the geometry is read; the
    // message gives the window's actual width, which may not go as low as asked.
    QCoreApplication::processEvents();
    const QString Where = QStringLiteral("at %1: tab %2, help at %3")
                              .arg(Window->width())
                              .arg(Tab->geometry().right())
                              .arg(Help->geometry().left());
    QVERIFY2(Tab->isVisible() && Tab->width() > 0, qPrintable(Where));
    QVERIFY2(!Help->geometry().intersects(Tab->geometry()), qPrintable(Where));
  }
}

// With a description each entry shows two lines of text, without one a single line.
void TTestRibbon::DropDownEntriesAreLarge_data() {
  QTest::addColumn<QString>("description");
  QTest::addColumn<int>("lines");
  QTest::newRow("with descriptions") << "Create a new include file" << 2;
  QTest::newRow("without descriptions") << QString() << 1;
}

// Opens the split button's menu from its caption part and grabs the popup, so the entries are
// measured as drawn.
void TTestRibbon::DropDownEntriesAreLarge() {
  QFETCH(QString, description);
  QFETCH(int, lines);
  const QColor Picture(0, 170, 90);
  QMenu DropDown;
  const QString HeaderText = "Select a file type to create";
  QAction *Header = DropDown.addSection(HeaderText);
  // Two entries alike but for a shortcut, which a drop-down entry does not show.
  QList<QAction *> Entries;
  // The two entries differ only in the shortcut, so their size and pixels must match exactly.
  for (const QString &Shortcut : {QString(), QStringLiteral("Ctrl+K")}) {
    QAction *Entry = DropDown.addAction(TwoSizeIcon(Picture), "Include");
    // The "Description" property holds the text the row expects as a second line; an empty one is
    // expected to add nothing.
    Entry->setProperty("Description", description);
    Entry->setShortcut(QKeySequence(Shortcut));
    Entries << Entry;
  }
  QToolButton *Button = FRibbon->AddGroup("File")->AddAction(NewAction("New"), risLarge, &DropDown);
  ShowRibbon(800);

  QImage Shown;
  InspectNextPopup([&](QWidget *APopup) { Shown = APopup->grab().toImage(); });
  QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(Button->width() / 2, Button->height() - 6));
  QTRY_VERIFY(!Shown.isNull());

  QFont Bold = DropDown.font();
  Bold.setBold(true);
  // The section header must be wide enough for its caption in bold plus 8 pixels.
  QVERIFY(DropDown.actionGeometry(Header).width() >= QFontMetrics(Bold).horizontalAdvance(HeaderText) + 8);

  const QRect Entry = DropDown.actionGeometry(Entries[0]);
  // The icon is found as the block of its flat colour in the grab and must be drawn at 32 by 32.
  const QRect Icon = PixelsOf(Shown, Picture, Entry);
  QCOMPARE(Icon.size(), QSize(32, 32));
  // The text is looked for from 3 pixels right of the icon to 2 pixels before the entry's right
  // edge; the background is sampled at that right end, on the entry's centre line, where no text
  // reaches.
  const QRect Text(Icon.right() + 3, Entry.top(), Entry.right() - 2 - Icon.right() - 3, Entry.height());
  const QColor Background = Shown.pixelColor(Entry.right() - 2, Entry.center().y());
  QCOMPARE(TextLines(Shown, Text, Background), lines);
  const QRect Twin = DropDown.actionGeometry(Entries[1]);
  QCOMPARE(Twin.size(), Entry.size());
  // Inside the menu's frame, which the first and last entries touch.
  QCOMPARE(Shown.copy(Twin.adjusted(1, 1, -1, -1)), Shown.copy(Entry.adjusted(1, 1, -1, -1)));
}

// The split button must lose its hover look once its menu closes, however it closes.
void TTestRibbon::SplitButtonCoolsWhenItsMenuCloses_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("escape") << "escape";
  QTest::newRow("click elsewhere") << "elsewhere";
  QTest::newRow("entry chosen") << "entry";
}

void TTestRibbon::SplitButtonCoolsWhenItsMenuCloses() {
  QFETCH(QString, how);
  QMenu DropDown;
  QAction *Entry = DropDown.addAction("Paste Special");
  QToolButton *Button = FRibbon->AddGroup("Clipboard")->AddAction(NewAction("Paste"), risLarge, &DropDown);
  // The ribbon shows up away from the mouse.
  QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
  // The cursor is moved to the screen's bottom right first, so the grab of the button taken next
  // shows it without hover.
  ShowRibbon(800);
  const QPoint OnCaption(Button->width() / 2, Button->height() - 6);
  const QPoint Away(FHost->width() / 2, FHost->height() - 10);
  const QImage Cool = Button->grab().toImage();
  QTest::mouseMove(Button, OnCaption);
  // Moving over the caption part must change how the button looks.
  QTRY_VERIFY(Button->grab().toImage() != Cool);

  // The mouse leaves the button while the menu is open. An X11 server tells the window nothing
  // while a popup holds the mouse, so there Qt still takes the mouse to be over the button when
  // the menu closes; the offscreen platform reports a leave as the menu opens. Recreate the former.
  InspectNextPopup([&](QWidget *APopup) {
    // Inside the popup the button is marked as under the mouse, then the cursor leaves it and the
    // menu closes by a chosen entry, by Escape, or by a click away from the button.
    Button->setAttribute(Qt::WA_UnderMouse);
    if (how == "entry") {
      const QPoint OnEntry = DropDown.actionGeometry(Entry).center();
      QCursor::setPos(APopup->mapToGlobal(OnEntry));
      QTest::mouseClick(APopup, Qt::LeftButton, {}, OnEntry);
    } else {
      QCursor::setPos(FHost->mapToGlobal(Away));
      if (how == "escape")
        QTest::keyClick(APopup, Qt::Key_Escape);
      else
        QTest::mouseClick(FHost->windowHandle(), Qt::LeftButton, {}, Away);
    }
  });
  QTest::mouseClick(Button, Qt::LeftButton, {}, OnCaption);
  QTRY_VERIFY(!DropDown.isVisible());
  // Once the menu is gone the button must look exactly as before hover, pixel for pixel.
  QTRY_COMPARE(Button->grab().toImage(), Cool);

  // Back over it, it lights up again.
  QTest::mouseMove(Button, OnCaption);
  // Hovering it again changes its look once more, so closing the menu did not stop its hover
  // handling.
  QTRY_VERIFY(Button->grab().toImage() != Cool);
}

QTEST_MAIN(TTestRibbon)
#include "test_ribbon.moc"
