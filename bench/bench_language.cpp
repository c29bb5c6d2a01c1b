// An editor's word lists with 5,000 entries in every list:
// - LoadSettings: an editor loading its settings while the lists it shares are unchanged, against
//   the least reading the lists can cost: reading the six lists and sorting them;
// - SecondEditor: opening another editor while the lists are loaded, against opening it when
//   they must be read afresh;
// - Vocabulary: the shared vocabulary of a second editor, against loading it afresh.

#include "bench/uBenchMain.h"
#include "common/uCommon.h"
#include "common/uTextFile.h"
#include "controls/uCompletion.h"
#include "editor/uEditor.h"
#include "editor/uVocabulary.h"
#include "settings/uSettings.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr int CEntries = 5000;

struct TConfig {
  QTemporaryDir Dir;

  TConfig() {
    SetAppDir(Dir.path());
    if (!QDir().mkpath(ConfigDir())) std::abort();
    for (const QString &Name : WordListFileNames()) {
      QStringList Lines;
      const bool Functions = Name == FunctionsFileName;
      for (int I = 0; I < CEntries; ++I)
        Lines.append(Functions ? QStringLiteral("Function%1(who, text, count)").arg(I * 7919 % CEntries)
                               : QStringLiteral("Word%1").arg(I * 7919 % CEntries));
      WriteTextLines(ConfigDir() + Name, Lines);
      // Written long ago, as a user's lists are: lists changed a moment before are read again.
      QFile File(ConfigDir() + Name);
      if (!File.open(QIODevice::Append) ||
          !File.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1), QFileDevice::FileModificationTime))
        std::abort();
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
      QStringList Lines = ReadTextLines(ConfigDir() + Name);
      std::sort(Lines.begin(), Lines.end(),
                [](const QString &A, const QString &B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
      benchmark::DoNotOptimize(Lines);
    }
  }
}

void SecondEditor(benchmark::State &AState, bool AShared) {
  Config();
  TFrmEditor First(nullptr);
  for (auto _ : AState) {
    if (!AShared) TVocabulary::Reload();
    TFrmEditor Second(nullptr);
    benchmark::DoNotOptimize(Second.MemoStylerSRC);
  }
  if (First.Completion()->Entries().size() < 5 * CEntries) AState.SkipWithError("the lists were not loaded");
}

void Vocabulary_ours(benchmark::State &AState) {
  Config();
  const int Loads = TVocabulary::Loads();
  TVocabulary::Shared();
  for (auto _ : AState) benchmark::DoNotOptimize(TVocabulary::Shared());
  if (TVocabulary::Loads() > Loads + 1) AState.SkipWithError("the lists were read again");
}

void Vocabulary_baseline(benchmark::State &AState) {
  Config();
  for (auto _ : AState) benchmark::DoNotOptimize(TVocabulary::Load());
}

}  // namespace

BENCHMARK(LoadSettings_ours)->Name("LoadSettings/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadSettings_baseline)->Name("LoadSettings/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SecondEditor, ours, true)->Name("SecondEditor/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SecondEditor, baseline, false)->Name("SecondEditor/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(Vocabulary_ours)->Name("Vocabulary/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(Vocabulary_baseline)->Name("Vocabulary/baseline")->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication Application(argc, argv);
  return RunBenchmarks(&argc, argv);
}
