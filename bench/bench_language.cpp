// Loading an editor's settings with 5,000 entries in every word list, against the least that
// work can cost: reading the six lists and sorting them.

#include "bench/uBenchMain.h"
#include "common/uCommon.h"
#include "common/uTextFile.h"
#include "editor/uEditor.h"
#include "settings/uSettings.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr int CEntries = 5000;

struct TConfig {
  QTemporaryDir Dir;

  TConfig() {
    SetAppDir(Dir.path());
    if (!QDir(Dir.path()).mkpath(ConfigFolderName)) std::abort();
    for (const QString &Name : WordListFileNames()) {
      QStringList Lines;
      const bool Functions = Name == FunctionsFileName;
      for (int I = 0; I < CEntries; ++I)
        Lines.append(Functions ? QStringLiteral("Function%1(who, text, count)").arg(I * 7919 % CEntries)
                               : QStringLiteral("Word%1").arg(I * 7919 % CEntries));
      WriteTextLines(Dir.path() + "/" + Name, Lines);
    }
  }
};

const TConfig &Config() {
  static const TConfig Instance;
  return Instance;
}

void LoadSettings_ours(benchmark::State &AState) {
  Config();
  TFrmEditor Editor(nullptr);
  for (auto _ : AState) Editor.LoadSettings();
}

void LoadSettings_baseline(benchmark::State &AState) {
  Config();
  for (auto _ : AState) {
    for (const QString &Name : WordListFileNames()) {
      QStringList Lines = ReadTextLines(AppDir() + Name);
      std::sort(Lines.begin(), Lines.end(),
                [](const QString &A, const QString &B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
      benchmark::DoNotOptimize(Lines);
    }
  }
}

}  // namespace

BENCHMARK(LoadSettings_ours)->Name("LoadSettings/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadSettings_baseline)->Name("LoadSettings/baseline")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication Application(argc, argv);
  return RunBenchmarks(&argc, argv);
}
