#include "editor/uVocabulary.h"

#include "common/uCommon.h"
#include "common/uTextFile.h"
#include "settings/uSettings.h"

#include <QFile>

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

QString ListPath(const QString &ARelativeName) { return AppDir() + ARelativeName; }

QStringList SortedIgnoringCase(QStringList AWords) {
  std::stable_sort(AWords.begin(), AWords.end(),
                   [](const QString &A, const QString &B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
  return AWords;
}

// How long after a list's last modification its time may still be shared by a later write: the
// file system stamps times in ticks of the clock, a few milliseconds or, on some, seconds.
constexpr qint64 CSettleNanoseconds = 2'000'000'000;

qint64 Nanoseconds(const timespec &ATime) { return qint64(ATime.tv_sec) * 1'000'000'000 + ATime.tv_nsec; }

// What tells a file's contents apart without reading them. A file written in place keeps its
// identity but not its modification time, unless the write falls in the same tick of the file
// system's clock; a file replaced by a rename gets a new identity.
struct TFileStamp {
  QString Path;
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  timespec Modified{};
  timespec Changed{};

  explicit TFileStamp(const QString &APath) : Path(APath) {
    struct stat Info {};
    if (::stat(QFile::encodeName(APath).constData(), &Info) != 0) return;
    Exists = true;
    Device = Info.st_dev;
    Inode = Info.st_ino;
    Size = Info.st_size;
    Modified = Info.st_mtim;
    Changed = Info.st_ctim;
  }

  // Whether a write now could leave the stamp as it is: the file changed too recently to tell.
  bool Unsettled(const timespec &ANow) const {
    return Exists && Nanoseconds(Modified) > Nanoseconds(ANow) - CSettleNanoseconds;
  }

  friend bool operator==(const TFileStamp &A, const TFileStamp &B) {
    return A.Path == B.Path && A.Exists == B.Exists && A.Device == B.Device && A.Inode == B.Inode &&
           A.Size == B.Size && Nanoseconds(A.Modified) == Nanoseconds(B.Modified) &&
           Nanoseconds(A.Changed) == Nanoseconds(B.Changed);
  }
};

std::vector<TFileStamp> StampsNow() {
  std::vector<TFileStamp> Stamps;
  for (const auto &[Style, Name] : CListFiles) Stamps.emplace_back(ListPath(Name));
  return Stamps;
}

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

std::shared_ptr<const TVocabulary> TVocabulary::Shared() {
  TSharedState &State = ::Shared();
  // Taken before reading, so a list that changes while it is read is read again next time.
  timespec Now{};
  clock_gettime(CLOCK_REALTIME, &Now);
  std::vector<TFileStamp> Stamps = StampsNow();
  if (State.Vocabulary != nullptr && State.Settled && State.Stamps == Stamps) return State.Vocabulary;
  State.Vocabulary.reset();
  std::shared_ptr<const TVocabulary> Vocabulary = Load();
  State.Settled =
      std::none_of(Stamps.begin(), Stamps.end(), [&](const TFileStamp &AStamp) { return AStamp.Unsettled(Now); });
  State.Stamps = std::move(Stamps);
  State.Vocabulary = Vocabulary;
  return Vocabulary;
}

void TVocabulary::Reload() { ::Shared().Vocabulary.reset(); }

int TVocabulary::Loads() { return ::Shared().Loads; }

bool TVocabulary::HasFunction(const QString &AName) const { return FFunctionIndex.Find(AName, FunctionAt()) >= 0; }

void TVocabulary::AddFunction(const QString &AName) {
  QStringList &Functions = FWords[tsFunction];
  if (FFunctionIndex.Add(AName, int(Functions.size()), FunctionAt())) Functions.append(AName);
}

void TVocabulary::Finish() {
  auto Tokenizer = std::make_shared<TTokenizer>();
  // The Booleans are the tokenizer's own.
  for (int Style = tsIdentifier; Style <= tsMember; ++Style) Tokenizer->SetWords(Style, Words(Style));
  FTokenizer = std::move(Tokenizer);
}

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
    QStringList Lines = ReadTextLines(ListPath(Name));
    if (Style == tsFunction)
      Signatures = std::move(Lines);
    else
      Vocabulary->FWords[Style] = std::move(Lines);
  }
  for (const QString &Name : Design()->Words(tsFunction)) Vocabulary->AddFunction(Name);

  QList<TCompletionEntry> Entries;
  for (const TCompletionGroup &Group : CompletionGroups()) {
    // Sorted as the lines stand, then trimmed.
    const bool Functions = Group.Style == tsFunction;
    const QStringList &Lines = Functions ? Signatures : Vocabulary->Words(Group.Style);
    for (const QString &Word : SortedIgnoringCase(Lines)) {
      const QString Line = TrimText(Word);
      if (Line.isEmpty()) continue;
      Entries.append({QLatin1String(Group.KindWord) + Line, Group.Category});
      if (!Functions) continue;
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
