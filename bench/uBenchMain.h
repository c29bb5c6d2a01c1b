#pragma once
// A main for the benchmark programs: runs them as usual, then prints, for every pair named
// "<case>/ours" and "<case>/baseline", how many times slower ours is than the baseline.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

class TRatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run> &ARuns) override {
    ConsoleReporter::ReportRuns(ARuns);
    for (const Run &R : ARuns) FTimes[R.benchmark_name()] = R.GetAdjustedCPUTime();
  }
  void PrintRatios() const {
    for (const auto &[Name, Time] : FTimes) {
      const std::string Suffix = "/ours";
      if (Name.size() <= Suffix.size() || Name.compare(Name.size() - Suffix.size(), Suffix.size(), Suffix) != 0)
        continue;
      const std::string Case = Name.substr(0, Name.size() - Suffix.size());
      const auto Baseline = FTimes.find(Case + "/baseline");
      if (Baseline != FTimes.end() && Baseline->second > 0)
        std::printf("%-40s ours / baseline = %.2f\n", Case.c_str(), Time / Baseline->second);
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
