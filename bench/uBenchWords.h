#pragma once
// Word lists of a real size for the benchmarks that colour text: several thousand generated names
// per list, in each list's manner.

#include "controls/uTokenizer.h"

#include <QStringList>
#include <array>

constexpr int CWordsPerList = 5000;

constexpr std::array<TTokenStyle, 6> CListStyles = {tsIdentifier, tsKeyword, tsFunction,
                                                    tsConstant,   tsModule,  tsMember};

// ACount words of one list: the design words, then names of three or four syllables in the
// list's manner (constants in capitals joined by "_", modules and members in lower case). No
// syllable starts another, so no two lists share a name.
inline QStringList GeneratedWords(TTokenStyle AStyle, int ACount) {
  static const char *const Syllables[] = {"Get", "Set", "Obj", "Prop", "Item", "Mobile", "Skill", "Attr",
                                          "Send", "Sys", "Msg", "Move", "Cast", "Heal", "Guild", "Party"};
  QStringList Words;
  for (const TStyleWords &Design : DesignWords())
    if (Design.Style == AStyle) Words = Design.Words;
  for (int I = AStyle * ACount; Words.size() < ACount; ++I) {
    QStringList Parts;
    for (int Rest = I; Parts.size() < 3 || Rest > 0; Rest /= 16) Parts.append(Syllables[Rest % 16]);
    if (AStyle == tsConstant)
      Words.append(Parts.join(u'_').toUpper());
    else if (AStyle == tsMember || AStyle == tsModule)
      Words.append(Parts.join(QString()).toLower());
    else
      Words.append(Parts.join(QString()));
  }
  return Words;
}
