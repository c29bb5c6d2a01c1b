// The settings store on a settings.ini of ten megabytes (keys of other programs, ours at the end):
// - Unchanged: a new TSettings, as each new document makes one, while the file stays as it was,
//   against reading the file's bytes once, which any per-object parse would cost at least.
// - Changed: the file written again before each new TSettings, so that it is parsed each time,
//   against splitting the same bytes into lines, the least a parse does.

#include "bench/uBenchMain.h"
#include "common/uCommon.h"
#include "settings/uSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct TLargeSettings {
  QTemporaryDir Dir;
  QByteArray Bytes;

  TLargeSettings() {
    for (int Section = 0; Section < 100; ++Section) {
      Bytes += "[Other" + QByteArray::number(Section) + "]\r\n";
      for (int Key = 0; Key < 3500; ++Key) Bytes += "Key" + QByteArray::number(Key) + "=a value of some length\r\n";
    }
    Bytes += "[SYSTEM]\r\nAppearance=Pumpkin\r\n[EDITOR]\r\nTabSize=4\r\n";
    SetAppDir(Dir.path());
    QDir().mkpath(ConfigDir());
    Write();
  }
  void Write() const {
    QFile File(TSettings::FilePath());
    // Dated a while back, as a user's file is: a file changed a moment before is read again.
    if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size() ||
        !File.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60), QFileDevice::FileModificationTime))
      std::abort();
  }
};

const TLargeSettings &Large() {
  static const TLargeSettings Instance;
  return Instance;
}

void Unchanged_ours(benchmark::State &AState) {
  Large();
  for (auto _ : AState) {
    const TSettings Settings;
    if (Settings.EditorTabSize != 4) AState.SkipWithError("the file was not read");
  }
}

void Unchanged_baseline(benchmark::State &AState) {
  Large();
  for (auto _ : AState) {
    QFile File(TSettings::FilePath());
    if (!File.open(QIODevice::ReadOnly)) std::abort();
    benchmark::DoNotOptimize(File.readAll());
  }
}

void Changed_ours(benchmark::State &AState) {
  for (auto _ : AState) {
    AState.PauseTiming();
    Large().Write();
    AState.ResumeTiming();
    const TSettings Settings;
    if (Settings.EditorTabSize != 4) AState.SkipWithError("the file was not read");
  }
}

void Changed_baseline(benchmark::State &AState) {
  for (auto _ : AState) {
    QFile File(TSettings::FilePath());
    if (!File.open(QIODevice::ReadOnly)) std::abort();
    benchmark::DoNotOptimize(File.readAll().split('\n'));
  }
}

}  // namespace

BENCHMARK(Unchanged_ours)->Name("Unchanged/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Unchanged_baseline)->Name("Unchanged/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(Changed_ours)->Name("Changed/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Changed_baseline)->Name("Changed/baseline")->Unit(benchmark::kMillisecond);

VEK_BENCHMARK_MAIN()
