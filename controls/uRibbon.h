#pragma once
// The ribbon command bar at the top of the main window: a row with the application button, the
// quick access toolbar, the tab caption and the help button, above a row of command groups.
// When the window gets narrow the groups give up room step by step (auto items turn small, small
// items lose their captions, groups collapse to one button), from the rightmost group leftwards.

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QPalette;
class TRibbonButton;
class TRibbonTab;

// The ribbon's colours. A colour left invalid is derived from the palette, so a skin may set only
// the ones it cares about and the rest still matches the window.
struct TRibbonColors {
  QColor Top;   // the row of the application button, quick access bar and tab
  QColor Body;  // the groups row
  QColor Border;
  QColor Text;  // item captions
  QColor GroupCaption;
  QColor ApplicationButton;
  QColor ApplicationButtonText;
  QColor Hot;  // the item under the mouse
  QColor Pressed;
  QColor TabActive;
  QColor TabText;

  static TRibbonColors FromPalette(const QPalette &APalette);
  // These colours, each invalid one taken from ADefaults.
  TRibbonColors MergedWith(const TRibbonColors &ADefaults) const;
};

enum TRibbonItemSize { risLarge, risSmall, risAuto };

// How far a group has given up room, in the order the ribbon applies the steps.
enum TRibbonGroupReduction { rgrNone, rgrSmallAuto, rgrIconOnly, rgrCollapsed };

// A framed block of items with its caption at the bottom. Items are placed in columns: a large
// item fills a column, small items stack three to a column.
class TRibbonGroup : public QWidget {
  Q_OBJECT

public:
  TRibbonGroup(const QString &ACaption, QWidget *AParent);

  // With ADropDown the item is a split button: its main part runs the action, its arrow part
  // opens the menu. The menu takes the ribbon's drop-down look: large entries (32 px picture,
  // the caption and under it the action's "Description" property, if any), no shortcuts, and
  // section headers as wide as their text.
  QToolButton *AddAction(QAction *AAction, TRibbonItemSize ASize, QMenu *ADropDown = nullptr);
  // The next item starts a new column block, behind a separator.
  void BeginSubGroup();
  QString Caption() const { return FCaption; }

  TRibbonGroupReduction Reduction() const { return FReduction; }
  void SetReduction(TRibbonGroupReduction AReduction);
  int WidthFor(TRibbonGroupReduction AReduction) const;

  QSize sizeHint() const override;

protected:
  bool event(QEvent *AEvent) override;
  void paintEvent(QPaintEvent *AEvent) override;
  void mousePressEvent(QMouseEvent *AEvent) override;

private:
  struct TItem {
    TRibbonButton *Button;
    TRibbonItemSize Size;
    bool StartsSubGroup;
  };
  struct TArrangement {
    QList<QRect> Items;     // in content coordinates, in the order of FItems
    QList<int> Separators;  // x of each sub-group separator
    int Width = 0;
  };

  TArrangement Arrange(TRibbonGroupReduction AReduction) const;
  void ApplyReduction();
  void ShowCollapsedPopup();

  QString FCaption;
  QList<TItem> FItems;
  bool FNextStartsSubGroup = false;
  TRibbonGroupReduction FReduction = rgrNone;
  TRibbonButton *FCollapsedButton;
  QList<int> FSeparators;
  QPointer<QWidget> FOpener;  // the collapsed group's button, when this group is its popup
};

// The popup of the application button: large entries with descriptions on the left, a pane with
// a header on the right, and buttons in a footer.
class TRibbonApplicationMenu : public QWidget {
  Q_OBJECT

public:
  explicit TRibbonApplicationMenu(QWidget *AOwner);

  // With ADropDown the entry is split: its arrow opens the menu, in the ribbon's drop-down look,
  // to the right.
  void AddAction(QAction *AAction, const QString &ADescription, QMenu *ADropDown = nullptr);
  void AddFooterAction(QAction *AAction);
  void SetExtraPaneHeader(const QString &AHeader);
  QString ExtraPaneHeader() const;
  // The right pane's width as a multiple of the left pane's.
  void SetExtraPaneWidthRatio(double ARatio);
  double ExtraPaneWidthRatio() const { return FExtraPaneWidthRatio; }
  // The right pane's entries, below its header: one per action, with the description under the
  // caption. Replaces the entries set before; a click runs the action and closes the menu.
  void SetExtraPaneActions(const QList<QAction *> &AActions, const QStringList &ADescriptions);
  QList<QToolButton *> ExtraPaneEntries() const;
  // A press on AOpener closes the menu without reopening it.
  void SetOpener(QWidget *AOpener) { FOpener = AOpener; }
  void Popup(const QPoint &AGlobalPos);

signals:
  // The menu is about to open: the time to fill a pane whose entries change.
  void AboutToShow();

protected:
  void paintEvent(QPaintEvent *AEvent) override;
  void mousePressEvent(QMouseEvent *AEvent) override;

private:
  void UpdatePaneWidths();

  QWidget *FEntriesPane;
  QWidget *FExtraPane;
  QLabel *FExtraPaneHeader;
  QWidget *FFooter;
  double FExtraPaneWidthRatio = 1.0;
  QPointer<QWidget> FOpener;
};

class TRibbon : public QWidget {
  Q_OBJECT

public:
  static constexpr int TopRowHeight = 26;
  static constexpr int GroupsRowHeight = 94;

  explicit TRibbon(QWidget *AOwner);

  TRibbonApplicationMenu *ApplicationMenu() const { return FApplicationMenu; }
  QToolButton *ApplicationButton() const { return FApplicationButton; }
  void AddQuickAccessAction(QAction *AAction);
  void SetTabCaption(const QString &ACaption);
  QString TabCaption() const;
  TRibbonGroup *AddGroup(const QString &ACaption);
  QList<TRibbonGroup *> Groups() const { return FGroups; }
  QToolButton *HelpButton() const { return FHelpButton; }
  // The help button's screen tip: a bold header, the picture beside the description, and the
  // footer under a rule.
  void SetHelpTip(const QString &AHeader, const QPixmap &APicture, const QString &ADescription,
                  const QString &AFooter);

  void SetColors(const TRibbonColors &AColors);
  // The colours in use: the ones set, the rest derived from the palette.
  TRibbonColors Colors() const;
  void SetColorSchemeName(const QString &AName) { FColorSchemeName = AName; }
  QString ColorSchemeName() const { return FColorSchemeName; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

signals:
  void HelpButtonClick();

protected:
  bool event(QEvent *AEvent) override;
  void resizeEvent(QResizeEvent *AEvent) override;
  void paintEvent(QPaintEvent *AEvent) override;

private:
  void LayoutTopRow();
  void LayoutGroups();

  QToolButton *FApplicationButton;
  TRibbonApplicationMenu *FApplicationMenu;
  QList<QToolButton *> FQuickAccessButtons;
  TRibbonTab *FTab;
  QToolButton *FHelpButton;
  QList<TRibbonGroup *> FGroups;
  TRibbonColors FColors;
  QString FColorSchemeName;
};
