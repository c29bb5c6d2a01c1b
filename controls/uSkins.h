#pragma once
// The program's skins: each name stands for a whole look, a Fusion palette plus the few extra
// colours the ribbon, the status bar and the side panels paint with.
//
// ApplySkin changes the application palette, so every widget gets QEvent::ApplicationPaletteChange
// and, unless it has a palette of its own, QEvent::PaletteChange, all before ApplySkin returns. A
// custom-painted widget repaints on those events and reads CurrentColors() again.

#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>

struct TSkinColors {
  QColor RibbonTop;              // the row of the application button and the tab caption
  QColor RibbonBody;             // the groups row
  QColor RibbonBorder;
  QColor GroupCaption;
  QColor ApplicationButton;
  QColor ApplicationButtonText;
  QColor HotItem;                // a button under the mouse
  QColor PressedItem;
  QColor TabActive;              // the selected tab caption
  QColor TabText;
  QColor StatusBar;
  QColor StatusBarText;
  QColor PanelCaption;           // the titles of the side panels' group boxes

  bool operator==(const TSkinColors &) const = default;
};

class TSkins {
public:
  static const QStringList &SkinNames();
  // Exact and case-sensitive, as the names are stored in the settings.
  static bool HasSkin(const QString &AName);
  static QString DefaultSkinName();
  // For an unknown name: the default skin's.
  static QPalette Palette(const QString &AName);
  static TSkinColors Colors(const QString &AName);
  // Sets the Fusion style on the first call and the skin's palette on every call. An unknown
  // name changes nothing and gives false.
  static bool ApplySkin(const QString &AName);
  // "" before any skin was applied.
  static QString CurrentSkinName();
  // The default skin's before any skin was applied.
  static TSkinColors CurrentColors();
};
