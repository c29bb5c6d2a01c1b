#pragma once
// Benchmarks whose work runs in a child process of their own, so that its peak memory is its own.

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QStringList>

#include <optional>

// Runs one child and takes the iteration's time from it: the child prints its time in seconds and
// one more figure, which is returned. Nothing, and the case skipped, when the child fails.
inline std::optional<qint64> RunTimedChild(benchmark::State &AState, const QString &AProgram,
                                           const QStringList &AArguments) {
  QProcess Child;
  Child.start(AProgram, AArguments);
  if (!Child.waitForFinished(-1) || Child.exitCode() != 0) {
    AState.SkipWithError("the child failed");
    return std::nullopt;
  }
  const QList<QByteArray> Fields = Child.readAllStandardOutput().trimmed().split(' ');
  if (Fields.size() != 2) {
    AState.SkipWithError("the child said nothing");
    return std::nullopt;
  }
  AState.SetIterationTime(Fields[0].toDouble());
  return Fields[1].toLongLong();
}
