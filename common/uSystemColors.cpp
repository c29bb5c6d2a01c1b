#include "common/uSystemColors.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>
#include <optional>

namespace {

using TRole = std::optional<QPalette::ColorRole>;

// System colour index (scroll bar, desktop, active caption, ...) to the palette role that plays
// the same part here.
const std::array<TRole, 31> CSystemColorRoles = {
    QPalette::Midlight,         // scroll bar
    QPalette::Dark,             // desktop
    QPalette::Highlight,        // active caption
    QPalette::Mid,              // inactive caption
    QPalette::Window,           // menu
    QPalette::Base,             // window
    QPalette::Shadow,           // window frame
    QPalette::WindowText,       // menu text
    QPalette::Text,             // window text
    QPalette::HighlightedText,  // caption text
    QPalette::Window,           // active border
    QPalette::Window,           // inactive border
    QPalette::Mid,              // application workspace
    QPalette::Highlight,        // highlight
    QPalette::HighlightedText,  // highlighted text
    QPalette::Button,           // button face
    QPalette::Dark,             // button shadow
    QPalette::PlaceholderText,  // grey text
    QPalette::ButtonText,       // button text
    QPalette::WindowText,       // inactive caption text
    QPalette::Light,            // button highlight
    QPalette::Shadow,           // 3D dark shadow
    QPalette::Midlight,         // 3D light
    QPalette::ToolTipText,      // info text
    QPalette::ToolTipBase,      // info background
    std::nullopt,               // unused index
    QPalette::Link,             // hot-tracked item
    QPalette::Highlight,        // active caption gradient
    QPalette::Mid,              // inactive caption gradient
    QPalette::Highlight,        // menu highlight
    QPalette::Window,           // menu bar
};

}  // namespace

TColor QColorToColor(const QColor &AColor) { return RGBToColor(AColor.red(), AColor.green(), AColor.blue()); }

TColor ColorToRGB(TColor AColor) {
  if (AColor >= 0) return AColor;
  const int Index = AColor & 0xFF;
  if (Index >= int(CSystemColorRoles.size()) || !CSystemColorRoles[Index]) return 0;
  return QColorToColor(QGuiApplication::palette().color(QPalette::Active, *CSystemColorRoles[Index]));
}

QColor ColorToQColor(TColor AColor) {
  const TColor Rgb = ColorToRGB(AColor);
  return QColor(RedOf(Rgb), GreenOf(Rgb), BlueOf(Rgb));
}
