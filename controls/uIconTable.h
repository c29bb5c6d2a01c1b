#pragma once
// The program's command pictures by number, taken from the breeze icon theme. A picture the
// theme cannot give is drawn instead (a coloured square with a letter), so no command is blank.

#include <QIcon>
#include <QPixmap>
#include <QString>

class TIconTable {
public:
  static constexpr int Count = 42;
  // Renders at 16 and at 32 pixels, like every size between and beyond.
  static QIcon Icon(int AIndex);
  static QPixmap Pixmap(int AIndex, int ASize);
  // "" for an index out of range.
  static QString ThemeName(int AIndex);
  // Breeze draws dark glyphs; on a dark skin the light glyphs of breeze-dark must be used. Switches
  // the application's icon theme and, when that changes it, forgets the icons built so far.
  static void SetDarkVariant(bool ADark);
};
