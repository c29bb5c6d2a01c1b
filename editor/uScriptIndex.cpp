/*
 * Indexes the declarations in the .src and .inc files under a root folder, keyed by name in any
 * letter case. Reading runs on a worker thread and builds a fresh map, which is handed to the
 * window's thread through a queued call. Once the map arrives, the folders that were read are
 * watched; a change in any of them restarts the reading after a settling delay. Only one reading
 * runs at a time, because Start stops and joins the last one first.
 */
#include "editor/uScriptIndex.h"

#include "common/uFolderWalk.h"
#include "common/uTextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

// The most recently built index; only that index's destructor clears it.
TScriptIndex *GCurrent = nullptr;

// Names are found in any letter case.
QString Key(const QString &AName) { return AName.toCaseFolded(); }

// An empty root, or one that resolves to the file system's root, is never read.
bool IsWholeFileSystem(const QString &AFolder) {
  return AFolder.isEmpty() || QDir(AFolder).canonicalPath() == QDir::rootPath();
}

}  // namespace

TScriptIndex::TScriptIndex(QObject *AOwner) : QObject(AOwner) {
  GCurrent = this;
  FSettle.setSingleShot(true);
  FSettle.setInterval(CSettleMs);
  connect(&FSettle, &QTimer::timeout, this, &TScriptIndex::Start);
  // Each change restarts the single-shot timer, so a burst of changes leads to one reading,
  // CSettleMs after the last of them.
  connect(&FWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { FSettle.start(); });
}

// Joining the worker first means its lambda never outlives the object it writes to.
TScriptIndex::~TScriptIndex() {
  Stop();
  if (GCurrent == this) GCurrent = nullptr;
}

TScriptIndex *TScriptIndex::Current() { return GCurrent; }

void TScriptIndex::SetRoot(const QString &AFolder) {
  if (AFolder == FRoot) return;
  FRoot = AFolder;
  Start();
}

// Blocks until the worker notices FCancel and returns; the flag is reset afterwards so the next
// reading can run.
void TScriptIndex::Stop() {
  FCancel = true;
  if (FWorker.joinable()) FWorker.join();
  FCancel = false;
}

void TScriptIndex::Start() {
  Stop();
  FSettle.stop();
  // Find returns nothing until the new reading has been handed over.
  FIndex.clear();
  if (const QStringList Watched = FWatcher.directories(); !Watched.isEmpty()) FWatcher.removePaths(Watched);
  if (IsWholeFileSystem(FRoot)) return;
  FDone = false;
  // The root is copied into the thread, so a later SetRoot cannot change what this reading walks.
  FWorker = std::thread([this, Root = FRoot] {
    auto Index = std::make_shared<TIndex>();
    QStringList Folders;
    ForEachFileIn(Root, {QStringLiteral(".src"), QStringLiteral(".inc")}, FCancel, [&](const QString &AFile) {
      const QString Folder = QFileInfo(AFile).absolutePath();
      if (Folders.isEmpty() || Folders.last() != Folder) Folders << Folder;
      for (const TDeclaration &Declaration : ReadDeclarations(AFile))
        if (Declaration.Kind != TDeclarationKind::Include && Declaration.Kind != TDeclarationKind::Module)
          (*Index)[Key(Declaration.Name)].append({AFile, Declaration});
    });
    // A cancelled reading hands nothing over, and so it adds no watches.
    if (FCancel) return;
    Folders.prepend(Root);
    Folders.removeDuplicates();
    FDone = true;
    // The index is handed over on the window's thread, where it is read.
    QMetaObject::invokeMethod(this, [this, Root, Index, Folders] { Take(Root, Index, Folders); }, Qt::QueuedConnection);
  });
}

void TScriptIndex::Take(const QString &ARoot, const std::shared_ptr<TIndex> &AIndex, const QStringList &AFolders) {
  // A reading of a root left since is of no use.
  if (ARoot != FRoot) return;
  // The map is moved out of the shared holder; the worker keeps no use of it once it has been
  // handed over.
  FIndex = std::move(*AIndex);
  FWatcher.addPaths(AFolders);
  emit Finished();
}

// A name that is not in the index gives an empty list.
QList<TDefinitionPlace> TScriptIndex::Find(const QString &AName) const { return FIndex.value(Key(AName)); }
