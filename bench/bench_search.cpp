// Searching at size: find in files over a generated tree of 2,000 scripts against grep -rn of the
// same pattern, and Replace all of a word that occurs 100,000 times in an 80,000-line script
// against one bare replacement of the whole text by the result.

#include "bench/uBenchMain.h"
#include "bench/uBenchTree.h"
#include "common/uFileSearch.h"
#include "controls/uCodeMemo.h"

#include <QApplication>

namespace {

// Both find-in-files cases look for this same text, so the match counts of the search and of grep
// can be compared.
const char *const CPattern = "ApplyDamage(";

const TScriptTree &Tree() {
  // Static, so the tree of generated scripts is made once, on the first call, and both
  // find-in-files cases reuse it.
  static const TScriptTree Instance(
      {"    var caster_%1 := GetObjProperty(who, \"caster\");", "    if (skill%1 > 30)",
       "        SendSysMessage(who, \"You feel weaker %1\");", "    endif", "",
       "// Damage handling for mobile %1", "        var total := CInt(GetObjProperty(item, \"count%1\")) + 1;",
       "    foreach mobile in ListMobilesNearLocation(x, y, z, %1)", "        ApplyDamage(mobile, %1);",
       "    endforeach", "    return GetAttribute(who, \"strength\") + %1;", "    sleepms(%1);",
       "    var name := Lower(who.name) + \"%1\";", "    PrintTextAbove(who, \"*%1*\");",
       "    if (!who.dead)", "        EraseObjProperty(who, \"target%1\");", "    endif",
       "    var list := array{ %1, 2, 3 };", "    list.append(%1);", "    return 0;"});
  return Instance;
}

void FindInFiles_ours(benchmark::State &AState) {
  TSearchOptions Options;
  Options.Text = QString::fromUtf8(CPattern);
  Options.MatchCase = true;
  // Never set, so every round searches the whole tree.
  const std::atomic<bool> Stop = false;
  // The tree is made before the clock runs.
  const QString Folder = Tree().Path();
  qsizetype Matches = 0;
  for (auto _ : AState) {
    // Reset each round so the counter reports the matches of one run, not a sum over all rounds.
    Matches = 0;
    // Matches arrive in batches through the callback; only their number is kept.
    TFileSearch(Folder, Options).Run(Stop, [&Matches](const TFileSearchCounts &, QList<TFileMatch> &&AFound) {
      Matches += AFound.size();
    });
  }
  AState.counters["matches"] = double(Matches);
}

void FindInFiles_baseline(benchmark::State &AState) { GrepBaseline(AState, CPattern, Tree().Path()); }

// An 80,000-line script holding "gold" 100,000 times, ten in every eight lines.
QString ReplaceScript() {
  // Each round of eight template lines holds "gold" 2+1+1+0+0+2+2+2 = 10 times, so 80,000 lines
  // give 10,000 rounds and 100,000 words.
  return QString::fromUtf8(GeneratedScript({"    var gold%1 := GetObjProperty(who, \"gold\");", "    if (gold%1 > 3)",
                                            "        SendSysMessage(who, \"You have gold %1\");", "    endif", "",
                                            "// gold and more gold %1",
                                            "        var total := CInt(GetObjProperty(item, \"gold%1\")) + gold;",
                                            "    gold := gold + %1;"},
                                           80000));
}

TSearchOptions GoldSearch() {
  TSearchOptions Options;
  Options.Text = QStringLiteral("gold");
  // Case is matched, so only the lower-case word counts, as in the baseline's plain byte
  // replacement.
  Options.MatchCase = true;
  return Options;
}

void ReplaceAll_ours(benchmark::State &AState) {
  TCodeMemo Memo(nullptr);
  const QString Text = ReplaceScript();
  const TTextSearch Search(GoldSearch());
  int Count = 0;
  for (auto _ : AState) {
    AState.PauseTiming();
    // Reloaded before every round and not timed: after one replacement no "gold" is left for the
    // next.
    Memo.LoadText(Text);
    AState.ResumeTiming();
    Count = Memo.ReplaceAll(Search, QStringLiteral("silver"));
  }
  // Checks the count of the last round only; every round starts from the same text.
  if (Count != 100000) AState.SkipWithError("not every word was replaced");
}

void ReplaceAll_baseline(benchmark::State &AState) {
  QsciScintilla Editor;
  Editor.setUtf8(true);
  const QByteArray Text = ReplaceScript().toUtf8();
  // The replaced text is made once, outside the clock, so the baseline times only writing the
  // result into the editor.
  const QByteArray Result = QByteArray(Text).replace("gold", "silver");
  for (auto _ : AState) {
    AState.PauseTiming();
    // Loading goes uncollected and the history is then emptied, so the timed replacement starts
    // from an empty undo history.
    Editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0ul);
    Editor.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    Editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(Text.size()), Text.constData());
    Editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1ul);
    Editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    AState.ResumeTiming();
    // The target spans the whole document, which holds exactly the bytes of Text after the clear
    // and the append.
    Editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, 0ul, long(Text.size()));
    Editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<uintptr_t>(Result.size()),
                         Result.constData());
  }
}

}  // namespace

BENCHMARK(FindInFiles_ours)->Name("FindInFiles/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FindInFiles_baseline)->Name("FindInFiles/baseline")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReplaceAll_ours)->Name("ReplaceAll/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReplaceAll_baseline)->Name("ReplaceAll/baseline")->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv) {
  // Offscreen unless a platform is already set, so the widgets can be made without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication Application(argc, argv);
  return RunBenchmarks(&argc, argv);
}
