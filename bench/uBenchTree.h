#pragma once
// A generated tree of 2,000 scripts, includes and configs of about 30 KB each (60 MB in all), for
// the benchmarks that read many files at once.

#include "bench/uBenchMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <initializer_list>

class TScriptTree {
public:
  static constexpr int CFolders = 40;
  static constexpr int CFilesPerFolder = 50;
  static constexpr int CLinesPerFile = 1000;

  // Every file holds ATemplates in turn as GeneratedScript makes them, with CR LF line ends.
  explicit TScriptTree(std::initializer_list<const char *> ATemplates) {
    static const char *const Kinds[] = {".src", ".inc", ".cfg"};
    for (int Folder = 0; Folder < CFolders; ++Folder) {
      const QString Path = FDir.filePath(QStringLiteral("folder%1").arg(Folder));
      if (!QDir().mkpath(Path)) std::abort();
      for (int File = 0; File < CFilesPerFolder; ++File) {
        const QByteArray Bytes = GeneratedScript(ATemplates, CLinesPerFile, "\r\n");
        QFile Out(Path + QStringLiteral("/script%1%2").arg(File).arg(QLatin1String(Kinds[File % 3])));
        if (!Out.open(QIODevice::WriteOnly) || Out.write(Bytes) != Bytes.size()) std::abort();
      }
    }
  }
  QString Path() const { return FDir.path(); }

private:
  QTemporaryDir FDir;
};

// Times grep -rn of APattern over AFolder, counting the lines it finds.
inline void GrepBaseline(benchmark::State &AState, const char *APattern, const QString &AFolder) {
  qsizetype Lines = 0;
  for (auto _ : AState) {
    QProcess Grep;
    // Its output is read, as ours is kept: grep writing to nowhere would stop at the first match.
    Grep.start(QStringLiteral("grep"), {QStringLiteral("-rn"), QString::fromUtf8(APattern), AFolder});
    if (!Grep.waitForFinished(-1)) AState.SkipWithError("grep did not run");
    Lines = Grep.readAllStandardOutput().count('\n');
  }
  AState.counters["matches"] = double(Lines);
}
