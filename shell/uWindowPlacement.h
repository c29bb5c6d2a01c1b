#pragma once
// Where the main window goes back to at start: the place it had when it last closed, kept as text
// in the settings file, brought onto a screen that shows it.

#include <QList>
#include <QRect>
#include <QString>
#include <optional>

// "left,top,width,height".
QString BoundsToText(const QRect &ABounds);
// Nothing for text that is not four integers with a positive width and height.
std::optional<QRect> BoundsFromText(const QString &AText);

// ABounds as they are when one of AScreens (their available areas) shows all of them; otherwise
// moved, and shrunk where they do not fit, onto the screen that shows most of them, or onto the
// first screen when none shows any part.
QRect PlaceOnScreens(const QRect &ABounds, const QList<QRect> &AScreens);
