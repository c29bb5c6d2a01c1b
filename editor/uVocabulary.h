#pragma once
// The language's vocabulary as the six word lists of Config/ give it, with everything the editors
// derive from it: the words of each word-list style, the function signatures, the sorted
// completion entries and a tokenizer that knows every word.
//
// Reading and sorting tens of thousands of words would be paid for every editor, so all editors
// share one load: Shared() reads the lists again only when one of their files changed since (its
// size, modification or change time, or identity differ, or the configuration folder moved), or
// after Reload(). A list changed in the last two seconds before a load could change again within
// the same tick of the file system's clock, unseen; until a load finds every list older than
// that, each call reads them again. A vocabulary never changes once loaded; a new load makes a new
// one. Used from the GUI thread only.

#include "controls/uCompletion.h"
#include "controls/uNameIndex.h"
#include "controls/uScriptScan.h"
#include "controls/uTokenizer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

// The completion list's groups, in their order: the style whose words they list, the kind word
// their entries start with, and the category that picks the kind word's colour and the icon.
// Functions come first and from their signatures.
struct TCompletionGroup {
  TTokenStyle Style;
  const char *KindWord;
  int Category;
};
const std::array<TCompletionGroup, 5> &CompletionGroups();

// What a script's declarations offer the completion list, in the order given (a name declared again
// is left to the list to show once): "function Name(parameters)" with its signature, "constant
// NAME" and "variable name", each group sorted ignoring case. Functions and constants take the
// colour and icon of the word lists' functions and constants, variables those of the identifiers,
// the names a script otherwise uses for its data.
TCompletionWords DeclaredWords(const QList<TDeclaration> &ADeclarations);

// What a word list holds when the program creates it (AFileName is one of the six relative
// names): its style's design words, so that a first script is coloured. The functions list starts
// empty, since the design function names carry no signature to put there.
QStringList InitialWordList(const QString &AFileName);

class TVocabulary {
public:
  // The vocabulary of the word lists as they are now, loaded if they changed since the last load.
  // A list whose file is missing has no words. A list that is there but cannot be read raises its
  // error ("Cannot open file ...") and nothing is kept, so the next call tries again.
  static std::shared_ptr<const TVocabulary> Shared();
  // Makes the next Shared() read the lists again, changed or not; for whoever just wrote them.
  static void Reload();
  // A vocabulary read now and shared with nobody.
  static std::shared_ptr<const TVocabulary> Load();
  // How many times Load() has read the lists, successfully, since the program started.
  static int Loads();
  // The design words only, as an editor knows them before any list is read.
  static std::shared_ptr<const TVocabulary> Design();

  // The words of a word-list style. The functions are the design names followed by the names the
  // signatures give, each once whatever its letter case; the other styles hold their list's lines.
  const QStringList &Words(int AStyle) const { return FWords[static_cast<std::size_t>(AStyle)]; }
  // Whether a function name is among Words(tsFunction), in any letter case.
  bool HasFunction(const QString &AName) const;
  // The completion's words, for every editor to share: the entries are functions (from their
  // signatures), modules, identifiers, keywords and constants, each group sorted ignoring case
  // and trimmed, blank lines left out; the signatures are the lines of the functions list as read.
  const std::shared_ptr<const TCompletionWords> &CompletionWords() const { return FCompletionWords; }
  // Knows every word of Words().
  const std::shared_ptr<const TTokenizer> &Tokenizer() const { return FTokenizer; }

private:
  TVocabulary() = default;
  void AddFunction(const QString &AName);
  auto FunctionAt() const {
    return [this](int AIndex) -> const QString & { return FWords[tsFunction][AIndex]; };
  }
  void Finish();

  std::array<QStringList, tsMember + 1> FWords;
  // The function names of Words(tsFunction), found in any letter case.
  TNameIndex FFunctionIndex;
  std::shared_ptr<const TCompletionWords> FCompletionWords = std::make_shared<const TCompletionWords>();
  std::shared_ptr<const TTokenizer> FTokenizer;
};
