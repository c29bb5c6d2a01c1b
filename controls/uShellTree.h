#pragma once
// A tree of the file system. Its root is a folder path; an empty path shows the whole file
// system from its top. Hidden items are never listed; which of the other items are listed is
// asked of OnAddFolder, item by item, and asked anew by Refresh. The tree follows changes of the
// file system as they happen. A right click selects the item under the mouse, as a left click
// does; there is no context menu. Each item's tip shows its path, and a file's size.

#include <QHash>
#include <QPersistentModelIndex>
#include <QSet>
#include <QTreeView>
#include <functional>

class QFileSystemModel;
class TShellTreeFilter;

// An item of the file system as the tree lists it.
struct TShellFolder {
  QString PathName;  // the full path
  bool IsFolder = false;
};

// Sets ACanAdd to whether AFolder is listed; it comes in true.
using TShellAddFolderEvent = std::function<void(const TShellFolder &AFolder, bool &ACanAdd)>;

class TShellTree : public QTreeView {
  Q_OBJECT

public:
  // How far Expand all reaches below the folder it starts from, and how many folders it opens
  // at most, so that it ends soon and the tree stays usable on a deep or huge file system.
  static constexpr int ExpandDepth = 8;
  static constexpr int ExpandFolders = 2000;

  explicit TShellTree(QWidget *AOwner);

  QString RootPath() const { return FRootPath; }
  // Raises an error naming the path, and keeps the current root, when APath is not a folder.
  // Stops an Expand all still under way.
  void SetRootPath(const QString &APath);

  void SetOnAddFolder(const TShellAddFolderEvent &AEvent);
  // Lists every item again, asking OnAddFolder anew; expanded folders stay expanded.
  void Refresh();

  // The item at an index of this view; an empty path for no item.
  TShellFolder FolderOf(const QModelIndex &AIndex) const;
  // The selected item, or no item (an empty path) when nothing is selected.
  TShellFolder SelectedFolder() const;
  // The view's index of a path that is listed; invalid otherwise.
  QModelIndex IndexOf(const QString &APath) const;

  // Expands AFrom (the root's items when it is invalid) and the folders below it, down to
  // ExpandDepth levels and ExpandFolders folders. Folders are read as the file system delivers
  // them and opened a few at a time between other events, so the window keeps answering. A
  // symbolic link to a folder is listed but not expanded: a link back up the tree would make the
  // walk endless.
  void ExpandAll(const QModelIndex &AFrom);
  // Collapses every folder and stops an Expand all still under way.
  void CollapseAll();
  bool Expanding() const { return FExpandTimer != 0 || !FExpandWaiting.isEmpty(); }

  QFileSystemModel *Model() const { return FModel; }

signals:
  // The root is another folder now (or the top of the file system: an empty path).
  void RootPathChanged(const QString &APath);
  // Expand all has ended: every folder in reach is open, or it was stopped.
  void ExpandAllFinished();

protected:
  void timerEvent(QTimerEvent *AEvent) override;

private:
  struct TExpandStep {
    QPersistentModelIndex Folder;  // of the file-system model
    int Depth;
  };
  void QueueSubFolders(const QModelIndex &AFolder, int ADepth);
  void ExpandSome();
  void FolderLoaded(const QString &APath);
  // Ends Expand all once no folder is left to open or to wait for.
  void FinishIfDone();
  void StopExpanding();

  QFileSystemModel *FModel;
  TShellTreeFilter *FFilter;
  QString FRootPath;

  QList<TExpandStep> FExpandQueue;
  // Folders whose items are still being read, with their depth below the start.
  QHash<QString, int> FExpandWaiting;
  QSet<QString> FExpandSeen;
  int FExpandTimer = 0;
};
