#pragma once
// Reading a document file into the text the code memo keeps, on a worker thread for big files.
//
// Opening a file takes memory several times its size for a moment: the file's bytes, the decoded
// text (two bytes a character) and the control's own UTF-8 copy with the room Scintilla keeps for
// styles. A file is refused, before anything is read, when that would not fit in the memory the
// system can give the program now, or when it is larger than COpenMaximumBytes, beyond which the
// control's positions (32-bit numbers in QScintilla's lexer interface) cannot address its text.
// Running out of memory anyway ends in the error "There is not enough memory", never a crash.

#include "common/uTextFile.h"
#include "controls/uDiskWatch.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <optional>

// A file read and converted, ready for TCodeMemo::LoadMemoText.
struct TLoadedDocument {
  QByteArray Text;
  TTextEncoding Encoding = teAnsi;
  // The file began with a byte-order mark the rest did not follow, and was read in the code page.
  bool FalseMark = false;
  // The file as it was just before it was read, so that a change made meanwhile is noticed.
  TDiskStamp Stamp;
};

// No file larger than this is opened, whatever the memory.
constexpr qint64 COpenMaximumBytes = qint64(1) << 30;
// Memory that opening a file needs for each byte of it, at most: while the text is converted
// both the decoded text (two bytes a character) and the editor's UTF-8 (up to three) are held.
// bench_open measures about three times the size for a plain script.
constexpr qint64 COpenMemoryPerByte = 5;

// "Cannot open file ... There is not enough memory to open it."
EVekError NotEnoughMemoryError(const QString &AFileName);

// A memory figure of this process from /proc/self/status ("VmHWM", "VmRSS", "VmSize", ...) in
// bytes, or -1.
qint64 ProcessMemory(const char *AName);

// What the system can give the program now, in bytes: the smallest of the memory it reports as
// available and what the process's own limits leave.
qint64 AvailableMemory();

// How far ReadDocument's progress goes, in percent; putting the text into the editor is the rest.
constexpr int CReadDocumentDone = 80;

// What a load reports on and listens to while it runs; every member may be left empty.
struct TLoadControl {
  // Asked between pieces of work; true stops the load.
  std::function<bool()> Cancelled;
  // Told how far the load is, 0 to 100.
  std::function<void(int)> Progress;
  // Told the size of each large block before it is allocated: the seam where tests make an
  // allocation fail by raising std::bad_alloc.
  std::function<void(qint64)> Allocating;
};

// Reads AFileName as a document: refuses a file over the limit before reading it, decodes it as
// uTextFile says, and converts it with tabs as ATabSize spaces. Raises "Cannot open file ..."
// errors (running out of memory included); returns nothing when cancelled. Touches no widget, so
// it may run on any thread.
std::optional<TLoadedDocument> ReadDocument(const QString &AFileName, int ATabSize, const TLoadControl &AControl = {});

// Runs ReadDocument on a worker thread and reports on the thread that made it: Loaded or Failed
// follows Start unless the load is abandoned. Destroying the loader cancels the load and waits for
// the worker.
class TDocumentLoader : public QObject {
  Q_OBJECT

public:
  TDocumentLoader(const QString &AFileName, int ATabSize, QObject *AOwner);
  ~TDocumentLoader() override;

  QString FileName() const { return FFileName; }
  void Start();
  // Stops the load without a word to anyone: nothing more is reported, and the loader deletes
  // itself once the worker has stopped, so nobody waits for it.
  void Abandon();
  // The document once Loaded was sent; taken out of the loader.
  TLoadedDocument TakeDocument() { return std::move(FDocument); }

  // Tests only: every loader's Allocating from now on, empty for none.
  static void SetAllocationProbe(std::function<void(qint64)> AProbe);

signals:
  void Progress(int APercent);
  void Loaded();
  void Failed(const QString &AMessage);

private:
  void Run();

  QString FFileName;
  int FTabSize;
  std::atomic<bool> FCancel = false;
  std::atomic<int> FReported = -1;
  QThread *FThread = nullptr;
  TLoadedDocument FDocument;
};
