#pragma once
// A tree of the file system. Its root is a folder path; an empty path shows the whole file
// system from its top.

#include <QTreeView>

class QFileSystemModel;

class TShellTree : public QTreeView {
  Q_OBJECT

public:
  explicit TShellTree(QWidget *AOwner);

  QString RootPath() const { return FRootPath; }
  // Raises an error naming the path, and keeps the current root, when APath is not a folder.
  void SetRootPath(const QString &APath);

  QFileSystemModel *Model() const { return FModel; }

private:
  QFileSystemModel *FModel;
  QString FRootPath;
};
