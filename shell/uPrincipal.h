#pragma once
// The main window: ribbon and status bar, the document tabs between the file explorer on the
// left and the code snippets on the right. It makes sure the configuration files exist when it is
// created, applies the stored layout, and stores the layout again when it closes.

#include <QMainWindow>

#include "common/uCommon.h"

class QAction;
class QGroupBox;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolButton;
class TEditorPage;
class TFrmEditor;
class TRibbon;
class TShellTree;
class TStatusBar;
class TTextBox;
class TToolStrip;
struct TShellFolder;

class TFrmPrincipal : public QMainWindow {
  Q_OBJECT

public:
  explicit TFrmPrincipal(QWidget *AOwner = nullptr);

  // Shows the window in the state the stored layout asked for.
  void ShowStored();

  bool FormCloseQuery();
  void FormClose();
  void BtnExitClick();

  // Pages.
  void EditorNew(TVEKFileType AFileType);
  void EditorOpen(const QString &AFileName);
  bool ActiveEditor() const;
  bool ActiveHelp() const;
  // The active page's editor; raises an error when the active page holds none.
  TFrmEditor *CurrentEditor() const;
  // The close button of the page control: closes the active page when its form agrees.
  bool MainPagesCanClose();
  void MainPagesChange();
  void MainRibbonHelpButtonClick();
  void EditorInfoChanged(const TEditorInfo &AEditorInfo);

  // Navigation.
  void BtnSearchGoToLineClick();
  void BtnSearchSaveBookmarkClick();
  // Rebuilds the bookmark list from the active editor each time it is about to show.
  void BtnSearchBookmarksGetData();
  void BtnSearchBookmarksClick(int AMarker);

  // File commands.
  void BtnFileNewSRCClick();
  void BtnFileNewINCClick();
  void BtnFileNewCFGClick();
  void BtnFileOpenClick();

  // Tools: each opens on the active document's selection and puts its text in place of it.
  void BtnToolsColorPaletteClick();
  void BtnToolsHexConversorClick();

  // The settings dialog; once it is accepted, the stored layout and every editor's settings again.
  void BtnSettingsClick();

  // File explorer: every folder is listed, and the files whose kind (.src, .inc, .cfg) is shown.
  void TreeFileExplorerAddFolder(const TShellFolder &AFolder, bool &ACanAdd);
  // A listed file opens in a new tab; a folder, whatever its name, only opens or closes.
  void TreeFileExplorerDblClick();
  // The kinds' toggles: the tree lists its items again at once.
  void RefreshTreeExplorer();
  void BtnExplorerExpandClick();
  void BtnExplorerCollapseClick();
  // The selected folder (a file's folder) becomes the tree's top; no selection gives the top of
  // the file system.
  void BtnExplorerMakeRootClick();
  void BtnExplorerRestoreRootClick();

  // A snippet box's lines go into the active document; nothing happens without one.
  void CodeBlocksDblClick(TTextBox *ASender);

  TRibbon *MainRibbon;
  TStatusBar *MainStatusBar;
  QWidget *PnlExplorer;
  QGroupBox *PnlFileExplorer;
  // The explorer's toolbar; further buttons are added with addAction.
  TToolStrip *dxBarDockControl1;
  TShellTree *TreeFileExplorer;
  QSplitter *MainSplitter;
  QWidget *RzPanel1;
  QTabWidget *MainPages;
  QSplitter *SplitterRight;
  QWidget *PnlCodeBlocks;
  QGroupBox *CodeBlocks;
  // The nine snippet boxes from the top, inside a scroll area that lets a short window reach them.
  QList<TTextBox *> SnippetBoxes;

  // Beside the tabs: a list of the open pages, and the button that closes the active one.
  QToolButton *BtnPagesList;
  QToolButton *BtnPageClose;

  QMenu *PopupNewFile;
  // "Go to bookmark": the active editor's bookmarks, in the order they were set.
  QMenu *BtnSearchGoToBookmark;
  QMenu *PopupPaste;

  // Command items; every placement of an item shares its caption, shortcut, state and handler.
  QAction *BtnFileNew, *BtnFileNewSRC, *BtnFileNewINC, *BtnFileNewCFG, *BtnFileOpen, *BtnFileSave,
      *BtnFileSaveAs;
  QAction *BtnEditUndo, *BtnEditRedo, *BtnEditSelectAll, *BtnEditCut, *BtnEditCopy, *BtnEditDelete, *BtnEditPaste,
      *BtnEditPasteAtCurrentPosition, *BtnEditPasteCurrent, *BtnEditPasteBegin, *BtnEditPasteEnd;
  QAction *dxBarLargeButton17, *dxBarLargeButton19, *dxBarLargeButton20, *dxBarLargeButton21, *dxBarLargeButton18,
      *BtnSearchGoToLine, *BtnSearchSaveBookmark;
  QAction *BtnCodeIndentIncrease, *BtnCodeIndentDecrease, *BtnCodeReindent, *BtnCodeUppercase, *BtnCodeLowercase,
      *BtnCodeCapitalize, *BtnCodeComment, *BtnCodeUncomment;
  QAction *BtnSettings, *BtnExit;
  QAction *BtnExplorerExpand, *BtnExplorerCollapse, *BtnExplorerMakeRoot, *BtnExplorerRestoreRoot,
      *BtnExplorerShowSRC, *BtnExplorerShowINC, *BtnExplorerShowCFG;
  QAction *BtnToolsColorPalette, *BtnToolsHexConversor;

  // The width of each side panel; assigning lays the splitters out again.
  int ExplorerWidth() const;
  int CodeBlocksWidth() const;
  void SetPanelWidths(int AExplorerWidth, int ACodeBlocksWidth);

  // 0 normal, 1 minimised, 2 maximised.
  int StoredWindowState() const;

protected:
  void closeEvent(QCloseEvent *AEvent) override;

private:
  void FormCreate();
  void CreateConfigFiles();
  void ApplyLayoutSettings();
  void ApplySkin(const QString &AName);
  // The skin's colours and the matching picture variant, before any widget is coloured; false
  // for a name no skin has.
  bool ApplySkinPalette(const QString &AName);
  void ApplyStoredWindowState(int AState);
  // Every open editor loads its settings and word lists again, from the first page on.
  void ReloadEditorSettings();

  void CreateCommands();
  void CreateRibbon();
  void CreateStatusBar();
  void CreateExplorer();
  void CreateCodeBlocks();
  void CreateLayout();
  void RefreshCommandIcons();
  TEditorPage *ActivePage() const;
  // Wires a new editor page to the window: its reports and its context menu.
  void AttachEditorPage(TEditorPage *APage);
  void FillPagesList(QMenu *AMenu);
  // The editor's context menu, made of the window's command items.
  void FillEditorMenu(QMenu *AMenu);
  // Whether the explorer lists a file of this name: its kind is known and that kind is shown.
  bool ExplorerShowsFile(const QString &APath) const;

  // The state the window takes when it is first shown.
  Qt::WindowStates FStoredState = Qt::WindowNoState;
};
