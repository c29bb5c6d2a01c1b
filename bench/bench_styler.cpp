// Styling and folding a large script inside Scintilla with our styler, against QScintilla's C++
// lexer styling and folding the same text with the same words as keywords: the whole document
// from an unstyled state, and the line a keystroke changed in its middle.
//
// Both know six word lists of 5,000 words each, as a real server's lists hold them. The C++
// lexer gets them as its keyword sets, in lower case and matched ignoring case as ours are.

#include "bench/uBenchMain.h"
#include "bench/uBenchWords.h"
#include "controls/uSciGuards.h"
#include "controls/uStyler.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <array>
#include <memory>

namespace {

constexpr int CLineCount = 80000;

const QStringList &Words(TTokenStyle AStyle) {
  static const std::array<QStringList, tsMember + 1> Lists = [] {
    std::array<QStringList, tsMember + 1> Result;
    for (const TTokenStyle Style : CListStyles) Result[Style] = GeneratedWords(Style, CWordsPerList);
    return Result;
  }();
  return Lists[AStyle];
}

// About 3 MB in 80,000 lines: functions with comments, strings, numbers and calls, the words drawn
// from all over the lists.
const QByteArray &ScriptBytes() {
  static const QByteArray Bytes = [] {
    const char *const Templates[] = {"function Handler%1(who, item)",
                                     "  var total := {F}(GetObjProperty(item, \"count%1\")) + 0x1F * {C};",
                                     "  if (total > %1 and who.{M})",
                                     "    {D}.{F}(who, \"Total %1\", {I}); // told",
                                     "  endif",
                                     "  /* %1 kept for",
                                     "     later */ return uo.SendPacket(who, {C}, {U});",
                                     "endfunction",
                                     ""};
    const std::pair<const char *, TTokenStyle> Slots[] = {{"{F}", tsFunction}, {"{C}", tsConstant},
                                                          {"{M}", tsMember},   {"{D}", tsModule},
                                                          {"{I}", tsIdentifier}};
    QByteArray Result;
    for (int Line = 0; Line < CLineCount; ++Line) {
      QByteArray Text = QByteArray(Templates[Line % std::size(Templates)]).replace("%1", QByteArray::number(Line));
      for (const auto &[Slot, Style] : Slots)
        Text.replace(Slot, Words(Style)[(Line * 7919) % CWordsPerList].toUtf8());
      // A word in no list, as many of a script's names are.
      Text.replace("{U}", "unknown" + QByteArray::number(Line));
      Result += Text + '\n';
    }
    return Result;
  }();
  return Bytes;
}

// The C++ lexer with the six lists as its keyword sets 1, 2 and 4 (the sets it colours
// identifiers from).
class TListedCppLexer : public QsciLexerCPP {
public:
  explicit TListedCppLexer(QObject *AOwner) : QsciLexerCPP(AOwner, true) {
    const auto Join = [](std::initializer_list<TTokenStyle> AStyles) {
      QStringList All;
      for (const TTokenStyle Style : AStyles) All += Words(Style);
      return All.join(u' ').toLower().toUtf8();
    };
    FSets = {Join({tsKeyword, tsIdentifier}), Join({tsFunction, tsMember}), Join({tsConstant, tsModule})};
  }
  const char *keywords(int ASet) const override {
    switch (ASet) {
      case 1: return FSets[0].constData();
      case 2: return FSets[1].constData();
      case 4: return FSets[2].constData();
      default: return QsciLexerCPP::keywords(ASet);
    }
  }

private:
  std::array<QByteArray, 3> FSets;
};

// ours, the C++ lexer with the six lists, the C++ lexer with only its own few C++ keywords.
enum TLexerKind { lkOurs, lkBaseline, lkBaselineOwnKeywords };

// An editor holding the script with the chosen lexer attached, folding on as in the application.
struct TEditor {
  QsciScintilla Editor;
  TVekStyler *Styler = nullptr;

  explicit TEditor(TLexerKind AKind) {
    Editor.setUtf8(true);
    Editor.setFolding(QsciScintilla::BoxedTreeFoldStyle);
    if (AKind == lkOurs) {
      Styler = new TVekStyler(&Editor);
      for (const TTokenStyle Style : CListStyles) Styler->SetWords(Style, Words(Style));
      Editor.setLexer(Styler);
    } else {
      QsciLexerCPP *Lexer = AKind == lkBaseline ? new TListedCppLexer(&Editor) : new QsciLexerCPP(&Editor, true);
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
  // Styles one line as the lexer's own entry point does it: ours is called directly, the C++ lexer
  // is run by Scintilla, which is where it lives.
  void StyleLine(long ALine) {
    const long Start = Sci(QsciScintillaBase::SCI_POSITIONFROMLINE, ALine);
    const long End = Sci(QsciScintillaBase::SCI_GETLINEENDPOSITION, ALine);
    if (Styler != nullptr)
      Styler->styleText(int(Start), int(End));
    else
      Sci(QsciScintillaBase::SCI_COLOURISE, Start, End);
  }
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
  // Line 1 holds "total", in no list, at column 6 and a listed function at column 15.
  const long Line1 = Editor.Sci(QsciScintillaBase::SCI_POSITIONFROMLINE, 1);
  const auto StyleAt = [&](long APosition) { return Editor.Sci(QsciScintillaBase::SCI_GETSTYLEAT, APosition); };
  if (AKind != lkBaselineOwnKeywords && StyleAt(Line1 + 6) == StyleAt(Line1 + 15))
    AState.SkipWithError("the listed words are not coloured");
  AState.SetBytesProcessed(AState.iterations() * ScriptBytes().size());
}

// Restyles the middle line after one letter was typed into it. Typing the letter and taking it
// out again are not timed, and they go unreported: QScintilla's accessibility support counts the
// characters before every reported change, which would make each round last milliseconds.
void Keystroke(benchmark::State &AState, TLexerKind AKind) {
  TEditor Editor(AKind);
  Editor.StyleAll();
  const long Line = CLineCount / 2 + 1;
  const long Position = Editor.Sci(QsciScintillaBase::SCI_POSITIONFROMLINE, Line) + 4;
  const auto Styled = [&] { return Editor.Styler != nullptr ? Editor.Styler->StyledBytes() : 0; };
  qint64 Restyled = 0;
  for (auto _ : AState) {
    AState.PauseTiming();
    {
      const TQuietEdits Quiet(Editor.Editor);
      Editor.Sci(QsciScintillaBase::SCI_INSERTTEXT, Position, reinterpret_cast<long>("x"));
    }
    AState.ResumeTiming();
    const qint64 Before = Styled();
    Editor.StyleLine(Line);
    Restyled += Styled() - Before;
    AState.PauseTiming();
    {
      const TQuietEdits Quiet(Editor.Editor);
      Editor.Sci(QsciScintillaBase::SCI_DELETERANGE, Position, 1);
    }
    Editor.StyleLine(Line);
    AState.ResumeTiming();
  }
  if (Editor.Styler != nullptr)
    AState.counters["bytes_restyled"] = benchmark::Counter(double(Restyled), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK_CAPTURE(FullStyle, ours, lkOurs)->Name("FullStyle/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullStyle, baseline, lkBaseline)->Name("FullStyle/baseline")->Unit(benchmark::kMillisecond);
// The C++ lexer looks its keywords up one by one among those with the same first letter, so long
// lists slow it down; for scale, the same styling against it knowing only its few C++ keywords.
BENCHMARK_CAPTURE(FullStyle, ours, lkOurs)->Name("FullStyleAgainstFewKeywords/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullStyle, baseline, lkBaselineOwnKeywords)
    ->Name("FullStyleAgainstFewKeywords/baseline")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Keystroke, ours, lkOurs)->Name("Keystroke/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Keystroke, baseline, lkBaseline)->Name("Keystroke/baseline")->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication Application(argc, argv);
  return RunBenchmarks(&argc, argv);
}
