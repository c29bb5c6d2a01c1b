#pragma once
// Finds names in any letter case in a list the caller keeps. It holds only each name's position
// under the hash of its case-folded form, never a copy of the name: for a list of a million names
// it costs a few bytes a name rather than another copy of the list.

#include <QMultiHash>
#include <QString>
#include <QStringView>

class TNameIndex {
public:
  void Reserve(qsizetype ACount) { FItems.reserve(ACount); }

  // The position of the first item named AName, in any letter case, or -1. ANameAt(position)
  // gives the name of the item at a position.
  template <typename TNameAt>
  int Find(QStringView AName, const TNameAt &ANameAt) const {
    const size_t Hash = HashOf(AName);
    for (auto Found = FItems.constFind(Hash); Found != FItems.cend() && Found.key() == Hash; ++Found)
      if (QStringView(ANameAt(*Found)).compare(AName, Qt::CaseInsensitive) == 0) return *Found;
    return -1;
  }
  // Adds the item at APosition under AName unless one of that name is there; true when added.
  template <typename TNameAt>
  bool Add(QStringView AName, int APosition, const TNameAt &ANameAt) {
    if (Find(AName, ANameAt) >= 0) return false;
    FItems.insert(HashOf(AName), APosition);
    return true;
  }

private:
  static size_t HashOf(QStringView AName) { return qHash(AName.toString().toCaseFolded()); }

  QMultiHash<size_t, int> FItems;
};
