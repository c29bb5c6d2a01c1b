// The memory a big vocabulary takes: a 50 MB functions.txt loaded by one editor, and by four,
// against the list's own lines held as a string list (what holding the list at all costs). Each
// case runs in a process of its own and reports how much its resident memory grew.

#include "bench/uBenchChild.h"
#include "bench/uBenchMain.h"
#include "common/uCommon.h"
#include "common/uTextFile.h"
#include "editor/uDocumentLoader.h"
#include "editor/uEditor.h"
#include "settings/uSettings.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

namespace {

const char *const COursArgument = "--editors";
const char *const CBaselineArgument = "--list";
constexpr qsizetype CListBytes = 50'000'000;

// A word list of the program whose folder is AFolder.
QString ListPath(const QString &AFolder, const QString &AName) { return AFolder + QStringLiteral("/Config/") + AName; }

// The configuration folder of the program whose folder is AFolder, with a big functions.txt and small other lists, written once.
void WriteLists(const QString &AFolder) {
  QDir(AFolder).mkpath(QStringLiteral("Config"));
  for (const QString &Name : WordListFileNames()) {
    QByteArray Bytes;
    if (Name == FunctionsFileName)
      for (int I = 0; Bytes.size() < CListBytes; ++I)
        Bytes += "Function" + QByteArray::number(I * 7919 % 10'000'019) + "(who, text, count, amount)\r\n";
    else
      Bytes = "Word1\r\nWord2\r\n";
    QFile File(ListPath(AFolder, Name));
    if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size()) std::abort();
    File.close();
    // Written long ago, as a user's lists are: lists changed a moment before are read again.
    if (!File.open(QIODevice::Append) ||
        !File.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1), QFileDevice::FileModificationTime))
      std::abort();
  }
}

// Reports the seconds taken and the growth of resident memory.
void Report(const QElapsedTimer &ATimer, qint64 ABefore) {
  std::printf("%.6f %lld\n", double(ATimer.nsecsElapsed()) / 1e9, static_cast<long long>(ProcessMemory("VmRSS") - ABefore));
}

int Editors(int &AArgc, char **AArgv, const QString &AFolder, int ACount) {
  QApplication Application(AArgc, AArgv);
  SetAppDir(AFolder);
  const qint64 Before = ProcessMemory("VmRSS");
  QElapsedTimer Timer;
  Timer.start();
  std::vector<std::unique_ptr<TFrmEditor>> Editors;
  for (int I = 0; I < ACount; ++I) {
    Editors.push_back(std::make_unique<TFrmEditor>(nullptr));
    Editors.back()->NewFile(pftScript);
  }
  Report(Timer, Before);
  return 0;
}

int List(int &AArgc, char **AArgv, const QString &AFolder) {
  QApplication Application(AArgc, AArgv);
  const qint64 Before = ProcessMemory("VmRSS");
  QElapsedTimer Timer;
  Timer.start();
  const QStringList Lines = ReadTextLines(ListPath(AFolder, FunctionsFileName));
  Report(Timer, Before);
  return Lines.isEmpty() ? 1 : 0;
}

QString GProgram;
std::unique_ptr<QTemporaryDir> GFolder;
std::map<std::string, qint64> GGrowth;

void Load(benchmark::State &AState, const std::string &AName, QStringList AArguments) {
  if (!QFile::exists(ListPath(GFolder->path(), FunctionsFileName))) WriteLists(GFolder->path());
  AArguments << GFolder->path();
  for (auto _ : AState) {
    const std::optional<qint64> Growth = RunTimedChild(AState, GProgram, AArguments);
    if (!Growth) break;
    GGrowth[AName] = *Growth;
  }
  AState.counters["grown_MB"] = double(GGrowth[AName]) / (1 << 20);
}

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc > 3 && std::strcmp(argv[1], COursArgument) == 0)
    return Editors(argc, argv, QString::fromLocal8Bit(argv[3]), std::atoi(argv[2]));
  if (argc > 2 && std::strcmp(argv[1], CBaselineArgument) == 0)
    return List(argc, argv, QString::fromLocal8Bit(argv[2]));
  QCoreApplication Application(argc, argv);
  GProgram = QCoreApplication::applicationFilePath();
  GFolder = std::make_unique<QTemporaryDir>();
  const auto Register = [](const std::string &AName, const QStringList &AArguments) {
    benchmark::RegisterBenchmark(("Vocabulary50MB/" + AName).c_str(), Load, AName, AArguments)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
  };
  Register("ours", {QString::fromLatin1(COursArgument), QStringLiteral("1")});
  Register("four-editors", {QString::fromLatin1(COursArgument), QStringLiteral("4")});
  Register("baseline", {QString::fromLatin1(CBaselineArgument)});
  const int Result = RunBenchmarks(&argc, argv);
  if (GGrowth["baseline"] > 0) {
    std::printf("Vocabulary50MB memory: one editor / list = %.3g, four editors / one editor = %.3g "
                "(list %lld MB, one editor %lld MB, four %lld MB)\n",
                double(GGrowth["ours"]) / double(GGrowth["baseline"]),
                double(GGrowth["four-editors"]) / double(std::max<qint64>(1, GGrowth["ours"])),
                static_cast<long long>(GGrowth["baseline"] >> 20), static_cast<long long>(GGrowth["ours"] >> 20),
                static_cast<long long>(GGrowth["four-editors"] >> 20));
  }
  GFolder.reset();
  return Result;
}
