/*
 * Keeps each learned list free of duplicates by one key per entry. Add sorts declarations into the
 * three lists, and AddEntry records an entry only when its key is new, so the first spelling seen
 * is the one kept. NewLearnedEntries applies the same key to filter a found list against an
 * existing one.
 */
#include "controls/uLearnedWords.h"

QString LearnedEntryKey(TLearnedList AList, const QString &AEntry) {
  QString Key = AEntry;
  // Only function entries drop the text from the first "(" on, so "Foo(a)" and "foo (b)" both key
  // as "foo".
  if (AList == llFunctions) {
    const qsizetype Bracket = Key.indexOf(QLatin1Char('('));
    if (Bracket >= 0) Key.truncate(Bracket);
  }
  return Key.trimmed().toCaseFolded();
}

void TLearnedWords::Add(const QList<TDeclaration> &ADeclarations) {
  for (const TDeclaration &Declaration : ADeclarations) {
    switch (Declaration.Kind) {
    case TDeclarationKind::Function: AddEntry(llFunctions, FunctionSignature(Declaration)); break;
    case TDeclarationKind::Constant: AddEntry(llConstants, Declaration.Name.toUpper()); break;
    case TDeclarationKind::Module: AddEntry(llModules, Declaration.Name); break;
    default: break;
    }
  }
}

void TLearnedWords::AddEntry(TLearnedList AList, const QString &AEntry) {
  const QString Key = LearnedEntryKey(AList, AEntry);
  // FKeys and FEntries grow together, so each list holds exactly one entry per key.
  if (!FKeys[AList].contains(Key)) {
    FKeys[AList].insert(Key);
    FEntries[AList] << AEntry;
  }
}

QStringList NewLearnedEntries(TLearnedList AList, const QStringList &AExisting, const QStringList &AFound) {
  QSet<QString> Known;
  for (const QString &Entry : AExisting) Known.insert(LearnedEntryKey(AList, Entry));
  QStringList New;
  for (const QString &Entry : AFound) {
    const QString Key = LearnedEntryKey(AList, Entry);
    if (!Known.contains(Key)) {
      Known.insert(Key);
      New << Entry;
    }
  }
  return New;
}
