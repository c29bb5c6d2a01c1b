#include "controls/uIconTable.h"

#include "controls/uColorMath.h"
#include "controls/uSkins.h"

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOption>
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
    {"document-import", 'L'},        // 42 learn word lists from scripts
    {"edit-find-project", 'F'},      // 43 find in files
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

QList<QColor> &Backdrops() {
  static QList<QColor> Colors;
  return Colors;
}

// A theme picture as it reads on the skin's backdrops: drawn by the theme at the size asked for,
// then moved towards black or white where its own colours would not stand out.
class TLegibleIconEngine : public QIconEngine {
public:
  TLegibleIconEngine(const QIcon &ATheme, const QList<QColor> &ABackdrops) : FTheme(ATheme), FBackdrops(ABackdrops) {}

  void paint(QPainter *APainter, const QRect &ARect, QIcon::Mode AMode, QIcon::State AState) override {
    const qreal Ratio = APainter->device() ? APainter->device()->devicePixelRatioF() : 1.0;
    QPixmap Picture = pixmap(ARect.size() * Ratio, AMode, AState);
    Picture.setDevicePixelRatio(Ratio);
    const QSize Shown = Picture.deviceIndependentSize().toSize();
    APainter->drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, Shown, ARect), Picture);
  }

  QPixmap pixmap(const QSize &ASize, QIcon::Mode AMode, QIcon::State AState) override {
    const quint64 Key = quint64(quint16(ASize.width())) << 32 | quint64(quint16(ASize.height())) << 16 |
                        quint64(AMode) << 8 | quint64(AState);
    auto Found = FPictures.constFind(Key);
    if (Found == FPictures.constEnd()) Found = FPictures.insert(Key, Rendered(ASize, AMode, AState));
    return *Found;
  }

  QSize actualSize(const QSize &ASize, QIcon::Mode AMode, QIcon::State AState) override {
    return FTheme.actualSize(ASize, AMode, AState);
  }
  QList<QSize> availableSizes(QIcon::Mode AMode, QIcon::State AState) override {
    return FTheme.availableSizes(AMode, AState);
  }
  QString iconName() override { return FTheme.name(); }
  bool isNull() override { return FTheme.isNull(); }
  QIconEngine *clone() const override { return new TLegibleIconEngine(FTheme, FBackdrops); }

private:
  QPixmap Rendered(const QSize &ASize, QIcon::Mode AMode, QIcon::State AState) const {
    const QPixmap Normal = FTheme.pixmap(ASize, QIcon::Normal, AState);
    const QPixmap Legible = QPixmap::fromImage(ColorMath::LegiblePicture(Normal.toImage(), FBackdrops));
    if (AMode == QIcon::Normal) return Legible;
    // Disabled, active and selected forms are derived from the legible one, as the style would.
    QStyleOption Option;
    Option.palette = QApplication::palette();
    return QApplication::style()->generatedIconPixmap(AMode, Legible, &Option);
  }

  QIcon FTheme;
  QList<QColor> FBackdrops;
  QHash<quint64, QPixmap> FPictures;  // by size, mode and state
};

// AIndex in range. Null when the theme lacks the name or cannot render it (no SVG support, say).
QIcon ThemedIcon(int AIndex) {
  // Asked without drawing it: the picture is drawn once, at the size it is shown.
  const QString Name = QLatin1String(CIcons[AIndex].ThemeName);
  if (!QIcon::hasThemeIcon(Name)) return {};
  return QIcon(new TLegibleIconEngine(QIcon::fromTheme(Name), Backdrops()));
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

void TIconTable::SetBackdrops(const QList<QColor> &AColors) {
  EnsureTheme();
  const bool Dark = !AColors.isEmpty() && AColors.first().lightness() < 128;
  const QString Theme = QLatin1String(Dark ? CDarkTheme : CLightTheme);
  // Every picture is built once a look: a skin with the same backdrops keeps them.
  if (QIcon::themeName() == Theme && Backdrops() == AColors) return;
  QIcon::setThemeName(Theme);
  Backdrops() = AColors;
  Cache().clear();
}

void TIconTable::FollowSkin() {
  const QPalette Palette = QApplication::palette();
  SetBackdrops({Palette.color(QPalette::Window), Palette.color(QPalette::Button), Palette.color(QPalette::Base),
                TSkins::CurrentColors().RibbonBody});
}
