#include "controls/uShellTree.h"

#include "common/uCommon.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>

TShellTree::TShellTree(QWidget *AOwner) : QTreeView(AOwner), FModel(new QFileSystemModel(this)) {
  FModel->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
  FModel->setReadOnly(true);
  FModel->setRootPath(QString());
  setModel(FModel);
  for (int Column = 1; Column < FModel->columnCount(); ++Column) hideColumn(Column);
  header()->hide();
  setIndentation(19);
  setFocusPolicy(Qt::ClickFocus);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TShellTree::SetRootPath(const QString &APath) {
  if (APath.isEmpty()) {
    FRootPath.clear();
    FModel->setRootPath(QString());
    setRootIndex(QModelIndex());
    return;
  }
  const QFileInfo Folder(APath);
  if (!Folder.isDir())
    throw EVekError(QStringLiteral("The folder \"%1\" does not exist; the file explorer cannot show it.").arg(APath));
  FRootPath = Folder.absoluteFilePath();
  setRootIndex(FModel->setRootPath(FRootPath));
}
