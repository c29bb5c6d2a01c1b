// Reading what scripts declare: indexing a generated tree of 2,000 scripts (60 MB) as learning
// from scripts does, against grep -rn "function" over the same tree; and the upkeep of the outline
// and the block marks per keystroke at the end of an 80,000-line script, against the same in a
// one-line document, with and without the scan that follows a pause in the typing, and that scan
// alone against one plain pass over the document's bytes.

#include "bench/uBenchMain.h"
#include "bench/uBenchTree.h"
#include "bench/uBenchWidgets.h"
#include "controls/uCodeMemo.h"
#include "controls/uScriptWatch.h"
#include "editor/uEditor.h"
#include "settings/uLearn.h"

#include <QApplication>
#include <QEventLoop>

#include <cstring>
#include <map>
#include <memory>

namespace {

// Functions with comments, constants, variables, strings and nested blocks, as scripts have them.
#define VEK_SCRIPT_TEMPLATES                                                                                       \
  {"// Deals the damage of spell %1.", "function Spell%1(caster, target, amount := 10)",                           \
   "    var total_%1 := CInt(GetObjProperty(target, \"count%1\")) + 1;", "    if (total_%1 > 3)",                 \
   "        SendSysMessage(caster, \"Too many: %1 function endfunction\");", "    endif",                         \
   "    foreach mobile in ListMobilesNearLocation(x, y, z, %1)", "        ApplyDamage(mobile, amount);",          \
   "    endforeach", "    /* return early when dead %1 */", "    return amount * 2;", "endfunction", "",        \
   "const MAX_SPELL_%1 := %1;", "var spell_list_%1 := array{ %1, 2, 3 };", ""}

const TScriptTree &Tree() {
  static const TScriptTree Instance(VEK_SCRIPT_TEMPLATES);
  return Instance;
}

void Index_ours(benchmark::State &AState) {
  const QString Folder = Tree().Path();
  qsizetype Functions = 0;
  for (auto _ : AState) {
    TLearnJob Job(Folder, nullptr);
    QEventLoop Loop;
    QObject::connect(&Job, &TLearnJob::Finished, &Loop, &QEventLoop::quit, Qt::QueuedConnection);
    Job.Start();
    Loop.exec();
    Functions = Job.Words().Entries(llFunctions).size();
  }
  AState.counters["functions"] = double(Functions);
}

void Index_baseline(benchmark::State &AState) { GrepBaseline(AState, "function", Tree().Path()); }

// One editor per document size, shown, kept for every case on it.
struct TFixtures {
  TBenchConfig Config;
  std::map<int, std::unique_ptr<TFrmEditor>> Editors;
};
std::unique_ptr<TFixtures> GFixtures;

// An editor holding a script of ALines lines with the caret on a new last line, the only one
// shown, none of the others with a scan still to come that would run during its case.
TFrmEditor &Editor(int ALines) {
  for (auto &[Lines, Other] : GFixtures->Editors)
    if (Lines != ALines) {
      Other->hide();
      Other->ScriptWatch()->ScanNow();
    }
  std::unique_ptr<TFrmEditor> &Editor = GFixtures->Editors[ALines];
  if (Editor) {
    Editor->show();
    QApplication::processEvents();
    return *Editor;
  }
  Editor = std::make_unique<TFrmEditor>(nullptr);
  Editor->NewFile(pftScript);
  Editor->Memo->LoadText(QString::fromUtf8(GeneratedScript(VEK_SCRIPT_TEMPLATES, ALines)));
  Editor->resize(900, 700);
  Editor->show();
  Editor->Memo->SetCursor(0, Editor->Memo->lines() - 1);
  Editor->ScriptWatch()->ScanNow();
  QApplication::processEvents();
  return *Editor;
}

void Type(TFrmEditor &AEditor, int AKey, const QString &AText = QString()) {
  Press(AEditor.Memo, AKey, AText);
  QApplication::processEvents();
}

// A character typed and taken back, with the events that follow; AWithScan: the scan a pause
// brings too, as when the user types one key and stops.
void Keystroke(benchmark::State &AState, int ALines, bool AWithScan) {
  TFrmEditor &Document = Editor(ALines);
  if (!Document.ScriptWatch()->Enabled()) return AState.SkipWithError("the script watch is off");
  for (auto _ : AState) {
    Type(Document, Qt::Key_X, QStringLiteral("x"));
    if (AWithScan) Document.ScriptWatch()->ScanNow();
    Type(Document, Qt::Key_Backspace);
    if (AWithScan) Document.ScriptWatch()->ScanNow();
  }
}

// One reading of the whole text after a change (an unchanged text is not read again); the change
// itself is not timed.
void Scan_ours(benchmark::State &AState) {
  TFrmEditor &Document = Editor(80000);
  bool Typed = false;
  for (auto _ : AState) {
    AState.PauseTiming();
    Typed = !Typed;
    Typed ? Type(Document, Qt::Key_X, QStringLiteral("x")) : Type(Document, Qt::Key_Backspace);
    AState.ResumeTiming();
    Document.ScriptWatch()->ScanNow();
  }
  // After the timed loop: the text goes back as it was for the cases after this one.
  if (Typed) Type(Document, Qt::Key_Backspace);
  AState.counters["declarations"] = double(Document.ScriptWatch()->Facts().Declarations.size());
}

// The least any reading of the whole text costs: one pass over its bytes.
void Scan_baseline(benchmark::State &AState) {
  TFrmEditor &Document = Editor(80000);
  const long Length = Document.Memo->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  qsizetype Lines = 0;
  for (auto _ : AState) {
    const auto *Text =
        reinterpret_cast<const char *>(Document.Memo->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    Lines = 0;
    for (const char *At = Text, *End = Text + Length; (At = static_cast<const char *>(std::memchr(At, '\n', End - At)));
         ++At)
      ++Lines;
    benchmark::DoNotOptimize(Lines);
  }
}

void Register() {
  benchmark::RegisterBenchmark("Index2000Scripts/ours", &Index_ours)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("Index2000Scripts/baseline", &Index_baseline)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  for (const bool WithScan : {false, true}) {
    const std::string Case = WithScan ? "KeystrokeAndScan/80000lines" : "Keystroke/80000lines";
    benchmark::RegisterBenchmark((Case + "/ours").c_str(), &Keystroke, 80000, WithScan)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((Case + "/baseline").c_str(), &Keystroke, 1, WithScan)->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("Scan/80000lines/ours", &Scan_ours)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Scan/80000lines/baseline", &Scan_baseline)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char **argv) { return RunWidgetBenchmarks(argc, argv, GFixtures, Register); }
