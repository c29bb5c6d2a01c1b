#pragma once
// Every declaration of the scripts and includes under the scripts' root, for finding a name that
// neither the document nor its includes declare.
//
// The folder is read on a worker thread, so a large tree never stalls the window; until the
// first reading ends nothing is found. The folders read are watched, and a change in any of them
// (a file saved, added, renamed or deleted, by this program or another) reads the tree again once
// changes stop for a moment. The whole file system (an empty root, or "/") is never read.

#include "editor/uDefinitions.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

class TScriptIndex : public QObject {
  Q_OBJECT

public:
  explicit TScriptIndex(QObject *AOwner);
  // Stops a reading under way and waits for it.
  ~TScriptIndex() override;

  // The index of the window that lives, or none.
  static TScriptIndex *Current();

  // Reads AFolder when it is not the folder indexed now.
  void SetRoot(const QString &AFolder);
  QString Root() const { return FRoot; }
  // The declarations of AName (letter case ignored) in the files read, in file order.
  QList<TDefinitionPlace> Find(const QString &AName) const;
  bool Reading() const { return FWorker.joinable() && !FDone; }

  static constexpr int CSettleMs = 1000;

signals:
  // A reading ended and its declarations are the index's now.
  void Finished();

private:
  using TIndex = QHash<QString, QList<TDefinitionPlace>>;
  void Start();
  void Stop();
  void Take(const QString &ARoot, const std::shared_ptr<TIndex> &AIndex, const QStringList &AFolders);

  QString FRoot;
  TIndex FIndex;
  std::thread FWorker;
  std::atomic_bool FCancel = false;
  std::atomic_bool FDone = false;
  QFileSystemWatcher FWatcher;
  QTimer FSettle;
};
