#pragma once
// Colour arithmetic the skins and the pictures share, so "readable" means the same everywhere:
// relative luminance and contrast ratio as the WCAG define them.

#include <QColor>
#include <QImage>
#include <QList>

namespace ColorMath {

// AFrom moved AAmount (0..1) of the way to ATo, channel by channel.
QColor Mix(const QColor &AFrom, const QColor &ATo, qreal AAmount);
qreal Luminance(const QColor &AColor);
qreal Contrast(const QColor &AOne, const QColor &AOther);
// AColor, moved towards black or white just as far as it takes to be read on ABackground.
QColor Legible(const QColor &AColor, const QColor &ABackground, qreal ARatio = 4.5);

// How well a picture reads on ABackground: the contrast that half its visible pixels reach or
// beat. Anti-aliased edges and small soft details do not decide it; the glyph's body does.
// 1 for a picture without visible pixels.
qreal PictureContrast(const QImage &APicture, const QColor &ABackground);
// APicture unchanged when it reads on every backdrop with ARatio; otherwise its colours moved
// towards black (on light backdrops) or white (on dark ones), hue and alpha kept, just as far as
// it takes. Backdrops of mixed darkness are followed by the first one.
QImage LegiblePicture(const QImage &APicture, const QList<QColor> &ABackdrops, qreal ARatio = 3.0);

}  // namespace ColorMath
