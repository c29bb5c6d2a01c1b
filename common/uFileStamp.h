#pragma once
// What tells a file's contents apart without reading them, for whoever keeps what it read from a
// file and reads it again only when the file changed. A file written in place keeps its identity
// but not its modification time, unless the write falls in the same tick of the file system's
// clock; a file replaced by a rename gets a new identity.

#include <QString>
#include <sys/stat.h>
#include <ctime>

class TFileStamp {
public:
  // The stamp of the file a path names now (following symbolic links).
  explicit TFileStamp(const QString &APath);

  // The current time, taken before a file is read, for Unsettled().
  static timespec Now();
  // Whether a write at ANow could leave the stamp as it is: the file changed too recently to tell.
  bool Unsettled(const timespec &ANow) const;

  friend bool operator==(const TFileStamp &A, const TFileStamp &B);

private:
  QString FPath;
  bool FExists = false;
  dev_t FDevice = 0;
  ino_t FInode = 0;
  off_t FSize = 0;
  timespec FModified{};
  timespec FChanged{};
};
