// Opening a large script in the code editor control, against feeding the same text, already
// decoded and with its tabs expanded, into a bare QScintilla. Also prints the heap each holds.

#include "bench/uBenchMain.h"
#include "common/uTextFile.h"
#include "controls/uCodeMemo.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <malloc.h>

namespace {

constexpr int CLineCount = 80000;
constexpr int CTabSize = 8;

// An 80,000-line script of about 2 MB in the 8-bit code page, indented with tabs.
QByteArray ScriptBytes() {
  return GeneratedScript({"\tvar caf\xE9_%1 := GetObjProperty(who, \"x\");",
                                   "\tif (n\xE9%1 > 3)",
                                   "\t\tSendSysMessage(who, \"\x80 %1\");",
                                   "\tendif",
                                   "",
                                   "// \xAB%1\xBB",
                                   "\t\tvar total\xE9 := CInt(GetObjProperty(item, \"count%1\")) + 1;"},
                         CLineCount, "\r\n");
}

struct TSample {
  QTemporaryDir Dir;
  QString FileName;
  // What the editor ends up holding: decoded, tabs expanded, lines joined by LF.
  QString Text;

  TSample() : FileName(Dir.filePath(QStringLiteral("large.src"))) {
    const QByteArray Bytes = ScriptBytes();
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size()) std::abort();
    Text = SplitLines(DecodeText(Bytes)).join(u'\n').replace(u'\t', QString(CTabSize, u' '));
  }
};

const TSample &Sample() {
  static const TSample Instance;
  return Instance;
}

void LoadBare(QsciScintilla &AEditor, const QString &AText) {
  const QByteArray Bytes = AText.toUtf8();
  AEditor.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
  AEditor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(Bytes.size()), Bytes.constData());
}

// A bare editor as cheap to load as it gets: no undo history is recorded.
void SetUpBare(QsciScintilla &AEditor) {
  AEditor.setUtf8(true);
  AEditor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0ul);
}

void Open_ours(benchmark::State &AState) {
  TCodeMemo Memo(nullptr);
  Memo.SetTabSize(CTabSize);
  for (auto _ : AState) Memo.LoadText(ReadTextFile(Sample().FileName));
  if (Memo.Lines().join(u'\n') != Sample().Text) AState.SkipWithError("the control holds another text");
}

void Load_ours(benchmark::State &AState) {
  TCodeMemo Memo(nullptr);
  Memo.SetTabSize(CTabSize);
  const QString Text = ReadTextFile(Sample().FileName);
  for (auto _ : AState) Memo.LoadText(Text);
}

void Open_baseline(benchmark::State &AState) {
  QsciScintilla Editor;
  SetUpBare(Editor);
  for (auto _ : AState) LoadBare(Editor, Sample().Text);
}

size_t HeapInUse() {
  const struct mallinfo2 Info = mallinfo2();
  return Info.uordblks + Info.hblkhd;
}

// The heap one loaded editor adds, its input excluded.
size_t OursHeap() {
  const QString Text = ReadTextFile(Sample().FileName);
  const size_t Before = HeapInUse();
  TCodeMemo Memo(nullptr);
  Memo.SetTabSize(CTabSize);
  Memo.LoadText(Text);
  return HeapInUse() - Before;
}

size_t BaselineHeap() {
  const size_t Before = HeapInUse();
  QsciScintilla Editor;
  SetUpBare(Editor);
  LoadBare(Editor, Sample().Text);
  return HeapInUse() - Before;
}

void PrintHeap() {
  // The first widgets fill Qt's shared caches, which neither document should be charged for.
  OursHeap();
  BaselineHeap();
  const double Ours = double(OursHeap());
  const double Baseline = double(BaselineHeap());
  std::printf("%-40s ours %.2f MB, baseline %.2f MB, ours / baseline = %.2f\n", "Open heap per document",
              Ours / 1e6, Baseline / 1e6, Ours / Baseline);
}

}  // namespace

BENCHMARK(Open_ours)->Name("Open/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Open_baseline)->Name("Open/baseline")->Unit(benchmark::kMillisecond);
// The control's own share of opening: the file already read.
BENCHMARK(Load_ours)->Name("Load/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Open_baseline)->Name("Load/baseline")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication Application(argc, argv);
  const int Result = RunBenchmarks(&argc, argv);
  PrintHeap();
  return Result;
}
