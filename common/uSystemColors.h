#pragma once
// Colours as the program stores them, turned into colours it can paint with.

#include "common/uCommon.h"

#include <QColor>

// A non-negative colour unchanged; a negative one (a system colour, by the index in its low byte)
// as the RGB value that system colour has now in the application palette.
TColor ColorToRGB(TColor AColor);
QColor ColorToQColor(TColor AColor);
TColor QColorToColor(const QColor &AColor);
