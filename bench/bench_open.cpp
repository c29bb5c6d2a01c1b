// Big files: opening a 20 MB and a 200 MB script in the program against a bare QScintilla window
// that reads the same file and sets its text, each in a process of its own so that its peak
// memory is its own; and a keystroke in the middle of a 10 MB line against the same in a bare
// QScintilla holding the same line.

#include "bench/uBenchChild.h"
#include "bench/uBenchMain.h"
#include "bench/uBenchWidgets.h"
#include "common/uCommon.h"
#include "controls/uCodeMemo.h"
#include "editor/uDocumentLoader.h"
#include "editor/uEditor.h"
#include "settings/uSettings.h"
#include "shell/uPrincipal.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

namespace {

const char *const COursArgument = "--open-ours";
const char *const CBaselineArgument = "--open-baseline";

// What a child reports to the benchmark: the seconds from asking for the file to its first
// paint, and its peak memory.
void Report(const QElapsedTimer &ATimer) {
  // One line per child: seconds to six decimals, then VmHWM, the peak resident size.
  std::printf("%.6f %lld\n", double(ATimer.nsecsElapsed()) / 1e9, static_cast<long long>(ProcessMemory("VmHWM")));
}

// The full main window is shown and pending events are drained before the timer starts, so
// start-up work is not counted; only the open until the first page exists and the window repaints
// is timed.
int OpenOurs(int &AArgc, char **AArgv, const QString &AFileName) {
  QApplication Application(AArgc, AArgv);
  TBenchConfig Config;
  TFrmPrincipal Window;
  Window.show();
  QCoreApplication::processEvents();
  QElapsedTimer Timer;
  Timer.start();
  Window.EditorOpen(AFileName);
  while (Window.MainPages->count() == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  Window.repaint();
  Report(Timer);
  return 0;
}

// Same shape as OpenOurs: window shown before the timer, then read all, decode as UTF-8, set the
// text and repaint. It returns 1 if the file cannot be opened, and prints no report then.
int OpenBaseline(int &AArgc, char **AArgv, const QString &AFileName) {
  QApplication Application(AArgc, AArgv);
  QMainWindow Window;
  auto *Editor = new QsciScintilla(&Window);
  Editor->setUtf8(true);
  Window.setCentralWidget(Editor);
  Window.resize(1016, 666);
  Window.show();
  QCoreApplication::processEvents();
  QElapsedTimer Timer;
  Timer.start();
  {
    QFile File(AFileName);
    if (!File.open(QIODevice::ReadOnly)) return 1;
    Editor->setText(QString::fromUtf8(File.readAll()));
  }
  Window.repaint();
  Report(Timer);
  return 0;
}

// A script of at least ABytes bytes, LF line ends.
QByteArray Script(qsizetype ABytes) {
  // One block of 20,000 generated lines is repeated until the size is reached, so the numbers in
  // the text repeat from one block to the next.
  const QByteArray Block =
      GeneratedScript({"    var total_%1 := CInt(GetObjProperty(who, \"count%1\")) + 1;", "    if (total_%1 > 3)",
                       "        SendSysMessage(who, \"Too many: %1\");", "    endif", "", "// Checks the player %1.",
                       "function Helper%1(who, amount)", "    return amount * 2;", "endfunction"},
                      20000);
  QByteArray Bytes;
  // The last append can overshoot ABytes by up to one block; reserving that much avoids a
  // reallocation.
  Bytes.reserve(ABytes + Block.size());
  while (Bytes.size() < ABytes) Bytes += Block;
  return Bytes;
}

// One file per size, shared by ours and the baseline; Peaks holds the largest child peak for each
// child argument.
struct TOpenCase {
  QString FileName;
  std::map<std::string, qint64> Peaks;
};

QString GProgram;
std::unique_ptr<QTemporaryDir> GFiles;
std::map<std::string, TOpenCase> GOpenCases;

void Open(benchmark::State &AState, const std::string &ASize, qsizetype ABytes, const char *AArgument) {
  TOpenCase &Case = GOpenCases[ASize];
  // The file is written on the first run of a size only; a failed open or write skips the run.
  if (Case.FileName.isEmpty()) {
    Case.FileName = GFiles->filePath(QString::fromStdString(ASize) + QStringLiteral(".src"));
    QFile File(Case.FileName);
    if (!File.open(QIODevice::WriteOnly) || File.write(Script(ABytes)) < 0) AState.SkipWithError("no file");
  }
  for (auto _ : AState) {
    // An empty result ends the loop early; otherwise the peak is the maximum over all iterations.
    const std::optional<qint64> ChildPeak = RunTimedChild(AState, GProgram, {QString::fromLatin1(AArgument), Case.FileName});
    if (!ChildPeak) break;
    qint64 &Peak = Case.Peaks[AArgument];
    Peak = std::max(Peak, *ChildPeak);
  }
  // The code treats peaks as bytes: 524,288,000 / 1,048,576 = 500 MB.
  AState.counters["peak_MB"] = double(Case.Peaks[AArgument]) / (1 << 20);
}

// A 10 MB line of statements, in an editor of ours or a bare QScintilla, shown.
struct TLongLine {
  // Members are destroyed in reverse order, so both editors go before Config.
  std::unique_ptr<TBenchConfig> Config = std::make_unique<TBenchConfig>();
  std::unique_ptr<TFrmEditor> Editor;
  std::unique_ptr<QsciScintilla> Bare;
};
std::unique_ptr<TLongLine> GLongLine;

QsciScintilla *LongLine(bool ABare) {
  // The 22-byte statement is repeated 10,000,000/22 = 454,545 times, which is 9,999,990 bytes with
  // no line break.
  const QByteArray Line = QByteArray("x := Foo(who, 1) + 2; ").repeated(10'000'000 / 22);
  if (ABare) {
    if (!GLongLine->Bare) {
      GLongLine->Bare = std::make_unique<QsciScintilla>();
      GLongLine->Bare->setUtf8(true);
      GLongLine->Bare->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(Line.size()),
                                     Line.constData());
      GLongLine->Bare->resize(900, 700);
      GLongLine->Bare->show();
    }
    return GLongLine->Bare.get();
  }
  if (!GLongLine->Editor) {
    GLongLine->Editor = std::make_unique<TFrmEditor>(nullptr);
    GLongLine->Editor->NewFile(pftScript);
    GLongLine->Editor->Memo->LoadText(QString::fromLatin1(Line));
    GLongLine->Editor->resize(900, 700);
    GLongLine->Editor->show();
  }
  return GLongLine->Editor->Memo;
}

// A letter typed in the middle of the line and taken back, with a repaint after each key.
void TypeInLongLine(benchmark::State &AState, bool ABare) {
  QsciScintilla *Control = LongLine(ABare);
  // Puts the caret at half the document length, the middle of the single line. The repaint here
  // keeps the first layout out of the timed loop.
  Control->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, Control->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) / 2);
  Control->viewport()->repaint();
  for (auto _ : AState) {
    Press(Control, Qt::Key_X, QStringLiteral("x"));
    Control->viewport()->repaint();
    Press(Control, Qt::Key_Backspace);
    Control->viewport()->repaint();
  }
}

// A size is printed only when both kinds reported a peak above zero.
void PrintPeaks() {
  for (const auto &[Size, Case] : GOpenCases) {
    const qint64 Ours = Case.Peaks.count(COursArgument) ? Case.Peaks.at(COursArgument) : 0;
    const qint64 Baseline = Case.Peaks.count(CBaselineArgument) ? Case.Peaks.at(CBaselineArgument) : 0;
    if (Ours > 0 && Baseline > 0)
      std::printf("%-40s peak memory ours / baseline = %.3g (%lld MB / %lld MB)\n", ("Open/" + Size).c_str(),
                  double(Ours) / double(Baseline), static_cast<long long>(Ours >> 20),
                  static_cast<long long>(Baseline >> 20));
  }
}

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Child modes are checked before any QApplication exists, because each child builds its own.
  if (argc > 2 && std::strcmp(argv[1], COursArgument) == 0)
    return OpenOurs(argc, argv, QString::fromLocal8Bit(argv[2]));
  if (argc > 2 && std::strcmp(argv[1], CBaselineArgument) == 0)
    return OpenBaseline(argc, argv, QString::fromLocal8Bit(argv[2]));
  QApplication Application(argc, argv);
  // Open starts the children by running this same program.
  GProgram = QCoreApplication::applicationFilePath();
  GFiles = std::make_unique<QTemporaryDir>();
  GLongLine = std::make_unique<TLongLine>();
  // The 20 MB file gets three runs and the 200 MB file one. With manual time, only the time set on
  // the state (which RunTimedChild receives) is reported.
  for (const auto &[Size, Bytes, Iterations] :
       {std::tuple<std::string, qsizetype, int>{"20MB", 20'000'000, 3}, {"200MB", 200'000'000, 1}})
    for (const auto &[Kind, Argument] :
         {std::pair<std::string, const char *>{"ours", COursArgument}, {"baseline", CBaselineArgument}})
      benchmark::RegisterBenchmark(("Open/" + Size + "/" + Kind).c_str(), Open, Size, Bytes, Argument)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime()
          ->Iterations(Iterations);
  benchmark::RegisterBenchmark("TypeInLongLine/10MB/ours", TypeInLongLine, false)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("TypeInLongLine/10MB/baseline", TypeInLongLine, true)->Unit(benchmark::kMillisecond);
  const int Result = RunBenchmarks(&argc, argv);
  PrintPeaks();
  // The long-line widgets are deleted here, while the QApplication local is still alive.
  GLongLine.reset();
  return Result;
}
