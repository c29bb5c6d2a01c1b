#include "controls/uShellTree.h"

#include "common/uCommon.h"

#include <QElapsedTimer>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QMimeDatabase>
#include <QSortFilterProxyModel>
#include <QTimerEvent>

namespace {

// How long one turn of Expand all may keep the window from other events.
constexpr int CExpandSliceMs = 15;

}  // namespace

// Icons and type names from an item's name alone. The model asks for them for every item of a
// folder it reads, listed or not; the standard provider reads the start of each file to tell its
// kind, which waits for ever on a file that never delivers (/proc/kmsg, a hung network share).
class TShellIcons : public QFileIconProvider {
public:
  QIcon icon(const QFileInfo &AInfo) const override {
    if (AInfo.isRoot()) return QFileIconProvider::icon(Drive);
    if (AInfo.isDir()) return QFileIconProvider::icon(Folder);
    const QMimeType Type = FTypes.mimeTypeForFile(AInfo.fileName(), QMimeDatabase::MatchExtension);
    const QIcon Icon = QIcon::fromTheme(Type.iconName(), QIcon::fromTheme(Type.genericIconName()));
    return Icon.isNull() ? QFileIconProvider::icon(File) : Icon;
  }
  QString type(const QFileInfo &AInfo) const override {
    if (AInfo.isDir()) return QStringLiteral("Folder");
    return FTypes.mimeTypeForFile(AInfo.fileName(), QMimeDatabase::MatchExtension).comment();
  }

private:
  QMimeDatabase FTypes;
};

// Lists what the tree's owner lets it list, and gives every item a tip with its path and, for a
// file, its size.
class TShellTreeFilter : public QSortFilterProxyModel {
public:
  TShellTreeFilter(QFileSystemModel *AModel, QObject *AOwner) : QSortFilterProxyModel(AOwner), FModel(AModel) {
    setSourceModel(AModel);
  }

  void SetOnAddFolder(const TShellAddFolderEvent &AEvent) { FOnAddFolder = AEvent; }

  TShellFolder FolderOf(const QModelIndex &ASourceIndex) const {
    if (!ASourceIndex.isValid()) return {};
    return {FModel->filePath(ASourceIndex), FModel->isDir(ASourceIndex)};
  }

  void Refilter() { invalidateRowsFilter(); }

  QVariant data(const QModelIndex &AIndex, int ARole) const override {
    if (ARole != Qt::ToolTipRole) return QSortFilterProxyModel::data(AIndex, ARole);
    const QModelIndex Source = mapToSource(AIndex);
    const TShellFolder Folder = FolderOf(Source);
    if (Folder.IsFolder) return Folder.PathName;
    return QStringLiteral("%1\nSize: %2").arg(Folder.PathName, QLocale().formattedDataSize(FModel->size(Source)));
  }

protected:
  bool filterAcceptsRow(int ARow, const QModelIndex &AParent) const override {
    bool CanAdd = true;
    if (FOnAddFolder) FOnAddFolder(FolderOf(FModel->index(ARow, 0, AParent)), CanAdd);
    return CanAdd;
  }

private:
  QFileSystemModel *FModel;
  TShellAddFolderEvent FOnAddFolder;
};

TShellTree::TShellTree(QWidget *AOwner) : QTreeView(AOwner), FModel(new QFileSystemModel(this)) {
  // One for every tree, as long as the program runs: a model uses it until it is gone.
  static TShellIcons Icons;
  FModel->setIconProvider(&Icons);
  // Without QDir::Hidden, hidden items are left out; the model watches the folders it has read.
  FModel->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
  FModel->setReadOnly(true);
  FModel->setRootPath(QString());
  FFilter = new TShellTreeFilter(FModel, this);
  setModel(FFilter);
  for (int Column = 1; Column < FFilter->columnCount(); ++Column) hideColumn(Column);
  header()->hide();
  setIndentation(19);
  setFocusPolicy(Qt::ClickFocus);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setContextMenuPolicy(Qt::PreventContextMenu);
  connect(FModel, &QFileSystemModel::directoryLoaded, this, &TShellTree::FolderLoaded);
}

void TShellTree::SetRootPath(const QString &APath) {
  const QFileInfo Folder(APath);
  if (!APath.isEmpty() && !Folder.isDir())
    throw EVekError(QStringLiteral("The folder \"%1\" does not exist; the file explorer cannot show it.").arg(APath));
  StopExpanding();
  if (APath.isEmpty()) {
    FRootPath.clear();
    FModel->setRootPath(QString());
    setRootIndex(QModelIndex());
  } else {
    FRootPath = Folder.absoluteFilePath();
    setRootIndex(FFilter->mapFromSource(FModel->setRootPath(FRootPath)));
  }
  emit RootPathChanged(FRootPath);
}

void TShellTree::SetOnAddFolder(const TShellAddFolderEvent &AEvent) { FFilter->SetOnAddFolder(AEvent); }

void TShellTree::Refresh() { FFilter->Refilter(); }

TShellFolder TShellTree::FolderOf(const QModelIndex &AIndex) const {
  return FFilter->FolderOf(FFilter->mapToSource(AIndex));
}

TShellFolder TShellTree::SelectedFolder() const {
  const QModelIndexList Selected = selectionModel()->selectedRows();
  return Selected.isEmpty() ? TShellFolder() : FolderOf(Selected.constFirst());
}

QModelIndex TShellTree::IndexOf(const QString &APath) const {
  return FFilter->mapFromSource(FModel->index(APath));
}

void TShellTree::ExpandAll(const QModelIndex &AFrom) {
  StopExpanding();
  const QModelIndex Start = FFilter->mapToSource(AFrom.isValid() ? AFrom : rootIndex());
  FExpandQueue.append({Start, 0});
  FExpandSeen.insert(FModel->filePath(Start));
  FExpandTimer = startTimer(0);
}

void TShellTree::CollapseAll() {
  StopExpanding();
  collapseAll();
}

void TShellTree::StopExpanding() {
  const bool WasExpanding = Expanding();
  if (FExpandTimer) killTimer(FExpandTimer);
  FExpandTimer = 0;
  FExpandQueue.clear();
  FExpandWaiting.clear();
  FExpandSeen.clear();
  if (WasExpanding) emit ExpandAllFinished();
}

void TShellTree::timerEvent(QTimerEvent *AEvent) {
  if (AEvent->timerId() != FExpandTimer) return QTreeView::timerEvent(AEvent);
  ExpandSome();
}

void TShellTree::ExpandSome() {
  QElapsedTimer Slice;
  Slice.start();
  while (!FExpandQueue.isEmpty() && Slice.elapsed() < CExpandSliceMs) {
    const TExpandStep Step = FExpandQueue.takeFirst();
    // The top of the whole file system is no folder of its own and always read.
    const bool Top = Step.Depth == 0 && !Step.Folder.isValid();
    // A folder may have gone while it waited.
    if (!Top && !Step.Folder.isValid()) continue;
    // A symbolic link is not followed: it may lead back to a folder above it.
    if (!Top && FModel->fileInfo(Step.Folder).isSymLink()) continue;
    // The model reads a folder's items the first time it is asked, in the background, and tells
    // when it is done; the sub-folders are queued then.
    const bool Unread = !Top && FModel->canFetchMore(Step.Folder);
    if (Unread) FExpandWaiting.insert(FModel->filePath(Step.Folder), Step.Depth);
    const QModelIndex Shown = FFilter->mapFromSource(Step.Folder);
    if (Shown != rootIndex()) expand(Shown);
    if (Unread)
      FModel->fetchMore(Step.Folder);
    else
      QueueSubFolders(Step.Folder, Step.Depth);
  }
  if (FExpandQueue.isEmpty()) {
    killTimer(FExpandTimer);
    FExpandTimer = 0;
    FinishIfDone();
  }
}

void TShellTree::QueueSubFolders(const QModelIndex &AFolder, int ADepth) {
  if (ADepth + 1 >= ExpandDepth) return;
  for (int Row = 0; Row < FModel->rowCount(AFolder); ++Row) {
    const QModelIndex Item = FModel->index(Row, 0, AFolder);
    if (!FModel->isDir(Item)) continue;
    if (FExpandSeen.size() >= ExpandFolders) return;
    const QString Path = FModel->filePath(Item);
    if (FExpandSeen.contains(Path)) continue;
    FExpandSeen.insert(Path);
    FExpandQueue.append({Item, ADepth + 1});
  }
  if (!FExpandQueue.isEmpty() && !FExpandTimer) FExpandTimer = startTimer(0);
}

void TShellTree::FolderLoaded(const QString &APath) {
  const auto Waiting = FExpandWaiting.constFind(APath);
  if (Waiting == FExpandWaiting.cend()) return;
  const int Depth = *Waiting;
  FExpandWaiting.erase(Waiting);
  QueueSubFolders(FModel->index(APath), Depth);
  if (FExpandQueue.isEmpty()) FinishIfDone();
}

void TShellTree::FinishIfDone() {
  if (!FExpandWaiting.isEmpty()) return;
  FExpandSeen.clear();
  emit ExpandAllFinished();
}
