#pragma once
// A main for the benchmark programs: runs them as usual, then prints, for every pair named
// "<case>/ours" and "<case>/baseline", how many times slower ours is than the baseline.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <initializer_list>

#include <cstdio>
#include <map>
#include <string>

// A generated script of ALineCount lines: the templates in turn, "%1" replaced by the line's
// number, each line ended by ABreak.
inline QByteArray GeneratedScript(std::initializer_list<const char *> ATemplates, int ALineCount,
                                  const char *ABreak = "\n") {
  QByteArray Bytes;
  const auto Count = int(ATemplates.size());
  for (int I = 0; I < ALineCount; ++I)
    Bytes += QByteArray(ATemplates.begin()[I % Count]).replace("%1", QByteArray::number(I)) + ABreak;
  return Bytes;
}

class TRatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run> &ARuns) override {
    ConsoleReporter::ReportRuns(ARuns);
    // A case timed by the wall clock (its work done in other processes), or by times it reports
    // itself, carries that suffix.
    for (const Run &R : ARuns) {
      std::string Name = R.benchmark_name();
      bool WallClock = false;
      for (const std::string Suffix : {"/real_time", "/manual_time"})
        if (Name.size() > Suffix.size() && Name.compare(Name.size() - Suffix.size(), Suffix.size(), Suffix) == 0) {
          Name.resize(Name.size() - Suffix.size());
          WallClock = true;
        }
      // A fixed count of iterations is part of the name too.
      if (const std::size_t Iterations = Name.rfind("/iterations:"); Iterations != std::string::npos)
        Name.resize(Iterations);
      FTimes[Name] = WallClock ? R.GetAdjustedRealTime() : R.GetAdjustedCPUTime();
    }
  }
  void PrintRatios() const {
    for (const auto &[Name, Time] : FTimes) {
      const std::string Suffix = "/ours";
      if (Name.size() <= Suffix.size() || Name.compare(Name.size() - Suffix.size(), Suffix.size(), Suffix) != 0)
        continue;
      const std::string Case = Name.substr(0, Name.size() - Suffix.size());
      const auto Baseline = FTimes.find(Case + "/baseline");
      if (Baseline != FTimes.end() && Baseline->second > 0)
        std::printf("%-40s ours / baseline = %.3g\n", Case.c_str(), Time / Baseline->second);
    }
  }

private:
  std::map<std::string, double> FTimes;
};

// Runs the benchmarks and prints the ratios. A program that needs something alive while they run
// (a QApplication for widgets) calls it from its own main instead of using VEK_BENCHMARK_MAIN.
inline int RunBenchmarks(int *AArgc, char **AArgv) {
  benchmark::Initialize(AArgc, AArgv);
  TRatioReporter Reporter;
  benchmark::RunSpecifiedBenchmarks(&Reporter);
  Reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}

#define VEK_BENCHMARK_MAIN() \
  int main(int argc, char **argv) { return RunBenchmarks(&argc, argv); }
