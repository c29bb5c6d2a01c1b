#pragma once
// The program's command pictures by number, taken from the breeze icon theme. A picture the
// theme cannot give is drawn instead (a coloured square with a letter), so no command is blank.

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>

class TIconTable {
public:
  static constexpr int Count = 44;
  // Renders at 16 and at 32 pixels, like every size between and beyond.
  static QIcon Icon(int AIndex);
  static QPixmap Pixmap(int AIndex, int ASize);
  // "" for an index out of range.
  static QString ThemeName(int AIndex);
  // The colours the pictures are shown on, the window's first. Breeze draws dark glyphs, so on a
  // dark first backdrop the light glyphs of breeze-dark are used; a picture that still does not
  // stand out from every backdrop is drawn darker or lighter. When the look changes, the icons
  // built so far are forgotten.
  static void SetBackdrops(const QList<QColor> &AColors);
  // The backdrops of the skin applied last: the window, buttons, lists and menus, and the ribbon.
  static void FollowSkin();
};
