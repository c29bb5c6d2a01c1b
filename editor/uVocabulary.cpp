/*
 * Builds the vocabulary objects the editors work with and keeps one of them for every caller.
 * Load() reads each list of CListFiles, indexes the design function names and then the names
 * before each signature's bracket, turns every completion group's lines into sorted entries, and
 * ends with Finish(), which builds the tokenizer from the finished word lists. Shared() keeps the
 * last load in one function-local state with the lists' file stamps and hands it out again while
 * those stamps stay equal. DeclaredWords() makes completion words from a script's declarations
 * instead, and Design() builds one vocabulary from the design words alone.
 */
#include "editor/uVocabulary.h"

#include "common/uCommon.h"
#include "common/uFileStamp.h"
#include "common/uTextFile.h"
#include "settings/uSettings.h"

#include <QFileInfo>

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <ctime>
#include <sys/stat.h>
#include <vector>

namespace {

// The lists in the order they are read: the first that cannot be read is the error reported.
const std::pair<TTokenStyle, const QString &> CListFiles[] = {{tsIdentifier, IdentifiersFileName},
                                                              {tsKeyword, KeywordsFileName},
                                                              {tsConstant, ConstantsFileName},
                                                              {tsModule, ModulesFileName},
                                                              {tsMember, MembersFileName},
                                                              {tsFunction, FunctionsFileName}};

QString ListPath(const QString &AFileName) { return ConfigDir() + AFileName; }

// Stable, so words equal but for letter case keep their file order: "Foo", "bar", "FOO" become
// "bar", "Foo", "FOO".
QStringList SortedIgnoringCase(QStringList AWords) {
  std::stable_sort(AWords.begin(), AWords.end(),
                   [](const QString &A, const QString &B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
  return AWords;
}

// One stamp per list in CListFiles order, made for every list whether or not its file exists, so
// the vectors of two calls compare list by list.
std::vector<TFileStamp> StampsNow() {
  std::vector<TFileStamp> Stamps;
  for (const auto &[Style, Name] : CListFiles) Stamps.emplace_back(ListPath(Name));
  return Stamps;
}

// The one state every call of Shared() works on: the stamps of the last load and its vocabulary,
// which is null whenever the next call must load.
struct TSharedState {
  std::vector<TFileStamp> Stamps;
  // Whether the stamps tell every later change: none of the lists had changed shortly before.
  bool Settled = false;
  std::shared_ptr<const TVocabulary> Vocabulary;
  int Loads = 0;
};

TSharedState &Shared() {
  static TSharedState State;
  return State;
}

}  // namespace

const std::array<TCompletionGroup, 5> &CompletionGroups() {
  static const std::array<TCompletionGroup, 5> Groups = {{{tsFunction, "function ", 3},
                                                          {tsModule, "module ", 1},
                                                          {tsIdentifier, "identifier ", 2},
                                                          {tsKeyword, "keyword ", 4},
                                                          {tsConstant, "constant ", 5}}};
  return Groups;
}

TCompletionWords DeclaredWords(const QList<TDeclaration> &ADeclarations) {
  // The category of the completion group that lists AStyle; the three styles of Kinds each have a
  // group, so a function declaration gets 3, a constant 5 and a variable 2.
  const auto Category = [](TTokenStyle AStyle) {
    for (const TCompletionGroup &Group : CompletionGroups())
      if (Group.Style == AStyle) return Group.Category;
    return 0;
  };
  struct TKind {
    TDeclarationKind Kind;
    TTokenStyle Style;
  };
  static const TKind Kinds[] = {{TDeclarationKind::Function, tsFunction},
                                {TDeclarationKind::Constant, tsConstant},
                                {TDeclarationKind::Variable, tsIdentifier}};
  QList<TCompletionEntry> Entries;
  QStringList Signatures;
  // One pass over the declarations per kind, so the entries come grouped as functions, constants,
  // variables, whatever order the script declares them in.
  for (const TKind &Kind : Kinds) {
    QList<TCompletionEntry> Group;
    for (const TDeclaration &Declaration : ADeclarations) {
      if (Declaration.Kind != Kind.Kind) continue;
      const bool Function = Kind.Kind == TDeclarationKind::Function;
      const QString Text = Function ? FunctionSignature(Declaration) : Declaration.Name;
      Group.append({DeclarationKindWord(Kind.Kind) + u' ' + Text, Category(Kind.Style)});
      if (Function) Signatures.append(Text);
    }
    // Stable, so that of a name declared twice the nearer declaration stays first.
    std::stable_sort(Group.begin(), Group.end(), [](const TCompletionEntry &A, const TCompletionEntry &B) {
      return CompletionName(A.Text).compare(CompletionName(B.Text), Qt::CaseInsensitive) < 0;
    });
    Entries += Group;
  }
  return TCompletionWords(std::move(Entries), std::move(Signatures));
}

std::shared_ptr<const TVocabulary> TVocabulary::Shared() {
  TSharedState &State = ::Shared();
  // Taken before reading, so a list that changes while it is read is read again next time.
  const timespec Now = TFileStamp::Now();
  std::vector<TFileStamp> Stamps = StampsNow();
  // Reused only when a vocabulary is kept, the last load found every list settled, and no list's
  // stamp differs from the one taken then.
  if (State.Vocabulary != nullptr && State.Settled && State.Stamps == Stamps) return State.Vocabulary;
  State.Vocabulary.reset();
  std::shared_ptr<const TVocabulary> Vocabulary = Load();
  State.Settled =
      std::none_of(Stamps.begin(), Stamps.end(), [&](const TFileStamp &AStamp) { return AStamp.Unsettled(Now); });
  State.Stamps = std::move(Stamps);
  State.Vocabulary = Vocabulary;
  return Vocabulary;
}

// Only the kept vocabulary is dropped; the stamps and Settled stay, and Shared()'s null check
// alone forces the next load.
void TVocabulary::Reload() { ::Shared().Vocabulary.reset(); }

int TVocabulary::Loads() { return ::Shared().Loads; }

bool TVocabulary::HasFunction(const QString &AName) const { return FFunctionIndex.Find(AName, FunctionAt()) >= 0; }

void TVocabulary::AddFunction(const QString &AName) {
  QStringList &Functions = FWords[tsFunction];
  // Add() is told the position the name will take, the list's size before the append, and the name
  // is appended only when Add() accepts it, which keeps the index's positions and the list in
  // step.
  if (FFunctionIndex.Add(AName, int(Functions.size()), FunctionAt())) Functions.append(AName);
}

void TVocabulary::Finish() {
  auto Tokenizer = std::make_shared<TTokenizer>();
  // The Booleans are the tokenizer's own.
  for (int Style = tsIdentifier; Style <= tsMember; ++Style) Tokenizer->SetWords(Style, Words(Style));
  FTokenizer = std::move(Tokenizer);
}

QStringList InitialWordList(const QString &AFileName) {
  for (const auto &[Style, Name] : CListFiles) {
    if (Name != AFileName || Style == tsFunction) continue;
    for (const TStyleWords &Design : DesignWords())
      if (Design.Style == Style) return Design.Words;
  }
  return {};
}

// Built once, on the first call. The design function names go through AddFunction() so that they
// are indexed; the other styles are copied as they stand. Its completion words stay the empty
// default of the member initializer.
std::shared_ptr<const TVocabulary> TVocabulary::Design() {
  static const std::shared_ptr<const TVocabulary> Instance = [] {
    std::shared_ptr<TVocabulary> Vocabulary(new TVocabulary);
    for (const TStyleWords &Design : DesignWords()) {
      if (Design.Style == tsFunction)
        for (const QString &Name : Design.Words) Vocabulary->AddFunction(Name);
      else
        Vocabulary->FWords[Design.Style] = Design.Words;
    }
    Vocabulary->Finish();
    return Vocabulary;
  }();
  return Instance;
}

std::shared_ptr<const TVocabulary> TVocabulary::Load() {
  std::shared_ptr<TVocabulary> Vocabulary(new TVocabulary);
  QStringList Signatures;
  for (const auto &[Style, Name] : CListFiles) {
    // A list that is not there has no words; one that is there must be read.
    const QString Path = ListPath(Name);
    QStringList Lines = QFileInfo::exists(Path) ? ReadTextLines(Path) : QStringList();
    if (Style == tsFunction)
      Signatures = std::move(Lines);
    else
      Vocabulary->FWords[Style] = std::move(Lines);
  }
  // The design names enter the index before any signature name, so they stand first in
  // Words(tsFunction).
  for (const QString &Name : Design()->Words(tsFunction)) Vocabulary->AddFunction(Name);

  QList<TCompletionEntry> Entries;
  for (const TCompletionGroup &Group : CompletionGroups()) {
    // Sorted as the lines stand, then trimmed.
    const bool Functions = Group.Style == tsFunction;
    const QStringList &Lines = Functions ? Signatures : Vocabulary->Words(Group.Style);
    // Sorting the untrimmed lines lets leading blanks count: " zeta" sorts before "alpha" because
    // a space compares below any letter, and its entry, trimmed to "zeta", then stands first in
    // its group.
    for (const QString &Word : SortedIgnoringCase(Lines)) {
      const QString Line = TrimText(Word);
      if (Line.isEmpty()) continue;
      Entries.append({QLatin1String(Group.KindWord) + Line, Group.Category});
      if (!Functions) continue;
      // The function name is what precedes the first "(": "Foo(a, b)" adds "Foo", while a line
      // with no bracket, or one that starts with it, adds no name.
      const qsizetype Bracket = Line.indexOf(u'(');
      if (Bracket > 0) Vocabulary->AddFunction(Line.left(Bracket));
    }
  }
  Vocabulary->FCompletionWords = std::make_shared<const TCompletionWords>(std::move(Entries), std::move(Signatures));
  Vocabulary->Finish();
#ifdef __GLIBC__
  // Reading and sorting the lists leaves freed blocks of their size behind; handed back, they do
  // not stay with the program for as long as it runs.
  malloc_trim(0);
#endif
  ++::Shared().Loads;
  return Vocabulary;
}
