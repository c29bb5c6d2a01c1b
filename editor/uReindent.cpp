#include "editor/uReindent.h"

#include "controls/uScriptScan.h"

#include <QByteArray>
#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A case's labels stand one level in, the statements under them two.
int LevelsOf(TBlockKind AKind) { return AKind == bkCase ? 2 : 1; }

// The open blocks, innermost last, and the level they add up to.
class TBlockStack {
public:
  int Depth() const { return FDepth; }
  bool InnermostIs(TBlockKind AKind) const { return !FKinds.empty() && FKinds.back() == AKind; }
  void Open(TBlockKind AKind) {
    FKinds.push_back(AKind);
    FDepth += LevelsOf(AKind);
  }
  // Closes blocks down to the innermost one of AKind, which stays open when AKeepIt is set;
  // false, and nothing closed, when no block of that kind is open.
  bool CloseTo(TBlockKind AKind, bool AKeepIt) {
    const auto Found = std::find(FKinds.rbegin(), FKinds.rend(), AKind);
    if (Found == FKinds.rend()) return false;
    const std::size_t Keep = std::size_t(FKinds.rend() - Found) - (AKeepIt ? 0 : 1);
    while (FKinds.size() > Keep) {
      FDepth -= LevelsOf(FKinds.back());
      FKinds.pop_back();
    }
    return true;
  }

private:
  std::vector<TBlockKind> FKinds;
  int FDepth = 0;
};

}  // namespace

int LeadingBlanks(const QString &ALine) {
  int Count = 0;
  while (Count < ALine.size() && (ALine[Count] == u' ' || ALine[Count] == u'\t')) ++Count;
  return Count;
}

TReindenter::TReindenter(TIndentStyle AStyle) : FStyle(AStyle) {
  FTokenizer.SetWords(tsKeyword, BlockWords());
}

QString TReindenter::Indentation(int ALevel) const {
  return FStyle.UseTabs ? QString(ALevel, u'\t') : QString(ALevel * std::max(0, FStyle.Width), u' ');
}

QStringList TReindenter::Reindent(const QStringList &ALines, int AFirst, int ALast) const {
  const int First = std::max(0, AFirst);
  const int Last = std::min(int(ALines.size()) - 1, ALast);
  if (First > Last) return {};

  // The lines up to the last one as the tokenizer reads them, each ended by LF.
  QByteArray Text;
  std::vector<qsizetype> Starts;
  Starts.reserve(std::size_t(Last) + 2);
  for (int Index = 0; Index <= Last; ++Index) {
    Starts.push_back(Text.size());
    Text += ALines[Index].toUtf8();
    Text += '\n';
  }
  Starts.push_back(Text.size());
  std::vector<unsigned char> Styles(std::size_t(Text.size()));
  std::vector<TLineInfo> Infos;
  FTokenizer.Tokenize(std::string_view(Text.constData(), std::size_t(Text.size())), TTokenState{}, Styles.data(),
                      Infos);

  QStringList Result;
  Result.reserve(Last - First + 1);
  TBlockStack Blocks;
  for (int Index = 0; Index <= Last; ++Index) {
    const qsizetype Begin = Starts[std::size_t(Index)];
    const qsizetype End = Starts[std::size_t(Index) + 1] - 1;  // before the LF
    const int StartDepth = Blocks.Depth();
    const bool InCase = Blocks.InnermostIs(bkCase);
    int Level = StartDepth;
    bool Opened = false;
    bool LabelColon = false;
    bool SeenColon = false;
    for (qsizetype At = Begin; At < End;) {
      const unsigned char Style = Styles[std::size_t(At)];
      if (Style == tsSymbol && Text[At] == ':' && !std::exchange(SeenColon, true))
        LabelColon = (At + 1 >= End || (Text[At + 1] != '=' && Text[At + 1] != ':')) &&
                     (At == Begin || Text[At - 1] != ':');
      if (Style != tsKeyword) {
        ++At;
        continue;
      }
      qsizetype WordEnd = At;
      while (WordEnd < End && Styles[std::size_t(WordEnd)] == tsKeyword) ++WordEnd;
      const TBlockWord Word = BlockWord(std::string_view(Text.constData() + At, std::size_t(WordEnd - At)));
      At = WordEnd;
      switch (Word.Role) {
        case TBlockRole::None: break;
        case TBlockRole::Opens:
          Blocks.Open(Word.Block);
          Opened = true;
          break;
        case TBlockRole::Closes:
          // Closing words at the start of a line take the line out with them; after an opening
          // word on the same line they only end what that line began.
          if (Blocks.CloseTo(Word.Block, false) && !Opened) Level = std::min(Level, Blocks.Depth());
          break;
        case TBlockRole::Between:
          if (Blocks.CloseTo(Word.Block, true) && !Opened) Level = std::min(Level, Blocks.Depth() - 1);
          break;
      }
    }
    if (Index < First) continue;

    const QString &Line = ALines[Index];
    const TTokenState Start = Index == 0 ? TTokenState{} : Infos[std::size_t(Index) - 1].EndState;
    if (Start.InComment || Start.InString) {
      Result.append(Line);
      continue;
    }
    const int Blanks = LeadingBlanks(Line);
    if (Blanks == Line.size()) {
      Result.append(QString());
      continue;
    }
    if (InCase && LabelColon) Level = std::min(Level, StartDepth - 1);
    Result.append(Indentation(std::max(0, Level)) + Line.mid(Blanks));
  }
  return Result;
}
