#include "controls/uIconTable.h"
#include "controls/uSkins.h"

#include <QApplication>
#include <QImage>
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
  const auto Luminance = [](const QColor &AColor) {
    const auto Linear = [](qreal AChannel) {
      return AChannel <= 0.03928 ? AChannel / 12.92 : std::pow((AChannel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * Linear(AColor.redF()) + 0.7152 * Linear(AColor.greenF()) + 0.0722 * Linear(AColor.blueF());
  };
  const qreal One = Luminance(AOne);
  const qreal Other = Luminance(AOther);
  return (std::max(One, Other) + 0.05) / (std::min(One, Other) + 0.05);
}

// Mean lightness of the pixels that are mostly opaque.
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

class TPaletteWatcher : public QWidget {
public:
  int Notices = 0;

protected:
  void changeEvent(QEvent *AEvent) override {
    if (AEvent->type() == QEvent::PaletteChange) ++Notices;
    QWidget::changeEvent(AEvent);
  }
};

const QStringList CNames = {
    "Black", "Blue", "Caramel", "Coffee", "Darkroom", "DarkSide", "Foggy", "GlassOceans", "iMaginary",
    "Lilian", "LiquidSky", "LondonLiquidSky", "McSkin", "MoneyTwins", "Office2007Black", "Office2007Blue",
    "Office2007Green", "Office2007Pink", "Office2007Silver", "Pumpkin", "Seven", "Sharp", "Silver",
    "Springtime", "Stardust", "Summer2008", "Valentine", "Xmas2008Blue"};

const QStringList CDarkNames = {"Black", "Coffee", "Darkroom", "DarkSide", "Office2007Black", "Pumpkin", "Sharp",
                                "Stardust"};

// The contrast of two roles of one colour group.
qreal RoleContrast(const QPalette &APalette, QPalette::ColorGroup AGroup, QPalette::ColorRole AFore,
                   QPalette::ColorRole ABack) {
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
};

void TTestLook::StartsWithoutSkin() {
  QCOMPARE(TSkins::CurrentSkinName(), QString());
  QCOMPARE(TSkins::DefaultSkinName(), QStringLiteral("Darkroom"));
  QVERIFY(TSkins::CurrentColors() == TSkins::Colors(QStringLiteral("Darkroom")));
}

void TTestLook::SkinNames() {
  QCOMPARE(TSkins::SkinNames(), CNames);
  for (const QString &Name : CNames) QVERIFY2(TSkins::HasSkin(Name), qPrintable(Name));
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
  TPaletteWatcher Watcher;
  QVERIFY(TSkins::ApplySkin(name == QLatin1String("Silver") ? QStringLiteral("Black") : QStringLiteral("Silver")));
  Watcher.Notices = 0;

  QVERIFY(TSkins::ApplySkin(name));
  const QPalette Expected = TSkins::Palette(name);
  QCOMPARE(TSkins::CurrentSkinName(), name);
  QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
  QCOMPARE(QApplication::palette().color(QPalette::Window), Expected.color(QPalette::Window));
  QCOMPARE(QApplication::palette(), Expected);
  QVERIFY(Watcher.Notices > 0);
  QCOMPARE(Watcher.palette().color(QPalette::Window), Expected.color(QPalette::Window));
  QCOMPARE(Expected.color(QPalette::Window).lightness() < 128, dark);
  QCOMPARE(Expected.color(QPalette::Base).lightness() < 128, dark);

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
    QVERIFY(Disabled < ActiveText / 2 && Disabled > 1.4);
  }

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
  QVERIFY(TSkins::ApplySkin(QStringLiteral("Caramel")));
  const QPalette Before = QApplication::palette();

  QVERIFY(!TSkins::ApplySkin(name));
  QCOMPARE(QApplication::palette(), Before);
  QCOMPARE(TSkins::CurrentSkinName(), QStringLiteral("Caramel"));
  QVERIFY(TSkins::CurrentColors() == TSkins::Colors(QStringLiteral("Caramel")));
  QCOMPARE(TSkins::Palette(name), TSkins::Palette(TSkins::DefaultSkinName()));
  QVERIFY(TSkins::Colors(name) == TSkins::Colors(TSkins::DefaultSkinName()));
}

void TTestLook::SkinsAreDistinct() {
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
  QIcon::setThemeName(QString());
  QVERIFY(!TIconTable::Pixmap(5, 16).isNull());
  QCOMPARE(QIcon::themeName(), QStringLiteral("breeze"));
}

void TTestLook::Icons_data() {
  QTest::addColumn<bool>("dark");
  QTest::addColumn<int>("index");
  for (const bool Dark : {false, true})
    for (int Index = 0; Index < TIconTable::Count; ++Index)
      QTest::addRow("%s %d", Dark ? "dark" : "light", Index) << Dark << Index;
}

void TTestLook::Icons() {
  QFETCH(bool, dark);
  QFETCH(int, index);
  TIconTable::SetDarkVariant(dark);
  QCOMPARE(QIcon::themeName(), dark ? QStringLiteral("breeze-dark") : QStringLiteral("breeze"));

  const QString Name = TIconTable::ThemeName(index);
  QVERIFY(!Name.isEmpty());
  QVERIFY2(QIcon::hasThemeIcon(Name), qPrintable(Name));
  const QIcon Icon = TIconTable::Icon(index);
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

void TTestLook::IconOutOfRange_data() {
  QTest::addColumn<int>("index");
  QTest::newRow("minus one") << -1;
  QTest::newRow("count") << TIconTable::Count;
  QTest::newRow("far below") << INT_MIN;
}

void TTestLook::IconOutOfRange() {
  QFETCH(int, index);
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
  TIconTable::SetDarkVariant(false);
  const int Light = GlyphLightness(TIconTable::Pixmap(index, 16));
  TIconTable::SetDarkVariant(true);
  const int Dark = GlyphLightness(TIconTable::Pixmap(index, 16));
  QVERIFY2(Light >= 0 && Dark > Light + 100, qPrintable(QStringLiteral("%1 -> %2").arg(Light).arg(Dark)));
}

QTEST_MAIN(TTestLook)
#include "test_look.moc"
