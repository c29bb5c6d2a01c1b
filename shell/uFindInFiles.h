#pragma once
// Find in files: the dialog that asks what to find and where, and the panel below the documents
// that runs the search in a thread of its own and lists the matches as they come.

#include "common/uFileSearch.h"
#include "controls/uOkCancelDialog.h"
#include "editor/uFindText.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <atomic>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QThread;
class QTreeView;

class TFrmFindInFiles : public TModalDialog, public TSearchFields {
  Q_OBJECT

public:
  explicit TFrmFindInFiles(QWidget *AOwner);

  QLineEdit *EdtFolder;
  QPushButton *BtnBrowse;

  // Shows the dialog with the caller's values; true only when closed with "Find" on options that
  // can search, and only then are the values overwritten.
  bool Execute(TSearchOptions &AOptions, QString &AFolder);

private:
  void BtnOkClick();
};

// The matches found, one row per match: file, line and the line's text.
class TFileMatchModel : public QAbstractTableModel {
  Q_OBJECT

public:
  using QAbstractTableModel::QAbstractTableModel;
  // The role under which the text column gives the match's start and length in the line.
  static constexpr int MatchRangeRole = Qt::UserRole + 1;

  void SetFolder(const QString &AFolder) { FFolder = AFolder; }
  void Clear();
  void Append(QList<TFileMatch> &&AMatches);
  const TFileMatch &Match(int ARow) const { return FMatches[ARow]; }

  int rowCount(const QModelIndex &AParent = QModelIndex()) const override;
  int columnCount(const QModelIndex &AParent = QModelIndex()) const override;
  QVariant data(const QModelIndex &AIndex, int ARole) const override;
  QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;

private:
  QString FFolder;
  QList<TFileMatch> FMatches;
};

class TFindResults : public QWidget {
  Q_OBJECT

public:
  explicit TFindResults(QWidget *AOwner);
  ~TFindResults() override;

  QLabel *LblStatus;
  QPushButton *BtnStop;
  QPushButton *BtnClose;
  QTreeView *ListResults;
  TFileMatchModel *Results;

  // Shows the panel and searches, stopping any search still running first.
  void Start(const QString &AFolder, const TSearchOptions &AOptions);
  void Stop();
  bool Running() const;
  // The counts of the last search as last reported.
  TFileSearchCounts Counts() const { return FCounts; }

signals:
  // A match was double-clicked (or Return pressed on it).
  void OpenMatch(const QString &AFileName, int ALine);
  // The search came to its end, finished or stopped.
  void Finished();

private:
  void Progress(const TFileSearchCounts &ACounts, QList<TFileMatch> &&AMatches);
  void Done(const TFileSearchCounts &ACounts, const QString &AError);
  void ShowCounts(bool AFinished);
  void Wait();

  std::shared_ptr<std::atomic<bool>> FStop;
  QThread *FThread = nullptr;
  TFileSearchCounts FCounts;
};
