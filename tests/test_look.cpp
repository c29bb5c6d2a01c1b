/*
 * Checks the skins and the icon table. Every named skin must apply as a Fusion palette that
 * existing widgets are told of, be dark or light as listed, meet contrast floors between its text
 * and background roles and its ribbon colours, and differ from every other skin. The icon tests
 * choose breeze or breeze-dark from the backdrop given to TIconTable, cover every index and some
 * out of range, and require each picture to stand out on four backdrops of every skin. Contrast
 * and Reads judge legibility with the WCAG ratio computed here, and Glyph draws the pictures that
 * ColorMath::LegiblePicture must repair or leave alone. StartsWithoutSkin comes first in the slot
 * list because later tests apply skins to the whole application.
 */
#include "controls/uColorMath.h"
#include "controls/uIconTable.h"
#include "controls/uSkins.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

// The WCAG contrast ratio, computed here independently of the skin code.
qreal Contrast(const QColor &AOne, const QColor &AOther) {
  // Relative luminance, where green weighs most: 0.7152, against 0.2126 for red and 0.0722 for
  // blue.
  const auto Luminance = [](const QColor &AColor) {
    const auto Linear = [](qreal AChannel) {
      // Turns an sRGB channel from 0 to 1 into linear light; values at or below 0.03928 are scaled
      // linearly.
      return AChannel <= 0.03928 ? AChannel / 12.92 : std::pow((AChannel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * Linear(AColor.redF()) + 0.7152 * Linear(AColor.greenF()) + 0.0722 * Linear(AColor.blueF());
  };
  const qreal One = Luminance(AOne);
  const qreal Other = Luminance(AOther);
  // The ratio runs from 1 to 21. Black on white gives (1 + 0.05) / (0 + 0.05) = 21, and equal
  // colours give 1.
  return (std::max(One, Other) + 0.05) / (std::min(One, Other) + 0.05);
}

// Mean lightness of the pixels that are mostly opaque.
// Whether at least half the mostly opaque pixels reach ARatio against ABackground: the glyph's
// body stands out, whatever its soft edges and small details do.
bool Reads(const QImage &APicture, const QColor &ABackground, qreal ARatio = 3.0) {
  // Converted so that pixelColor yields straight alpha for every source format.
  const QImage Image = APicture.convertToFormat(QImage::Format_ARGB32);
  int Visible = 0;
  int Standing = 0;
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X) {
      const QColor Pixel = Image.pixelColor(X, Y);
      // Soft edges below half opacity are not judged.
      if (Pixel.alpha() < 128) continue;
      ++Visible;
      // The pixel's colour is judged with its alpha dropped.
      if (Contrast(QColor(Pixel.rgb()), ABackground) >= ARatio) ++Standing;
    }
  // A fully transparent picture never reads. With 100 visible pixels, 50 reaching the ratio is
  // enough, since 100 >= 100.
  return Visible > 0 && Standing * 2 >= Visible;
}

// A round glyph of AColor, anti-aliased, on a transparent square.
QImage Glyph(const QColor &AColor) {
  // A 16x16 picture with a circle of diameter 12 inset by 2, so the centre (8, 8) is fully opaque
  // and the corners stay clear.
  QImage Result(16, 16, QImage::Format_ARGB32);
  Result.fill(Qt::transparent);
  QPainter Painter(&Result);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(AColor);
  Painter.drawEllipse(QRectF(2, 2, 12, 12));
  return Result;
}

// Mean HSL lightness, from 0 to 255, of the pixels with alpha of at least 128; -1 when there are
// none, so ">= 0" checks that something is visible.
int GlyphLightness(const QPixmap &APixmap) {
  const QImage Image = APixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  qint64 Sum = 0;
  int Count = 0;
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X) {
      const QColor Pixel = Image.pixelColor(X, Y);
      if (Pixel.alpha() < 128) continue;
      Sum += Pixel.lightness();
      ++Count;
    }
  return Count ? int(Sum / Count) : -1;
}

// Counts the PaletteChange events that reach an existing widget, to show that applying a skin
// notifies widgets already shown.
class TPaletteWatcher : public QWidget {
public:
  int Notices = 0;

protected:
  void changeEvent(QEvent *AEvent) override {
    if (AEvent->type() == QEvent::PaletteChange) ++Notices;
    // Passes the event on so the default handling still runs.
    QWidget::changeEvent(AEvent);
  }
};

// SkinNames must return exactly these names, in this order.
const QStringList CNames = {
    "Black", "Blue", "Caramel", "Coffee", "Darkroom", "DarkSide", "Foggy", "GlassOceans", "iMaginary",
    "Lilian", "LiquidSky", "LondonLiquidSky", "McSkin", "MoneyTwins", "Office2007Black", "Office2007Blue",
    "Office2007Green", "Office2007Pink", "Office2007Silver", "Pumpkin", "Seven", "Sharp", "Silver",
    "Springtime", "Stardust", "Summer2008", "Valentine", "Xmas2008Blue"};

// These skins must have Window, Base and ribbon lightness below 128; all the others must be at or
// above it.
const QStringList CDarkNames = {"Black", "Coffee", "Darkroom", "DarkSide", "Office2007Black", "Pumpkin", "Sharp",
                                "Stardust"};

// The contrast of two roles of one colour group.
qreal RoleContrast(const QPalette &APalette, QPalette::ColorGroup AGroup, QPalette::ColorRole AFore,
                   QPalette::ColorRole ABack) {
  // The fore and back roles are taken from the same colour group.
  return Contrast(APalette.color(AGroup, AFore), APalette.color(AGroup, ABack));
}

}  // namespace

class TTestLook : public QObject {
  Q_OBJECT

private slots:
  void StartsWithoutSkin();
  void SkinNames();
  void ApplySkin_data();
  void ApplySkin();
  void UnknownSkinChangesNothing_data();
  void UnknownSkinChangesNothing();
  void SkinsAreDistinct();

  void IconsBreezeWhenNoThemeIsSet();
  void Icons_data();
  void Icons();
  void IconOutOfRange_data();
  void IconOutOfRange();
  void IconNamesDistinct();
  void DarkVariantLightensGlyphs_data();
  void DarkVariantLightensGlyphs();
  void PicturesReadOnEverySkin_data();
  void PicturesReadOnEverySkin();
  void LegiblePicture_data();
  void LegiblePicture();
  void LegiblePictureKeepsWhatReads();
};

void TTestLook::StartsWithoutSkin() {
  // No skin has been applied yet, yet the current colours are already those of the default skin.
  QCOMPARE(TSkins::CurrentSkinName(), QString());
  QCOMPARE(TSkins::DefaultSkinName(), QStringLiteral("Darkroom"));
  QVERIFY(TSkins::CurrentColors() == TSkins::Colors(QStringLiteral("Darkroom")));
}

void TTestLook::SkinNames() {
  QCOMPARE(TSkins::SkinNames(), CNames);
  for (const QString &Name : CNames) QVERIFY2(TSkins::HasSkin(Name), qPrintable(Name));
  // Names match exactly: a different case, a trailing space, an empty name and a prefix are all
  // refused.
  for (const char *Name : {"darkroom", "DARKROOM", "Darkroom ", "", "Office2007"})
    QVERIFY2(!TSkins::HasSkin(QLatin1String(Name)), Name);
}

void TTestLook::ApplySkin_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("dark");
  for (const QString &Name : CNames) QTest::newRow(qPrintable(Name)) << Name << CDarkNames.contains(Name);
}

void TTestLook::ApplySkin() {
  QFETCH(QString, name);
  QFETCH(bool, dark);
  // Created before the skin changes, so the notices it counts come from a widget that already
  // exists.
  TPaletteWatcher Watcher;
  // First applies a different skin (Black when testing Silver, Silver otherwise), so that applying
  // the row's skin is a real change that sends events.
  QVERIFY(TSkins::ApplySkin(name == QLatin1String("Silver") ? QStringLiteral("Black") : QStringLiteral("Silver")));
  Watcher.Notices = 0;

  QVERIFY(TSkins::ApplySkin(name));
  const QPalette Expected = TSkins::Palette(name);
  QCOMPARE(TSkins::CurrentSkinName(), name);
  QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
  QCOMPARE(QApplication::palette().color(QPalette::Window), Expected.color(QPalette::Window));
  // The whole palette must match, not only the window colour.
  QCOMPARE(QApplication::palette(), Expected);
  QVERIFY(Watcher.Notices > 0);
  QCOMPARE(Watcher.palette().color(QPalette::Window), Expected.color(QPalette::Window));
  QCOMPARE(Expected.color(QPalette::Window).lightness() < 128, dark);
  QCOMPARE(Expected.color(QPalette::Base).lightness() < 128, dark);

  // The floors are 4.5 for text on its background and 3 for highlighted text, in both the active
  // and inactive groups.
  for (const QPalette::ColorGroup Group : {QPalette::Active, QPalette::Inactive}) {
    QVERIFY(RoleContrast(Expected, Group, QPalette::WindowText, QPalette::Window) >= 4.5);
    QVERIFY(RoleContrast(Expected, Group, QPalette::Text, QPalette::Base) >= 4.5);
    QVERIFY(RoleContrast(Expected, Group, QPalette::ButtonText, QPalette::Button) >= 4.5);
    QVERIFY(RoleContrast(Expected, Group, QPalette::ToolTipText, QPalette::ToolTipBase) >= 4.5);
    QVERIFY(RoleContrast(Expected, Group, QPalette::HighlightedText, QPalette::Highlight) >= 3);
    QVERIFY(RoleContrast(Expected, Group, QPalette::Link, QPalette::Base) >= 4.5);
  }
  // Disabled text stays readable but visibly fainter.
  const qreal ActiveText = RoleContrast(Expected, QPalette::Active, QPalette::Text, QPalette::Base);
  using TRoles = std::pair<QPalette::ColorRole, QPalette::ColorRole>;
  for (const auto &[Fore, Back] : {TRoles{QPalette::Text, QPalette::Base},
                                   TRoles{QPalette::WindowText, QPalette::Window},
                                   TRoles{QPalette::ButtonText, QPalette::Button}}) {
    const qreal Disabled = RoleContrast(Expected, QPalette::Disabled, Fore, Back);
    // With an active text ratio of 12, disabled text must fall below 6 but stay above 1.4.
    QVERIFY(Disabled < ActiveText / 2 && Disabled > 1.4);
  }

  // The ribbon and status colours must follow the applied skin.
  const TSkinColors Colors = TSkins::CurrentColors();
  QVERIFY(Colors == TSkins::Colors(name));
  QCOMPARE(Colors.RibbonBody.lightness() < 128, dark);
  QVERIFY(Contrast(Expected.color(QPalette::WindowText), Colors.RibbonBody) >= 4.5);
  QVERIFY(Contrast(Expected.color(QPalette::WindowText), Colors.HotItem) >= 4.5);
  QVERIFY(Contrast(Expected.color(QPalette::WindowText), Colors.PressedItem) >= 3);
  QVERIFY(Contrast(Colors.GroupCaption, Colors.RibbonBody) >= 4.5);
  QVERIFY(Contrast(Colors.TabText, Colors.TabActive) >= 4.5);
  QVERIFY(Contrast(Colors.ApplicationButtonText, Colors.ApplicationButton) >= 3);
  QVERIFY(Contrast(Colors.StatusBarText, Colors.StatusBar) >= 4.5);
  QVERIFY(Contrast(Colors.PanelCaption, Expected.color(QPalette::Window)) >= 4.5);
  QVERIFY(Colors.RibbonTop != Colors.RibbonBody && Colors.RibbonBorder != Colors.RibbonBody);
}

void TTestLook::UnknownSkinChangesNothing_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("unknown") << "NoSuchSkin";
  QTest::newRow("empty") << "";
  QTest::newRow("wrong case") << "darkroom";
}

void TTestLook::UnknownSkinChangesNothing() {
  QFETCH(QString, name);
  // Caramel is applied first, so any change made by a refused name would show.
  QVERIFY(TSkins::ApplySkin(QStringLiteral("Caramel")));
  const QPalette Before = QApplication::palette();

  QVERIFY(!TSkins::ApplySkin(name));
  QCOMPARE(QApplication::palette(), Before);
  QCOMPARE(TSkins::CurrentSkinName(), QStringLiteral("Caramel"));
  QVERIFY(TSkins::CurrentColors() == TSkins::Colors(QStringLiteral("Caramel")));
  // Palette and Colors fall back to the default skin for a name they do not know.
  QCOMPARE(TSkins::Palette(name), TSkins::Palette(TSkins::DefaultSkinName()));
  QVERIFY(TSkins::Colors(name) == TSkins::Colors(TSkins::DefaultSkinName()));
}

void TTestLook::SkinsAreDistinct() {
  // 28 names give 28 * 27 / 2 = 378 pairs, each checked on palette, highlight and ribbon colours.
  for (int I = 0; I < CNames.size(); ++I)
    for (int J = I + 1; J < CNames.size(); ++J) {
      const QByteArray Pair = (CNames[I] + " / " + CNames[J]).toUtf8();
      const QPalette One = TSkins::Palette(CNames[I]);
      const QPalette Other = TSkins::Palette(CNames[J]);
      QVERIFY2(One != Other, Pair);
      QVERIFY2(One.color(QPalette::Highlight) != Other.color(QPalette::Highlight), Pair);
      QVERIFY2(!(TSkins::Colors(CNames[I]) == TSkins::Colors(CNames[J])), Pair);
    }
}

void TTestLook::IconsBreezeWhenNoThemeIsSet() {
  // With no theme set, asking for a pixmap selects breeze.
  QIcon::setThemeName(QString());
  QVERIFY(!TIconTable::Pixmap(5, 16).isNull());
  QCOMPARE(QIcon::themeName(), QStringLiteral("breeze"));
}

void TTestLook::Icons_data() {
  QTest::addColumn<bool>("dark");
  QTest::addColumn<int>("index");
  // Runs every index once on a light backdrop and once on a dark one.
  for (const bool Dark : {false, true})
    for (int Index = 0; Index < TIconTable::Count; ++Index)
      QTest::addRow("%s %d", Dark ? "dark" : "light", Index) << Dark << Index;
}

void TTestLook::Icons() {
  QFETCH(bool, dark);
  QFETCH(int, index);
  // A black backdrop selects breeze-dark and a white one selects breeze.
  TIconTable::SetBackdrops({dark ? QColor(Qt::black) : QColor(Qt::white)});
  QCOMPARE(QIcon::themeName(), dark ? QStringLiteral("breeze-dark") : QStringLiteral("breeze"));

  const QString Name = TIconTable::ThemeName(index);
  QVERIFY(!Name.isEmpty());
  QVERIFY2(QIcon::hasThemeIcon(Name), qPrintable(Name));
  const QIcon Icon = TIconTable::Icon(index);
  // Sizes are checked as device-independent, so a high pixel ratio still gives 16 and 32.
  for (const int Size : {16, 32}) {
    const QPixmap FromIcon = Icon.pixmap(Size);
    QVERIFY(!FromIcon.isNull());
    QCOMPARE(FromIcon.deviceIndependentSize(), QSizeF(Size, Size));
    const QPixmap Direct = TIconTable::Pixmap(index, Size);
    QVERIFY(!Direct.isNull());
    QCOMPARE(Direct.deviceIndependentSize(), QSizeF(Size, Size));
    QVERIFY(GlyphLightness(Direct) >= 0);
  }
}

// Both just outside the range, at -1 and at Count, and far outside it.
void TTestLook::IconOutOfRange_data() {
  QTest::addColumn<int>("index");
  QTest::newRow("minus one") << -1;
  QTest::newRow("count") << TIconTable::Count;
  QTest::newRow("far below") << INT_MIN;
}

void TTestLook::IconOutOfRange() {
  QFETCH(int, index);
  // An index out of range has no theme name, yet every size still yields a visible picture.
  QCOMPARE(TIconTable::ThemeName(index), QString());
  for (const int Size : {16, 24, 32}) {
    const QPixmap Direct = TIconTable::Pixmap(index, Size);
    QCOMPARE(Direct.deviceIndependentSize(), QSizeF(Size, Size));
    QVERIFY(GlyphLightness(Direct) >= 0);
  }
  for (const int Size : {16, 32}) QVERIFY(GlyphLightness(TIconTable::Icon(index).pixmap(Size)) >= 0);
}

void TTestLook::IconNamesDistinct() {
  QStringList Names;
  for (int Index = 0; Index < TIconTable::Count; ++Index) Names.append(TIconTable::ThemeName(Index));
  // Count distinct names remain only if no two indices share a theme icon.
  Names.removeDuplicates();
  QCOMPARE(Names.size(), TIconTable::Count);
}

void TTestLook::DarkVariantLightensGlyphs_data() {
  QTest::addColumn<int>("index");
  QTest::newRow("undo") << 7;
  QTest::newRow("find") << 17;
  QTest::newRow("indent") << 22;
  QTest::newRow("settings") << 25;
}

void TTestLook::DarkVariantLightensGlyphs() {
  QFETCH(int, index);
  TIconTable::SetBackdrops({QColor(Qt::white)});
  const int Light = GlyphLightness(TIconTable::Pixmap(index, 16));
  TIconTable::SetBackdrops({QColor(Qt::black)});
  const int Dark = GlyphLightness(TIconTable::Pixmap(index, 16));
  // A mean lightness of 40 on white must become more than 140 on black.
  QVERIFY2(Light >= 0 && Dark > Light + 100, qPrintable(QStringLiteral("%1 -> %2").arg(Light).arg(Dark)));
}

void TTestLook::PicturesReadOnEverySkin_data() {
  QTest::addColumn<QString>("skin");
  for (const QString &Name : CNames) QTest::newRow(qPrintable(Name)) << Name;
}

// Every picture is shown on the window, on buttons and tabs, in lists and menus, and on the ribbon.
void TTestLook::PicturesReadOnEverySkin() {
  QFETCH(QString, skin);
  QVERIFY(TSkins::ApplySkin(skin));
  // Called after ApplySkin so the icon table takes its backdrops from the new palette.
  TIconTable::FollowSkin();
  const QPalette Palette = QApplication::palette();
  // The window, button, list and ribbon backgrounds.
  const QList<QColor> Backdrops = {Palette.color(QPalette::Window), Palette.color(QPalette::Button),
                                   Palette.color(QPalette::Base), TSkins::CurrentColors().RibbonBody};
  QStringList Faint;
  for (int Index = 0; Index < TIconTable::Count; ++Index)
    for (const int Size : {16, 32}) {
      const QImage Picture = TIconTable::Icon(Index).pixmap(Size).toImage();
      for (const QColor &Backdrop : Backdrops)
        if (!Reads(Picture, Backdrop)) Faint.append(QStringLiteral("%1 at %2 on %3").arg(TIconTable::ThemeName(Index)).arg(Size).arg(Backdrop.name()));
    }
  QVERIFY2(Faint.isEmpty(), qPrintable(Faint.join(QStringLiteral(", "))));
}

void TTestLook::LegiblePicture_data() {
  QTest::addColumn<QColor>("glyph");
  QTest::addColumn<QColor>("backdrop");
  // Each row starts below the ratio of 3, which the first check confirms; the last row has a
  // contrast of exactly 1.
  QTest::newRow("grey on dark grey") << QColor(0x70, 0x70, 0x70) << QColor(0x32, 0x32, 0x36);
  QTest::newRow("grey on light grey") << QColor(0xA0, 0xA0, 0xA0) << QColor(0xE4, 0xE4, 0xE4);
  QTest::newRow("red on brown") << QColor(0xDA, 0x44, 0x53) << QColor(0x3F, 0x31, 0x28);
  QTest::newRow("purple on pale blue") << QColor(0xC0, 0x90, 0xD8) << QColor(0xD9, 0xE5, 0xF3);
  QTest::newRow("same as the backdrop") << QColor(0x80, 0x80, 0x80) << QColor(0x80, 0x80, 0x80);
}

void TTestLook::LegiblePicture() {
  QFETCH(QColor, glyph);
  QFETCH(QColor, backdrop);
  const QImage Source = Glyph(glyph);
  QVERIFY(!Reads(Source, backdrop));
  const QImage Result = ColorMath::LegiblePicture(Source, {backdrop});
  QVERIFY(Reads(Result, backdrop));
  QCOMPARE(Result.size(), Source.size());
  // The shape stays: the same alpha everywhere; a coloured glyph keeps its hue.
  for (int Y = 0; Y < Source.height(); ++Y)
    for (int X = 0; X < Source.width(); ++X) QCOMPARE(Result.pixelColor(X, Y).alpha(), Source.pixelColor(X, Y).alpha());
  const QColor Centre = Result.pixelColor(8, 8);
  // Hue may move by at most 6 degrees; greys are skipped, since they have no hue.
  if (glyph.hsvSaturation() > 0 && Centre.hsvSaturation() > 0) QVERIFY(std::abs(Centre.hsvHue() - glyph.hsvHue()) <= 6);
}

void TTestLook::LegiblePictureKeepsWhatReads() {
  const QImage Dark = Glyph(QColor(0x20, 0x20, 0x20));
  // A dark glyph already reads on both light backdrops and comes back unchanged.
  QCOMPARE(ColorMath::LegiblePicture(Dark, {QColor(Qt::white), QColor(0xE4, 0xE4, 0xE4)}), Dark);
  QImage Empty(16, 16, QImage::Format_ARGB32);
  Empty.fill(Qt::transparent);
  // A fully transparent picture and an empty list of backdrops both leave the picture as it was.
  QCOMPARE(ColorMath::LegiblePicture(Empty, {QColor(Qt::gray)}), Empty);
  QCOMPARE(ColorMath::LegiblePicture(Dark, {}), Dark);
}

QTEST_MAIN(TTestLook)
#include "test_look.moc"
