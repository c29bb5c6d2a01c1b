#pragma once
// Learning word-list entries from a folder of scripts: the scan on a worker thread, its progress
// with Cancel, and the preview where the user ticks the lists to merge.

#include "controls/uLearnedWords.h"
#include "controls/uOkCancelDialog.h"

#include <QObject>

#include <array>
#include <atomic>
#include <optional>
#include <thread>

class QCheckBox;
class QPlainTextEdit;

// Reads every .src and .inc file under a folder on a worker thread and learns from each.
class TLearnJob : public QObject {
  Q_OBJECT

public:
  TLearnJob(const QString &AFolder, QObject *AOwner);
  // Stops the scan and waits for the worker.
  ~TLearnJob() override;

  void Start();
  void Cancel() { FCancel = true; }
  bool Cancelled() const { return FCancel; }

  // Valid once Finished was signalled.
  const TLearnedWords &Words() const { return FWords; }
  int FilesRead() const { return FFilesRead; }
  // Files and folders that could not be read.
  int Skipped() const { return FSkipped; }

signals:
  void Progress(int AFilesRead);
  void Finished();

private:
  void Run();

  QString FFolder;
  std::atomic_bool FCancel = false;
  std::thread FWorker;
  TLearnedWords FWords;
  int FFilesRead = 0;
  int FSkipped = 0;
};

using TLearnedLists = std::array<QStringList, CLearnedListCount>;

// Where the program keeps one of the lists that scripts teach.
QString LearnedListPath(TLearnedList AList);

// The preview: what is new in each list, with a box to tick for each list to merge.
class TFrmLearn : public TOkCancelDialog {
  Q_OBJECT

public:
  TFrmLearn(QWidget *AOwner, const QString &AFolder, const TLearnJob &AJob, const TLearnedLists &ANew);

  std::array<QCheckBox *, CLearnedListCount> EdtMerge;
  std::array<QPlainTextEdit *, CLearnedListCount> EdtNew;

  // The new entries of the ticked lists; the others empty.
  TLearnedLists Chosen() const;

private:
  TLearnedLists FNew;
};

// Scans the folder with progress and Cancel, shows what is new against AExisting and returns the
// new entries of the lists the user ticked: nothing when the user cancelled at any step.
std::optional<TLearnedLists> LearnFromScripts(QWidget *AOwner, const QString &AFolder, const TLearnedLists &AExisting);
// Asks for the folder first, starting at AStartFolder.
std::optional<TLearnedLists> LearnFromChosenFolder(QWidget *AOwner, const QString &AStartFolder,
                                                   const TLearnedLists &AExisting);
