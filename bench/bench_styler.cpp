// Styling and folding a large script with our styler against QScintilla's C++ lexer with folding
// on the same text: the whole document from an unstyled state, and one keystroke in its middle.

#include "bench/uBenchMain.h"
#include "controls/uStyler.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <iterator>
#include <memory>

namespace {

constexpr int CLineCount = 80000;

// About 2 MB in 80,000 lines: functions with comments, strings, numbers and calls.
const QByteArray &ScriptBytes() {
  static const QByteArray Bytes = GeneratedScript({"function Handler%1(who, item)",
                                     "  var total := CInt(GetObjProperty(item, \"count%1\")) + 0x1F;",
                                     "  if (total > %1 and who.cmdlevel)",
                                     "    SendSysMessage(who, \"Total %1\"); // told",
                                     "  endif",
                                     "  /* %1 kept for",
                                     "     later */ return uo.SendPacket(who, total);",
                                     "endfunction",
                                     ""},
                                    CLineCount);
  return Bytes;
}

enum TLexerKind { lkOurs, lkBaseline };

// An editor holding the script with the chosen lexer attached, folding on as in the application.
struct TEditor {
  QsciScintilla Editor;
  TVekStyler *Styler = nullptr;

  explicit TEditor(TLexerKind AKind) {
    Editor.setUtf8(true);
    Editor.setFolding(QsciScintilla::BoxedTreeFoldStyle);
    if (AKind == lkOurs) {
      Styler = new TVekStyler(&Editor);
      Styler->SetWords(tsKeyword, {"if", "endif", "var", "return"});
      Styler->SetWords(tsModule, {"uo"});
      Editor.setLexer(Styler);
    } else {
      auto *Lexer = new QsciLexerCPP(&Editor);
      Lexer->setFoldComments(true);
      Lexer->setFoldCompact(false);
      Editor.setLexer(Lexer);
    }
    Editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0ul);
    Editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(ScriptBytes().size()),
                         ScriptBytes().constData());
  }
  long Sci(unsigned int AMessage, unsigned long AWParam = 0, long ALParam = 0) {
    return Editor.SendScintilla(AMessage, AWParam, ALParam);
  }
  void StyleAll() { Sci(QsciScintillaBase::SCI_COLOURISE, 0, -1); }
  bool FullyStyled() { return Sci(QsciScintillaBase::SCI_GETENDSTYLED) == Sci(QsciScintillaBase::SCI_GETLENGTH); }
};

void FullStyle(benchmark::State &AState, TLexerKind AKind) {
  TEditor Editor(AKind);
  for (auto _ : AState) {
    AState.PauseTiming();
    Editor.Sci(QsciScintillaBase::SCI_CLEARDOCUMENTSTYLE);
    AState.ResumeTiming();
    Editor.StyleAll();
  }
  if (!Editor.FullyStyled()) AState.SkipWithError("the document is not fully styled");
  AState.SetBytesProcessed(AState.iterations() * ScriptBytes().size());
}

// Types one letter into the middle line and styles that line as a repaint would; the letter is
// taken out again untimed.
void Keystroke(benchmark::State &AState, TLexerKind AKind) {
  TEditor Editor(AKind);
  Editor.StyleAll();
  const long Line = CLineCount / 2 + 1;
  const long Position = Editor.Sci(QsciScintillaBase::SCI_POSITIONFROMLINE, Line) + 4;
  double Bytes = 0;
  for (auto _ : AState) {
    const qint64 Before = Editor.Styler != nullptr ? Editor.Styler->StyledBytes() : 0;
    Editor.Sci(QsciScintillaBase::SCI_INSERTTEXT, Position, reinterpret_cast<long>("x"));
    const long LineStart = Editor.Sci(QsciScintillaBase::SCI_POSITIONFROMLINE, Line);
    Editor.Sci(QsciScintillaBase::SCI_COLOURISE, LineStart, Editor.Sci(QsciScintillaBase::SCI_GETLINEENDPOSITION, Line));
    Bytes += Editor.Styler != nullptr ? double(Editor.Styler->StyledBytes() - Before)
                                      : double(Editor.Sci(QsciScintillaBase::SCI_GETENDSTYLED) - LineStart);
    AState.PauseTiming();
    Editor.Sci(QsciScintillaBase::SCI_DELETERANGE, Position, 1);
    Editor.StyleAll();
    AState.ResumeTiming();
  }
  AState.counters["bytes_restyled"] = benchmark::Counter(Bytes, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK_CAPTURE(FullStyle, ours, lkOurs)->Name("FullStyle/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullStyle, baseline, lkBaseline)->Name("FullStyle/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Keystroke, ours, lkOurs)->Name("Keystroke/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Keystroke, baseline, lkBaseline)->Name("Keystroke/baseline")->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication Application(argc, argv);
  return RunBenchmarks(&argc, argv);
}
