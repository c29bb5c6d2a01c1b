/*
 * Turns the main window's bounds into text and back, and brings saved bounds onto the current
 * screens. Bounds go through untouched when one screen holds them whole; otherwise they are shrunk
 * to fit and pushed inside the screen that shows the largest area of them.
 */
#include "shell/uWindowPlacement.h"

#include <QStringList>

QString BoundsToText(const QRect &ABounds) {
  return QStringLiteral("%1,%2,%3,%4").arg(ABounds.left()).arg(ABounds.top()).arg(ABounds.width()).arg(ABounds.height());
}

std::optional<QRect> BoundsFromText(const QString &AText) {
  const QStringList Parts = AText.split(u',');
  if (Parts.size() != 4) return std::nullopt;
  int Values[4];
  for (int Index = 0; Index < 4; ++Index) {
    bool Ok = false;
    Values[Index] = Parts[Index].trimmed().toInt(&Ok);
    if (!Ok) return std::nullopt;
  }
  if (Values[2] <= 0 || Values[3] <= 0) return std::nullopt;
  return QRect(Values[0], Values[1], Values[2], Values[3]);
}

QRect PlaceOnScreens(const QRect &ABounds, const QList<QRect> &AScreens) {
  if (AScreens.isEmpty()) return ABounds;
  QRect Best = AScreens.constFirst();
  // Starting at zero means a screen must show a positive area to win, so when no screen shows any
  // part, Best stays the first screen.
  qint64 BestArea = 0;
  for (const QRect &Screen : AScreens) {
    if (Screen.contains(ABounds)) return ABounds;
    const QRect Shown = Screen.intersected(ABounds);
    const qint64 Area = qint64(Shown.width()) * Shown.height();
    if (Area > BestArea) {
      Best = Screen;
      BestArea = Area;
    }
  }
  QRect Placed(ABounds.topLeft(), ABounds.size().boundedTo(Best.size()));
  // The upper bound keeps the right edge on the screen, since QRect::right() is left + width - 1:
  // a screen from 0 of width 1920 and a window 800 wide give at most 1920 - 1 - 800 + 1 = 1120.
  Placed.moveLeft(qBound(Best.left(), Placed.left(), Best.right() - Placed.width() + 1));
  Placed.moveTop(qBound(Best.top(), Placed.top(), Best.bottom() - Placed.height() + 1));
  return Placed;
}
