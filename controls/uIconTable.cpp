#include "controls/uIconTable.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QStandardPaths>
#include <algorithm>
#include <array>

namespace {

struct TIconEntry {
  const char *ThemeName;
  char Letter;  // on the drawn replacement
};

constexpr std::array<TIconEntry, TIconTable::Count> CIcons = {{
    {"document-new", 'N'},           // 0 new file
    {"text-x-script", 'S'},          // 1 new script, and the tab of a script
    {"text-x-c++hdr", 'I'},          // 2 new include, and the tab of an include
    {"text-x-makefile", 'C'},        // 3 new config, and the tab of a config
    {"document-open", 'O'},          // 4
    {"document-save", 'S'},          // 5
    {"document-save-as", 'A'},       // 6
    {"edit-undo", 'U'},              // 7
    {"edit-redo", 'R'},              // 8
    {"edit-select-all", 'A'},        // 9
    {"edit-cut", 'X'},               // 10
    {"edit-copy", 'C'},              // 11
    {"edit-delete", 'D'},            // 12
    {"edit-paste", 'P'},             // 13
    {"edit-paste-in-place", 'P'},    // 14 paste at the cursor
    {"go-top", 'B'},                 // 15 paste at the beginning
    {"go-bottom", 'E'},              // 16 paste at the end
    {"edit-find", 'F'},              // 17
    {"edit-select-text", 'F'},       // 18 find the selection
    {"go-up-search", 'P'},           // 19 find previous
    {"go-down-search", 'N'},         // 20 find next
    {"edit-find-replace", 'R'},      // 21
    {"format-indent-more", 'I'},     // 22
    {"format-indent-less", 'I'},     // 23
    {"format-text-code", 'R'},       // 24 reindent
    {"configure", 'S'},              // 25 settings
    {"application-exit", 'X'},       // 26
    {"format-text-uppercase", 'U'},  // 27
    {"format-text-lowercase", 'L'},  // 28
    {"format-text-capitalize", 'C'}, // 29
    {"document-edit", 'M'},          // 30 the modified mark
    {"expand-all", 'E'},             // 31
    {"collapse-all", 'C'},           // 32
    {"folder-root", 'R'},            // 33 make root
    {"go-home", 'H'},                // 34 restore root
    {"color-management", 'P'},       // 35 colour palette
    {"text-x-hex", '#'},             // 36 number converter
    {"go-jump", 'G'},                // 37 go to line
    {"bookmark-new", 'B'},           // 38
    {"edit-comment", '/'},           // 39 comment lines
    {"delete-comment", '/'},         // 40 remove comments
    {"help-contents", '?'},          // 41
}};

const char *const CLightTheme = "breeze";
const char *const CDarkTheme = "breeze-dark";

bool InRange(int AIndex) { return AIndex >= 0 && AIndex < TIconTable::Count; }

void EnsureTheme() {
  // Without a platform theme (offscreen, say) Qt looks for icon themes in its resources only.
  static bool SearchPathsSet = false;
  if (!SearchPathsSet) {
    QStringList Paths = QIcon::themeSearchPaths();
    const QStringList Found = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                        QStandardPaths::LocateDirectory);
    for (const QString &Dir : Found)
      if (!Paths.contains(Dir)) Paths.append(Dir);
    QIcon::setThemeSearchPaths(Paths);
    SearchPathsSet = true;
  }
  if (QIcon::themeName().isEmpty()) QIcon::setThemeName(QLatin1String(CLightTheme));
}

QPixmap DrawnPixmap(int AIndex, int ASize) {
  if (ASize <= 0) return {};
  QPixmap Result(ASize, ASize);
  Result.fill(Qt::transparent);
  // Neighbouring numbers get hues far apart, so replacements side by side stay distinguishable.
  const QColor Fill = InRange(AIndex) ? QColor::fromHsv(AIndex * 67 % 360, 150, 190) : QColor(Qt::gray);
  QPainter Painter(&Result);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setPen(Fill.darker(140));
  Painter.setBrush(Fill);
  const QRectF Square(0.5, 0.5, ASize - 1.0, ASize - 1.0);
  Painter.drawRoundedRect(Square, ASize / 5.0, ASize / 5.0);
  QFont Font = Painter.font();
  Font.setBold(true);
  Font.setPixelSize(std::max(1, ASize * 5 / 8));
  Painter.setFont(Font);
  Painter.setPen(Qt::white);
  Painter.drawText(Square, Qt::AlignCenter, QString(QLatin1Char(InRange(AIndex) ? CIcons[AIndex].Letter : '?')));
  return Result;
}

QIcon DrawnIcon(int AIndex) {
  QIcon Result;
  Result.addPixmap(DrawnPixmap(AIndex, 16));
  Result.addPixmap(DrawnPixmap(AIndex, 32));
  return Result;
}

// AIndex in range. Null when the theme lacks the name or cannot render it (no SVG support, say).
QIcon ThemedIcon(int AIndex) {
  // Asked without drawing it: the picture is drawn once, at the size it is shown.
  const QString Name = QLatin1String(CIcons[AIndex].ThemeName);
  return QIcon::hasThemeIcon(Name) ? QIcon::fromTheme(Name) : QIcon();
}

struct TBuiltIcon {
  QIcon Icon;
  bool Drawn = false;
};

QHash<int, TBuiltIcon> &Cache() {
  static QHash<int, TBuiltIcon> Icons;
  return Icons;
}

// Built once per index and theme; AIndex must be in range.
TBuiltIcon Built(int AIndex) {
  auto Found = Cache().constFind(AIndex);
  if (Found == Cache().constEnd()) {
    const QIcon Themed = ThemedIcon(AIndex);
    Found = Cache().insert(AIndex, Themed.isNull() ? TBuiltIcon{DrawnIcon(AIndex), true} : TBuiltIcon{Themed, false});
  }
  return *Found;
}

}  // namespace

QIcon TIconTable::Icon(int AIndex) {
  EnsureTheme();
  return InRange(AIndex) ? Built(AIndex).Icon : DrawnIcon(AIndex);
}

QPixmap TIconTable::Pixmap(int AIndex, int ASize) {
  EnsureTheme();
  // A drawn icon holds 16 and 32 only; other sizes are drawn afresh rather than scaled.
  if (InRange(AIndex)) {
    const TBuiltIcon Icon = Built(AIndex);
    if (!Icon.Drawn) return Icon.Icon.pixmap(ASize);
  }
  return DrawnPixmap(AIndex, ASize);
}

QString TIconTable::ThemeName(int AIndex) {
  return InRange(AIndex) ? QLatin1String(CIcons[AIndex].ThemeName) : QString();
}

void TIconTable::SetDarkVariant(bool ADark) {
  EnsureTheme();
  const QString Theme = QLatin1String(ADark ? CDarkTheme : CLightTheme);
  // Every picture is built once a theme: a skin of the same darkness keeps them.
  if (QIcon::themeName() == Theme) return;
  QIcon::setThemeName(Theme);
  Cache().clear();
}
