#include "editor/uDocumentLoader.h"

#include "common/uApplication.h"
#include "controls/uCodeMemo.h"

#include <QFile>
#include <QMutex>
#include <QTextStream>

#include <algorithm>
#include <climits>
#include <new>
#include <sys/resource.h>

namespace {

// Read in pieces this big, so that a cancel is heard and progress seen while a big file is read.
constexpr qint64 CReadPiece = qint64(4) << 20;
constexpr qint64 CMegabyte = qint64(1) << 20;
// The share of the progress that reading, decoding and converting have each reached by their end.
constexpr int CReadDone = 40;
constexpr int CDecodeDone = 55;

// A number of kB from a "Name: value kB" line of a /proc file, in bytes, or -1.
qint64 ProcValue(const QString &AFileName, QLatin1String AName) {
  QFile File(AFileName);
  if (!File.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
  QTextStream Stream(&File);
  QString Line;
  while (Stream.readLineInto(&Line))
    if (Line.startsWith(AName) && Line.mid(AName.size()).startsWith(u':'))
      return Line.mid(AName.size() + 1).trimmed().split(u' ').constFirst().toLongLong() * 1024;
  return -1;
}

qint64 FileNumber(const QString &AFileName) {
  QFile File(AFileName);
  if (!File.open(QIODevice::ReadOnly)) return -1;
  bool Ok = false;
  const qint64 Value = File.readAll().trimmed().toLongLong(&Ok);
  return Ok ? Value : -1;
}

// What a resource limit of the process leaves beside what it already uses, or nothing.
std::optional<qint64> LimitLeft(int AResource, const char *AUsed) {
  rlimit Limit{};
  if (getrlimit(AResource, &Limit) != 0 || Limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return std::max<qint64>(0, qint64(Limit.rlim_cur) - std::max<qint64>(0, ProcessMemory(AUsed)));
}

// What the memory controller of the process's control group leaves, or nothing.
std::optional<qint64> GroupLeft() {
  QFile Groups(QStringLiteral("/proc/self/cgroup"));
  if (!Groups.open(QIODevice::ReadOnly)) return std::nullopt;
  for (const QByteArray &Line : Groups.readAll().split('\n')) {
    if (!Line.startsWith("0::")) continue;
    const QString Folder = QStringLiteral("/sys/fs/cgroup") + QString::fromLocal8Bit(Line.mid(3));
    const qint64 Maximum = FileNumber(Folder + QStringLiteral("/memory.max"));
    const qint64 Current = FileNumber(Folder + QStringLiteral("/memory.current"));
    if (Maximum < 0 || Current < 0) return std::nullopt;
    return std::max<qint64>(0, Maximum - Current);
  }
  return std::nullopt;
}

// The memory the rest of opening needs for each byte of the editor's text: the text, Scintilla's
// copy and its styles.
constexpr qint64 CMemoryPerMemoByte = 3;

qint64 Megabytes(qint64 ABytes, bool ARoundUp) { return (ABytes + (ARoundUp ? CMegabyte - 1 : 0)) / CMegabyte; }

EVekError CannotOpen(const QString &AFileName, const QString &AReason) {
  return EVekError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, AReason));
}

QMutex GProbeLock;
std::function<void(qint64)> GProbe;

}  // namespace

EVekError NotEnoughMemoryError(const QString &AFileName) {
  return CannotOpen(AFileName, QStringLiteral("There is not enough memory to open it."));
}

qint64 ProcessMemory(const char *AName) {
  return ProcValue(QStringLiteral("/proc/self/status"), QLatin1String(AName));
}

qint64 AvailableMemory() {
  qint64 Available = ProcValue(QStringLiteral("/proc/meminfo"), QLatin1String("MemAvailable"));
  if (Available < 0) Available = LLONG_MAX;
  for (const std::optional<qint64> Left : {LimitLeft(RLIMIT_AS, "VmSize"), LimitLeft(RLIMIT_DATA, "VmData"), GroupLeft()})
    if (Left) Available = std::min(Available, *Left);
  return Available;
}

std::optional<TLoadedDocument> ReadDocument(const QString &AFileName, int ATabSize, const TLoadControl &AControl) {
  const auto Cancelled = [&AControl] { return AControl.Cancelled && AControl.Cancelled(); };
  const auto Report = [&AControl](int APercent) {
    if (AControl.Progress) AControl.Progress(APercent);
  };
  const auto Allocating = [&AControl](qint64 ABytes) {
    if (AControl.Allocating) AControl.Allocating(ABytes);
  };
  try {
    TLoadedDocument Document;
    Document.Stamp = TDiskStamp::Of(AFileName);
    // Folders, pipes and devices are refused here, without waiting on them.
    const std::unique_ptr<QFile> File = OpenRegularFile(AFileName);
    const qint64 Size = File->size();
    const qint64 Available = AvailableMemory();
    const qint64 Limit = std::min(COpenMaximumBytes, Available / COpenMemoryPerByte);
    if (Size > Limit)
      throw CannotOpen(AFileName, QStringLiteral("The file holds %1 MB, more than the %2 MB that can be opened now: "
                                                 "opening takes up to %3 times a file's size in memory, %4 MB are "
                                                 "available, and no file over %5 MB is opened.")
                                      .arg(Megabytes(Size, true))
                                      .arg(Megabytes(Limit, false))
                                      .arg(COpenMemoryPerByte)
                                      .arg(Megabytes(Available, false))
                                      .arg(Megabytes(COpenMaximumBytes, false)));

    Allocating(Size);
    QByteArray Bytes(Size, Qt::Uninitialized);
    qint64 Done = 0;
    while (Done < Size) {
      if (Cancelled()) return std::nullopt;
      const qint64 Read = File->read(Bytes.data() + Done, std::min(CReadPiece, Size - Done));
      if (Read < 0) throw CannotOpen(AFileName, File->errorString());
      // A file that shrank while it was read ends where it ends now.
      if (Read == 0) break;
      Done += Read;
      Report(int(Done * CReadDone / Size));
    }
    Bytes.truncate(Done);
    File->close();
    if (Cancelled()) return std::nullopt;

    Allocating(Bytes.size() * qint64(sizeof(QChar)));
    QString Text = DecodeText(Bytes, &Document.Encoding, &Document.FalseMark);
    Bytes = QByteArray();
    Report(CDecodeDone);
    if (Cancelled()) return std::nullopt;

    const qint64 MemoSize = TCodeMemo::MemoTextSize(Text, ATabSize);
    if (MemoSize > INT_MAX)
      throw CannotOpen(AFileName, QStringLiteral("With its tabs as spaces its text takes %1 MB, more than the %2 MB "
                                                 "the editor can hold.")
                                      .arg(Megabytes(MemoSize, true))
                                      .arg(Megabytes(INT_MAX, false)));
    // The editor's text, then Scintilla's copy of it with a style byte for each of its bytes: what
    // the file's size could not tell (tabs, letters beyond ASCII) is known now.
    const qint64 Left = AvailableMemory();
    if (MemoSize > Left / CMemoryPerMemoByte)
      throw CannotOpen(AFileName, QStringLiteral("In the editor its text takes %1 MB, and opening it needs %2 times "
                                                 "that in memory; %3 MB are available.")
                                      .arg(Megabytes(MemoSize, true))
                                      .arg(CMemoryPerMemoByte)
                                      .arg(Megabytes(Left, false)));
    Allocating(MemoSize);
    Document.Text = TCodeMemo::MemoText(Text, ATabSize);
    Report(CReadDocumentDone);
    if (Cancelled()) return std::nullopt;
    return Document;
  } catch (const std::bad_alloc &) {
    throw NotEnoughMemoryError(AFileName);
  }
}

TDocumentLoader::TDocumentLoader(const QString &AFileName, int ATabSize, QObject *AOwner)
    : QObject(AOwner), FFileName(AFileName), FTabSize(ATabSize) {}

TDocumentLoader::~TDocumentLoader() {
  if (!FThread) return;
  FCancel = true;
  FThread->wait();
  delete FThread;
}

void TDocumentLoader::SetAllocationProbe(std::function<void(qint64)> AProbe) {
  const QMutexLocker Lock(&GProbeLock);
  GProbe = std::move(AProbe);
}

void TDocumentLoader::Start() {
  FThread = QThread::create([this] { Run(); });
  FThread->start();
}

void TDocumentLoader::Abandon() {
  FCancel = true;
  disconnect(this, nullptr, nullptr, nullptr);
  if (!FThread) {
    deleteLater();
    return;
  }
  connect(FThread, &QThread::finished, this, &QObject::deleteLater);
  if (FThread->isFinished()) deleteLater();
}

void TDocumentLoader::Run() {
  TLoadControl Control;
  Control.Cancelled = [this] { return FCancel.load(); };
  Control.Progress = [this](int APercent) {
    if (FReported.exchange(APercent) != APercent) emit Progress(APercent);
  };
  {
    const QMutexLocker Lock(&GProbeLock);
    Control.Allocating = GProbe;
  }
  try {
    std::optional<TLoadedDocument> Document = ReadDocument(FFileName, FTabSize, Control);
    if (!Document) return;
    FDocument = std::move(*Document);
    emit Loaded();
  } catch (const EVekError &Error) {
    emit Failed(Error.Message());
  } catch (const std::exception &) {
    emit Failed(TApplication::UnexpectedErrorText());
  }
}
