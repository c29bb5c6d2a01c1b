#pragma once
// Word-list entries learned from scripts: function signatures, constant names and module names,
// each once whatever its letter case, in the order the scripts give them.

#include "controls/uScriptScan.h"

#include <QSet>
#include <QStringList>

#include <array>

// The lists that scripts can teach, in the order the program shows them.
enum TLearnedList { llFunctions, llConstants, llModules };
constexpr int CLearnedListCount = 3;

// What makes two entries of a list the same: a function's name (the text before its first "("),
// or the whole entry, blanks around it and letter case ignored.
QString LearnedEntryKey(TLearnedList AList, const QString &AEntry);

class TLearnedWords {
public:
  // Takes the functions, constants and used modules of one script's declarations. Constants are
  // kept in capitals, as the constants list shows them.
  void Add(const QList<TDeclaration> &ADeclarations);
  const QStringList &Entries(TLearnedList AList) const { return FEntries[AList]; }

private:
  void AddEntry(TLearnedList AList, const QString &AEntry);

  std::array<QStringList, CLearnedListCount> FEntries;
  std::array<QSet<QString>, CLearnedListCount> FKeys;
};

// The entries of AFound that AExisting does not hold, in AFound's order.
QStringList NewLearnedEntries(TLearnedList AList, const QStringList &AExisting, const QStringList &AFound);
