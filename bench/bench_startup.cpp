// Starting the program: a process that builds the main window, shows it and paints it once,
// against a process that does the same with a bare window holding a QScintilla editor. Both are
// this same program, so both load the same libraries; each start is timed from launch to exit.

#include "bench/uBenchMain.h"
#include "common/uCommon.h"
#include "shell/uPrincipal.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>

namespace {

const char *const COursArgument = "--start-ours";
const char *const CBaselineArgument = "--start-baseline";

// Shows AWindow and paints it once, as the first frame a user sees.
void ShowAndPaint(QWidget &AWindow) {
  AWindow.show();
  QCoreApplication::processEvents();
  AWindow.repaint();
}

int StartOurs(int &AArgc, char **AArgv) {
  QApplication Application(AArgc, AArgv);
  QIcon::setThemeName(QStringLiteral("breeze"));
  // A first start: a fresh folder for the configuration files.
  QTemporaryDir Dir;
  SetAppDir(Dir.path());
  TFrmPrincipal Window;
  Window.ShowStored();
  ShowAndPaint(Window);
  return 0;
}

int StartBaseline(int &AArgc, char **AArgv) {
  QApplication Application(AArgc, AArgv);
  QMainWindow Window;
  Window.setCentralWidget(new QsciScintilla(&Window));
  Window.resize(1016, 666);
  ShowAndPaint(Window);
  return 0;
}

QString GProgram;

void Start(benchmark::State &AState, const char *AArgument) {
  for (auto _ : AState)
    if (QProcess::execute(GProgram, {QString::fromLatin1(AArgument)}) != 0) AState.SkipWithError("the start failed");
}

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc > 1 && std::strcmp(argv[1], COursArgument) == 0) return StartOurs(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], CBaselineArgument) == 0) return StartBaseline(argc, argv);
  GProgram = QString::fromLocal8Bit(argv[0]);
  // Wall time: the work is in the started processes, not in this one.
  benchmark::RegisterBenchmark("Startup/ours", Start, COursArgument)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("Startup/baseline", Start, CBaselineArgument)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  return RunBenchmarks(&argc, argv);
}
