/*
 * Searches the script, include and config files under a folder. Run checks ErrorText, lists the
 * files with ForEachFileIn, and then hands each file in turn to SearchFile. AStop is read only
 * between files. After each file, AProgress gets the counts so far and that file's matches.
 * SearchFile lets TTextSearch find byte offsets in the decoded UTF-8 text and turns them into line
 * numbers and UTF-16 columns.
 */
#include "common/uFileSearch.h"

#include "common/uCommon.h"
#include "common/uFolderWalk.h"
#include "common/uTextFile.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

// Line breaks in [ABegin, AEnd): LF, CR LF and a lone CR each count once.
qsizetype CountBreaks(const char *ABegin, const char *AEnd, const char *ATextEnd) {
  // A CR whose LF lies just past AEnd is left for the later call that covers that LF, so a CR LF
  // split across two calls still counts once.
  qsizetype Count = 0;
  for (const char *At = ABegin; At < AEnd; ++At) {
    const char Byte = *At;
    Count += Byte == '\n';
    Count += Byte == '\r' && (At + 1 >= ATextEnd || At[1] != '\n');
  }
  return Count;
}

}  // namespace

TFileSearch::TFileSearch(const QString &AFolder, const TSearchOptions &AOptions)
    : FFolder(AFolder), FSearch(AOptions) {}

QStringList TFileSearch::ListFiles() const {
  QStringList Files;
  // A stop flag that is never set, so the walk lists every file.
  const std::atomic_bool Never = false;
  ForEachFileIn(FFolder, {QStringLiteral(".src"), QStringLiteral(".inc"), QStringLiteral(".cfg")}, Never,
                [&Files](const QString &AFile) { Files << AFile; });
  return Files;
}

TFileSearch::TFileResult TFileSearch::SearchFile(const QString &AFileName, QList<TFileMatch> &AMatches) const {
  QFile File(AFileName);
  if (!File.open(QIODevice::ReadOnly)) return frUnreadable;
  const QByteArray Raw = File.readAll();
  if (File.error() != QFileDevice::NoError) return frUnreadable;
  const QByteArray Text = DecodeTextToUtf8(Raw);
  const char *const Begin = Text.constData();
  const char *const End = Begin + Text.size();
  if (std::memchr(Begin, 0, size_t(Text.size()))) return frBinary;
  // The line number is carried from match to match, so every byte is counted once at most.
  const char *Counted = Begin;
  int Line = 1;
  const char *LineBegin = nullptr;
  const char *LineEnd = nullptr;
  FSearch.ForEachMatch(Text, 0, Text.size(), [&](const TTextMatch &AMatch) {
    const char *const At = Begin + AMatch.Start;
    // A line is located only when a match starts past the current line's end. Further matches on
    // the same line reuse Line, LineBegin and LineEnd.
    if (!LineEnd || At > LineEnd) {
      Line += int(CountBreaks(Counted, At, End));
      Counted = At;
      LineBegin = At;
      while (LineBegin > Begin && LineBegin[-1] != '\n' && LineBegin[-1] != '\r') --LineBegin;
      LineEnd = At;
      while (LineEnd < End && *LineEnd != '\n' && *LineEnd != '\r') ++LineEnd;
    }
    TFileMatch Match;
    Match.FileName = AFileName;
    Match.Line = Line;
    Match.Text = QString::fromUtf8(LineBegin, LineEnd - LineBegin);
    // Offsets are UTF-8 bytes, so decoding the prefix and the match gives UTF-16 units: in "é=x",
    // the match "x" at byte 3 gets MatchStart 2.
    Match.MatchStart = int(QString::fromUtf8(LineBegin, At - LineBegin).size());
    Match.MatchLength = int(QString::fromUtf8(At, AMatch.End - AMatch.Start).size());
    AMatches.append(std::move(Match));
  });
  return frText;
}

QString TFileSearch::ErrorText(const QString &AFolder, const TSearchOptions &AOptions) {
  const QString Error = TTextSearch(AOptions).ErrorText();
  if (!Error.isEmpty()) return Error;
  if (!QFileInfo(AFolder).isDir()) return QStringLiteral("The folder \"%1\" does not exist.").arg(AFolder);
  return QString();
}

TFileSearchCounts TFileSearch::Run(const std::atomic<bool> &AStop, const TProgress &AProgress) const {
  if (const QString Error = ErrorText(FFolder, FSearch.Options()); !Error.isEmpty()) throw EVekError(Error);
  TFileSearchCounts Counts;
  const QStringList Files = ListFiles();
  Counts.Total = int(Files.size());
  for (const QString &FileName : Files) {
    if (AStop) {
      Counts.Stopped = true;
      break;
    }
    QList<TFileMatch> Matches;
    // A skipped file still counts as searched, so Searched reaches Total unless the search stops.
    if (SearchFile(FileName, Matches) != frText) ++Counts.Skipped;
    ++Counts.Searched;
    Counts.Matches += int(Matches.size());
    // Called for every file, even one without matches, so progress advances per file.
    if (AProgress) AProgress(Counts, std::move(Matches));
  }
  return Counts;
}
