// Styling and folding a large script with the bare tokenizer, against the least any lexer does
// on the same bytes in the same place: one pass that classifies every byte through a table,
// writes a style byte for it and notes where each line ends. The tokenizer runs once knowing the
// design words and once knowing six lists of 5,000 words each.

#include "bench/uBenchMain.h"
#include "bench/uBenchWords.h"
#include "controls/uTokenizer.h"

#include <QStringList>
#include <array>
#include <iterator>

namespace {

constexpr int CLineCount = 80000;

const std::array<QStringList, tsMember + 1> &Lists() {
  static const std::array<QStringList, tsMember + 1> Instance = [] {
    std::array<QStringList, tsMember + 1> Result;
    for (const TTokenStyle Style : CListStyles) Result[Style] = GeneratedWords(Style, CWordsPerList);
    return Result;
  }();
  return Instance;
}

// One round of lines, with every kind of token and regions nested two deep; {F}, {C}, {M}, {D}
// and {I} take words from the lists.
const char *const CTemplates[] = {"program Main%1(who)",
                                  "  var café%1 := GetAttribute(who, \"Str\") + 0x1F * {C};",
                                  "  if (n%1 > 3 AND NOT who.{M}) // check %1",
                                  "    {D}.SendPacket(who, \"é%1\", 12ab, {I});",
                                  "  endif",
                                  "/* block %1",
                                  "   comment */ return {F}(DAMAGE_FIRE);",
                                  "function Helper%1(byref list)",
                                  "  foreach x in list",
                                  "    x := x * %1; endforeach",
                                  "endfunction",
                                  "endprogram",
                                  ""};

// An 80,000-line script of about 2.5 MB in UTF-8.
const QByteArray &Script() {
  static const QByteArray Instance = [] {
    const std::pair<const char *, TTokenStyle> Slots[] = {
        {"{F}", tsFunction}, {"{C}", tsConstant}, {"{M}", tsMember}, {"{D}", tsModule}, {"{I}", tsIdentifier}};
    QByteArray Result;
    for (int Line = 0; Line < CLineCount; ++Line) {
      QByteArray Text = QByteArray(CTemplates[Line % std::size(CTemplates)]).replace("%1", QByteArray::number(Line));
      for (const auto &[Slot, Style] : Slots)
        Text.replace(Slot, Lists()[Style][(Line * 7919) % CWordsPerList].toUtf8());
      Result += Text + '\n';
    }
    return Result;
  }();
  return Instance;
}

std::string_view Text() { return {Script().constData(), static_cast<std::size_t>(Script().size())}; }

void Tokenize(benchmark::State &AState, const TTokenizer &ATokenizer) {
  std::vector<unsigned char> Styles(Text().size());
  std::vector<TLineInfo> Lines;
  for (auto _ : AState) {
    ATokenizer.Tokenize(Text(), {}, Styles.data(), Lines);
    benchmark::DoNotOptimize(Styles.data());
    benchmark::DoNotOptimize(Lines.data());
  }
  // Every round of the templates closes what it opens.
  if (Lines.size() != CLineCount || Lines[std::size(CTemplates) - 1].EndState != TTokenState())
    AState.SkipWithError("the script was not tokenized line by line");
  AState.SetBytesProcessed(AState.iterations() * static_cast<std::int64_t>(Text().size()));
}

void Style_ours(benchmark::State &AState) { Tokenize(AState, DesignTokenizer()); }

void StyleWithLists_ours(benchmark::State &AState) {
  TTokenizer Tokenizer;
  for (const TTokenStyle Style : CListStyles) Tokenizer.SetWords(Style, Lists()[Style]);
  // Line 3 holds a listed module, coloured as one.
  std::vector<unsigned char> Styles(Text().size());
  std::vector<TLineInfo> Lines;
  Tokenizer.Tokenize(Text(), {}, Styles.data(), Lines);
  if (Styles[Text().find("\n    ") + 5] != tsModule) AState.SkipWithError("the listed words are not known");
  Tokenize(AState, Tokenizer);
}

// The byte classes of the baseline: words, symbols, quotes, line ends, everything else.
constexpr std::array<unsigned char, 256> MakeClasses() {
  std::array<unsigned char, 256> Classes{};
  for (int C = 0; C < 256; ++C) {
    const bool Letter = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_' || C >= 0x80;
    const bool Word = Letter || (C >= '0' && C <= '9');
    Classes[C] = Word ? 1 : 0;
  }
  for (const char C : std::string_view(",.<>;:/?\\|!@#$%&*()-+=[{]}")) Classes[static_cast<unsigned char>(C)] = 2;
  Classes['"'] = 3;
  Classes['\n'] = 4;
  return Classes;
}
constexpr std::array<unsigned char, 256> CClasses = MakeClasses();

void Style_baseline(benchmark::State &AState) {
  const auto *const Bytes = reinterpret_cast<const unsigned char *>(Text().data());
  const std::size_t Length = Text().size();
  std::vector<unsigned char> Styles(Length);
  std::vector<TLineInfo> Lines;
  for (auto _ : AState) {
    Lines.clear();
    for (std::size_t I = 0; I < Length; ++I) {
      const unsigned char Class = CClasses[Bytes[I]];
      Styles[I] = Class;
      if (Class == 4) Lines.push_back({});
    }
    benchmark::DoNotOptimize(Styles.data());
    benchmark::DoNotOptimize(Lines.data());
  }
  if (Lines.size() != CLineCount) AState.SkipWithError("the lines were not counted");
  AState.SetBytesProcessed(AState.iterations() * static_cast<std::int64_t>(Length));
}

}  // namespace

BENCHMARK(Style_ours)->Name("Style/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Style_baseline)->Name("Style/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(StyleWithLists_ours)->Name("StyleWithLists/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Style_baseline)->Name("StyleWithLists/baseline")->Unit(benchmark::kMillisecond);

VEK_BENCHMARK_MAIN()
