// The file explorer and the code snippets beside the document tabs.

#include "shell/uPrincipal.h"

#include "controls/uShellTree.h"
#include "controls/uTextBox.h"
#include "editor/uEditor.h"

#include <QAction>
#include <QFileInfo>

// A path whose type FileTypeOfPath cannot tell is never shown. Otherwise the toolbar toggle for
// that type decides, so unchecking a button hides those files from the tree and also stops them
// opening on double-click.
bool TFrmPrincipal::ExplorerShowsFile(const QString &APath) const {
  TVEKFileType FileType;
  if (!FileTypeOfPath(APath, FileType)) return false;
  switch (FileType) {
    case pftScript: return BtnExplorerShowSRC->isChecked();
    case pftInclude: return BtnExplorerShowINC->isChecked();
    case pftConfig: return BtnExplorerShowCFG->isChecked();
  }
  return false;
}

// The tree asks this for each entry it lists. Folders always pass so the user can still browse,
// and files pass only when ExplorerShowsFile accepts them.
void TFrmPrincipal::TreeFileExplorerAddFolder(const TShellFolder &AFolder, bool &ACanAdd) {
  ACanAdd = AFolder.IsFolder || ExplorerShowsFile(AFolder.PathName);
}

void TFrmPrincipal::TreeFileExplorerDblClick() {
  // The tree itself opens and closes a folder, even one named like a script.
  const TShellFolder Item = TreeFileExplorer->SelectedFolder();
  if (!Item.IsFolder && ExplorerShowsFile(Item.PathName)) EditorOpen(Item.PathName);
}

void TFrmPrincipal::RefreshTreeExplorer() { TreeFileExplorer->Refresh(); }

void TFrmPrincipal::BtnExplorerExpandClick() {
  const QModelIndexList Selected = TreeFileExplorer->selectionModel()->selectedRows();
  // With no selection, From stays an invalid index and is handed to ExpandAll as is.
  QModelIndex From = Selected.isEmpty() ? QModelIndex() : Selected.constFirst();
  // From a selected file, its folder.
  if (From.isValid() && !TreeFileExplorer->FolderOf(From).IsFolder) From = From.parent();
  TreeFileExplorer->ExpandAll(From);
}

void TFrmPrincipal::BtnExplorerCollapseClick() { TreeFileExplorer->CollapseAll(); }

void TFrmPrincipal::BtnExplorerMakeRootClick() {
  const TShellFolder Item = TreeFileExplorer->SelectedFolder();
  // A selected folder becomes the root and a selected file makes its folder the root. An empty
  // path is passed on empty, as BtnExplorerRestoreRootClick does.
  TreeFileExplorer->SetRootPath(Item.IsFolder || Item.PathName.isEmpty() ? Item.PathName
                                                                         : QFileInfo(Item.PathName).absolutePath());
}

void TFrmPrincipal::BtnExplorerRestoreRootClick() { TreeFileExplorer->SetRootPath(QString()); }

void TFrmPrincipal::CodeBlocksDblClick(TTextBox *ASender) {
  // Without an editor page the double-click does nothing; otherwise the snippet's whole text goes
  // in.
  if (!ActiveEditor()) return;
  CurrentEditor()->InsertBlock(ASender->LinesText());
}
