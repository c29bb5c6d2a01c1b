// Styling and folding a large script with our tokenizer, against QScintilla's built-in C++ lexer
// styling and folding the same text inside an editor.

#include "bench/uBenchMain.h"
#include "controls/uTokenizer.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <iterator>

namespace {

constexpr int CLineCount = 80000;

// One round of lines, with every kind of token and regions nested two deep.
const std::initializer_list<const char *> CTemplates = {"program Main%1(who)",
                                  "  var café%1 := GetAttribute(who, \"Str\") + 0x1F;",
                                  "  if (n%1 > 3 AND NOT who.dead) // check %1",
                                  "    uo.SendPacket(who, \"é%1\", 12ab);",
                                  "  endif",
                                  "/* block %1",
                                  "   comment */ return DAMAGE_FIRE;",
                                  "function Helper%1(byref list)",
                                  "  foreach x in list",
                                  "    x := x * %1; endforeach",
                                  "endfunction",
                                  "endprogram",
                                  ""};

// An 80,000-line script of about 2 MB in UTF-8.
QByteArray ScriptBytes() { return GeneratedScript(CTemplates, CLineCount); }

const QByteArray &Script() {
  static const QByteArray Instance = ScriptBytes();
  return Instance;
}


void Style_ours(benchmark::State &AState) {
  const TTokenizer Tokenizer = DesignTokenizer();
  const std::string_view Text(Script().constData(), static_cast<std::size_t>(Script().size()));
  std::vector<unsigned char> Styles(Text.size());
  std::vector<TLineInfo> Lines;
  for (auto _ : AState) {
    Tokenizer.Tokenize(Text, {}, Styles.data(), Lines);
    benchmark::DoNotOptimize(Styles.data());
    benchmark::DoNotOptimize(Lines.data());
  }
  // Every round of the templates closes what it opens.
  if (Lines.size() != CLineCount || Lines[std::size(CTemplates) - 1].EndState != TTokenState())
    AState.SkipWithError("the script was not tokenized line by line");
  AState.SetBytesProcessed(AState.iterations() * static_cast<std::int64_t>(Text.size()));
}

void Style_baseline(benchmark::State &AState) {
  QsciScintilla Editor;
  QsciLexerCPP Lexer;
  Editor.setUtf8(true);
  Editor.setLexer(&Lexer);
  // Sets the lexer's "fold" property, so it folds as well as styles; the script has no braces, so
  // its block comments are what it folds.
  Editor.setFolding(QsciScintilla::BoxedTreeFoldStyle);
  Lexer.setFoldComments(true);
  Editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0ul);
  Editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(Script().size()),
                       Script().constData());
  for (auto _ : AState) Editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0ul, -1l);
  // Line 6 lies inside the first block comment.
  if ((Editor.SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, 6ul) & CFoldLevelNumberMask) <= CFoldLevelBase)
    AState.SkipWithError("the baseline did not fold");
  AState.SetBytesProcessed(AState.iterations() * static_cast<std::int64_t>(Script().size()));
}

}  // namespace

BENCHMARK(Style_ours)->Name("Style/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Style_baseline)->Name("Style/baseline")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication Application(argc, argv);
  return RunBenchmarks(&argc, argv);
}
