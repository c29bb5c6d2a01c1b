#pragma once
// Finding text in the script, include and config files under a folder, without any window: the
// shell runs it in a thread of its own and shows what it reports as it comes.
//
// Files are read once and decoded as documents are; a file holding a NUL character is binary.
// Binary files and files that cannot be read are skipped and counted. Links are followed, but a
// folder is never entered twice, so a link that leads back up ends there.

#include "common/uSearch.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

struct TFileMatch {
  QString FileName;
  // Counted from 1.
  int Line = 0;
  // The whole line, and where the match lies in it (UTF-16 units).
  QString Text;
  int MatchStart = 0;
  int MatchLength = 0;
};

struct TFileSearchCounts {
  // Files found to search, files searched so far, and of those the ones skipped.
  int Total = 0;
  int Searched = 0;
  int Skipped = 0;
  int Matches = 0;
  bool Stopped = false;
};

class TFileSearch {
public:
  TFileSearch(const QString &AFolder, const TSearchOptions &AOptions);

  // Why a search of AFolder with AOptions cannot run (an invalid expression, no such folder), or
  // nothing when it can.
  static QString ErrorText(const QString &AFolder, const TSearchOptions &AOptions);

  // Every .src, .inc and .cfg file under the folder: each folder's files by name, then its folders.
  QStringList ListFiles() const;
  enum TFileResult { frText, frBinary, frUnreadable };
  // Appends the matches of one file to AMatches.
  TFileResult SearchFile(const QString &AFileName, QList<TFileMatch> &AMatches) const;
  // Lists the files, then searches them in turn until AStop is set; after each file AProgress gets
  // the counts so far and the matches that file held. Raises ErrorText when it cannot run.
  using TProgress = std::function<void(const TFileSearchCounts &, QList<TFileMatch> &&)>;
  TFileSearchCounts Run(const std::atomic<bool> &AStop, const TProgress &AProgress) const;

private:
  QString FFolder;
  TTextSearch FSearch;
};
