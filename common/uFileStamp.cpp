#include "common/uFileStamp.h"

#include <QFile>

namespace {

// How long after a file's last modification its time may still be shared by a later write: the
// file system stamps times in ticks of the clock, a few milliseconds or, on some, seconds.
constexpr qint64 CSettleNanoseconds = 2'000'000'000;

qint64 Nanoseconds(const timespec &ATime) { return qint64(ATime.tv_sec) * 1'000'000'000 + ATime.tv_nsec; }

}  // namespace

TFileStamp::TFileStamp(const QString &APath) : FPath(APath) {
  struct stat Info {};
  if (::stat(QFile::encodeName(APath).constData(), &Info) != 0) return;
  FExists = true;
  FDevice = Info.st_dev;
  FInode = Info.st_ino;
  FSize = Info.st_size;
  FModified = Info.st_mtim;
  FChanged = Info.st_ctim;
}

timespec TFileStamp::Now() {
  timespec Time{};
  clock_gettime(CLOCK_REALTIME, &Time);
  return Time;
}

bool TFileStamp::Unsettled(const timespec &ANow) const {
  return FExists && Nanoseconds(FModified) > Nanoseconds(ANow) - CSettleNanoseconds;
}

bool operator==(const TFileStamp &A, const TFileStamp &B) {
  return A.FPath == B.FPath && A.FExists == B.FExists && A.FDevice == B.FDevice && A.FInode == B.FInode &&
         A.FSize == B.FSize && Nanoseconds(A.FModified) == Nanoseconds(B.FModified) &&
         Nanoseconds(A.FChanged) == Nanoseconds(B.FChanged);
}
