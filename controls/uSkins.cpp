/*
 * Turns a fixed table of named skins, each a handful of base colours, into a full Qt palette and a
 * set of ribbon colours, and applies a skin to the whole application. Every lookup goes through
 * Find, which compares names exactly. FindOrDefault falls back to the default skin's record, so
 * Palette and Colors always return something, while ApplySkin refuses an unknown name.
 * BuildPalette and BuildColors derive every shade from the record with Mix, Legible and Contrast,
 * and pick their formulas by whether the window colour is dark. The applied skin's name lives in
 * one static that CurrentSkinName and CurrentColors read.
 */
#include "controls/uSkins.h"

#include "controls/uColorMath.h"

#include <QApplication>
#include <array>

namespace {

using ColorMath::Contrast;
using ColorMath::Legible;
using ColorMath::Mix;

// The few colours a skin is chosen by; everything else is derived from them, so every skin gets
// the same care in contrast and shading.
struct TSkinRecord {
  const char *Name;
  QRgb Window;
  QRgb Text;    // on Window and Base alike
  QRgb Base;    // editors and lists
  QRgb Accent;  // selection, application button, hot items
  QRgb Ribbon;  // the ribbon's groups row
};

// Names must be unique and are matched letter case and all, and SkinNames lists them in this
// order.
constexpr std::array<TSkinRecord, 28> CSkins = {{
    {"Black", 0x262626, 0xEDEDED, 0x161616, 0x6C9BD2, 0x1C1C1C},
    {"Blue", 0xD9E5F3, 0x14284A, 0xFFFFFF, 0x2C6DC4, 0xC4D9F1},
    {"Caramel", 0xF0E4D0, 0x3D2B16, 0xFFFBF4, 0xB06A28, 0xE3CDA8},
    {"Coffee", 0x3F3128, 0xF0E4D6, 0x2C221B, 0xC98F50, 0x4A3A2F},
    {"Darkroom", 0x323236, 0xE4E4E6, 0x242427, 0x3E8EDE, 0x2A2A2E},
    {"DarkSide", 0x2A2C33, 0xE6E7EB, 0x1D1F24, 0xC8403C, 0x222429},
    {"Foggy", 0xE3E5E8, 0x2C3238, 0xF6F7F8, 0x70869E, 0xD5D9DE},
    {"GlassOceans", 0xD4EAF0, 0x0E3240, 0xF4FBFD, 0x13869F, 0xBCDFE8},
    {"iMaginary", 0xECEBF3, 0x26223A, 0xFFFFFF, 0x7257C2, 0xDDDAEC},
    {"Lilian", 0xEFE3EF, 0x3A2442, 0xFFF8FF, 0x9B53AE, 0xE4D0E7},
    {"LiquidSky", 0xDCEEFA, 0x0F2F48, 0xFFFFFF, 0x2394DB, 0xC6E3F7},
    {"LondonLiquidSky", 0xE0E5EA, 0x1E2933, 0xFBFCFD, 0x3F6E96, 0xCCD5DE},
    {"McSkin", 0xE8E8E8, 0x1A1A1A, 0xFFFFFF, 0x3574D4, 0xDADADA},
    {"MoneyTwins", 0xDCE9DF, 0x163322, 0xF8FCF9, 0x2C8555, 0xC9DECF},
    {"Office2007Black", 0x3B3F45, 0xEEEEEE, 0x2B2E33, 0xE8A23A, 0x30343A},
    {"Office2007Blue", 0xD6E5F5, 0x15428B, 0xFFFFFF, 0x3B7BC8, 0xBFDBFF},
    {"Office2007Green", 0xDCEBD6, 0x1F4A22, 0xFFFFFF, 0x4A9A3D, 0xC9E2C0},
    {"Office2007Pink", 0xF5DFEA, 0x5A1E3B, 0xFFFFFF, 0xCF538C, 0xF0CADC},
    {"Office2007Silver", 0xE6E9EE, 0x383E47, 0xFFFFFF, 0x6A7C96, 0xDCE0E6},
    {"Pumpkin", 0x24201D, 0xF4E7D8, 0x191614, 0xF07C1A, 0x3A2A1C},
    {"Seven", 0xE8EEF5, 0x1D2A3A, 0xFFFFFF, 0x3399FF, 0xDCE6F2},
    {"Sharp", 0x2B2E31, 0xFFFFFF, 0x1B1D1F, 0x00A2D8, 0x212427},
    {"Silver", 0xE4E4E4, 0x1F1F1F, 0xFFFFFF, 0x6B7A8F, 0xD6D6D6},
    {"Springtime", 0xEDF5E1, 0x28391A, 0xFFFFFF, 0x5EA336, 0xDDEDC8},
    {"Stardust", 0x2A2740, 0xECE8FF, 0x1E1B31, 0xD9B23A, 0x332F4D},
    {"Summer2008", 0xFBF1D3, 0x3A2F10, 0xFFFEF6, 0x13979F, 0xF5E2AA},
    {"Valentine", 0xF8E2E7, 0x4A1323, 0xFFF9FA, 0xD01E48, 0xF2CBD4},
    {"Xmas2008Blue", 0xE6EEF8, 0x0F2749, 0xFFFFFF, 0x1A4FA8, 0xB4CDEB},
}};

// Must name a row of CSkins: FindOrDefault dereferences the lookup of this name without checking
// it.
const char *const CDefaultSkin = "Darkroom";

// Plain white or a soft black, whichever reads better on AFill.
QColor TextOn(const QColor &AFill) {
  // On a tie in contrast the comparison below picks white.
  const QColor White(Qt::white);
  const QColor Black(0x1A, 0x1A, 0x1A);
  return Contrast(White, AFill) >= Contrast(Black, AFill) ? White : Black;
}

// Lightness runs from 0 to 255, so a window at 127 or below counts as dark. This one test chooses
// between the dark and light formulas in both builders.
bool IsDark(const QColor &AWindow) { return AWindow.lightness() < 128; }

// A linear, case-sensitive search of the table that gives null for an unknown name, so "darkroom"
// does not find "Darkroom".
const TSkinRecord *Find(const QString &AName) {
  for (const TSkinRecord &Skin : CSkins)
    if (AName == QLatin1String(Skin.Name)) return &Skin;
  return nullptr;
}

// Lets Palette and Colors take any name, even an empty one, and still build a complete skin.
const TSkinRecord &FindOrDefault(const QString &AName) {
  const TSkinRecord *Skin = Find(AName);
  return Skin ? *Skin : *Find(QLatin1String(CDefaultSkin));
}

// The colours set without a group apply to every group, so the Inactive and Disabled overrides
// further down must come after them; set first, they would be overwritten.
QPalette BuildPalette(const TSkinRecord &ASkin) {
  const QColor Window(ASkin.Window);
  const QColor Text(ASkin.Text);
  const QColor Base(ASkin.Base);
  const QColor Accent(ASkin.Accent);
  const bool Dark = IsDark(Window);
  // Fusion shades its bevels from Button the way QPalette(QColor) does.
  const QColor Button = Dark ? Mix(Window, Text, 0.08) : Mix(Window, Qt::white, 0.4);
  // Light, Mid and Dark are Button at 150%, 67% and 50% brightness, the bevel shades Fusion draws
  // from.
  const QColor Light = Button.lighter(150);
  // On a dark skin the accent is lightened before Legible checks it against Base, where links are
  // shown.
  const QColor Link = Legible(Dark ? Mix(Accent, Qt::white, 0.25) : Accent, Base);
  const QColor LinkVisited = Legible(Mix(Link, QColor(0x9B, 0x4D, 0xCA), 0.6), Base);
  const QColor ToolTip = Dark ? Mix(Window, Accent, 0.18) : Mix(Base, Accent, 0.12);

  QPalette Result;
  Result.setColor(QPalette::Window, Window);
  Result.setColor(QPalette::WindowText, Text);
  Result.setColor(QPalette::Base, Base);
  // The alternate row colour stays close to Base with only a trace of the accent, so striped lists
  // stay calm.
  Result.setColor(QPalette::AlternateBase, Mix(Base, Mix(Window, Accent, 0.1), 0.5));
  Result.setColor(QPalette::ToolTipBase, ToolTip);
  Result.setColor(QPalette::ToolTipText, Legible(Text, ToolTip));
  Result.setColor(QPalette::PlaceholderText, Mix(Text, Base, 0.5));
  Result.setColor(QPalette::Text, Text);
  Result.setColor(QPalette::Button, Button);
  Result.setColor(QPalette::ButtonText, Text);
  Result.setColor(QPalette::BrightText, Qt::white);
  Result.setColor(QPalette::Light, Light);
  Result.setColor(QPalette::Midlight, Mix(Button, Light, 0.5));
  Result.setColor(QPalette::Mid, Button.darker(150));
  Result.setColor(QPalette::Dark, Button.darker(200));
  Result.setColor(QPalette::Shadow, Qt::black);
  Result.setColor(QPalette::Highlight, Accent);
  // The selection's text is white or soft black, whichever contrasts more with the accent.
  Result.setColor(QPalette::HighlightedText, TextOn(Accent));
  Result.setColor(QPalette::Link, Link);
  Result.setColor(QPalette::LinkVisited, LinkVisited);

  // A muted selection tells which window has the focus.
  const QColor InactiveHighlight = Mix(Accent, Window, 0.3);
  Result.setColor(QPalette::Inactive, QPalette::Highlight, InactiveHighlight);
  Result.setColor(QPalette::Inactive, QPalette::HighlightedText, TextOn(InactiveHighlight));

  const QColor DisabledHighlight = Mix(Accent, Window, 0.55);
  // Disabled editors and lists take the window colour, so they no longer look like places to type.
  Result.setColor(QPalette::Disabled, QPalette::Base, Window);
  Result.setColor(QPalette::Disabled, QPalette::AlternateBase, Window);
  Result.setColor(QPalette::Disabled, QPalette::WindowText, Mix(Text, Window, 0.55));
  Result.setColor(QPalette::Disabled, QPalette::Text, Mix(Text, Window, 0.55));
  Result.setColor(QPalette::Disabled, QPalette::ButtonText, Mix(Text, Button, 0.55));
  Result.setColor(QPalette::Disabled, QPalette::PlaceholderText, Mix(Text, Window, 0.7));
  Result.setColor(QPalette::Disabled, QPalette::Highlight, DisabledHighlight);
  // The disabled selection text is first chosen for contrast, then pulled toward its fill so it
  // reads as inactive.
  Result.setColor(QPalette::Disabled, QPalette::HighlightedText,
                  Mix(TextOn(DisabledHighlight), DisabledHighlight, 0.4));
  Result.setColor(QPalette::Disabled, QPalette::Link, Mix(Link, Window, 0.5));
  Result.setColor(QPalette::Disabled, QPalette::LinkVisited, Mix(LinkVisited, Window, 0.5));
  return Result;
}

// Builds the ribbon's colours from the same record. Each text colour is passed through Legible
// against the fill it is drawn on.
TSkinColors BuildColors(const TSkinRecord &ASkin) {
  const QColor Window(ASkin.Window);
  const QColor Text(ASkin.Text);
  const QColor Accent(ASkin.Accent);
  const QColor Ribbon(ASkin.Ribbon);
  const bool Dark = IsDark(Window);

  TSkinColors Result;
  Result.RibbonBody = Ribbon;
  Result.RibbonTop = Dark ? Mix(Mix(Ribbon, Qt::black, 0.3), Accent, 0.1) : Mix(Mix(Ribbon, Text, 0.05), Accent, 0.16);
  Result.RibbonBorder = Mix(Mix(Ribbon, Text, Dark ? 0.22 : 0.25), Accent, 0.25);
  Result.GroupCaption = Legible(Mix(Text, Accent, 0.35), Ribbon);
  Result.ApplicationButton = Accent;
  Result.ApplicationButtonText = TextOn(Accent);
  // Item captions stay in the window's text colour, so the hot and pressed fills stay near the body.
  Result.HotItem = Mix(Ribbon, Accent, Dark ? 0.3 : 0.22);
  Result.PressedItem = Mix(Ribbon, Accent, Dark ? 0.45 : 0.36);
  Result.TabActive = Dark ? Mix(Ribbon, Text, 0.1) : Mix(Ribbon, Qt::white, 0.6);
  Result.TabText = Legible(Mix(Text, Accent, 0.25), Result.TabActive);
  // The status bar shares the top row's colour, so both ends of the window match.
  Result.StatusBar = Result.RibbonTop;
  Result.StatusBarText = Legible(Text, Result.StatusBar);
  Result.PanelCaption = Legible(Mix(Text, Accent, 0.5), Window);
  return Result;
}

// Empty until ApplySkin succeeds, so until then CurrentColors yields the default skin's colours
// through FindOrDefault.
QString &CurrentName() {
  static QString Name;
  return Name;
}

}  // namespace

const QStringList &TSkins::SkinNames() {
  // Filled once, on the first call, from the table in table order.
  static const QStringList Names = [] {
    QStringList List;
    for (const TSkinRecord &Skin : CSkins) List.append(QLatin1String(Skin.Name));
    return List;
  }();
  return Names;
}

bool TSkins::HasSkin(const QString &AName) { return Find(AName) != nullptr; }

QString TSkins::DefaultSkinName() { return QLatin1String(CDefaultSkin); }

QPalette TSkins::Palette(const QString &AName) { return BuildPalette(FindOrDefault(AName)); }

TSkinColors TSkins::Colors(const QString &AName) { return BuildColors(FindOrDefault(AName)); }

// An unknown name returns false and leaves the style, the palette and the current name unchanged.
bool TSkins::ApplySkin(const QString &AName) {
  const TSkinRecord *Skin = Find(AName);
  if (!Skin) return false;
  // Set only once: a new style repolishes every widget, a new palette merely repaints them.
  static bool FusionSet = false;
  // FusionSet stays false when setStyle returns null, so the next call tries again.
  if (!FusionSet) FusionSet = QApplication::setStyle(QStringLiteral("Fusion")) != nullptr;
  QApplication::setPalette(BuildPalette(*Skin));
  // Qt only posts the change to top-level widgets, and children inherit from them; delivering it
  // now lets callers read the new palette from any widget at once.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
  // Stored only after the palette is in place, so the name always matches what is shown.
  CurrentName() = AName;
  return true;
}

QString TSkins::CurrentSkinName() { return CurrentName(); }

// Derived anew on each call from the stored name rather than kept.
TSkinColors TSkins::CurrentColors() { return Colors(CurrentName()); }
