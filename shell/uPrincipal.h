#pragma once
// The main window: ribbon and status bar, the document tabs between the file explorer on the
// left and the code snippets on the right. It makes sure the configuration files exist when it is
// created, applies the stored layout, and stores the layout again when it closes.

#include <QMainWindow>
#include <QPointer>

#include "common/uCommon.h"
#include "common/uSearch.h"
#include "settings/uRecentFiles.h"

class QAction;
class QGroupBox;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolButton;
class TCodeMemo;
struct TDefinitionPlace;
class TEditorPage;
class TFindResults;
class TFrmFindText;
class TFrmEditor;
class TRibbon;
class TScriptIndex;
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
  // A file that is already open (under any name that leads to the same file) only has its tab
  // activated.
  void EditorOpen(const QString &AFileName);
  // The files the desktop hands to the program ("Open with", a double click on a script): each
  // opens as the Open command opens it; one that cannot be opened is reported and the next opens.
  void OpenFiles(const QStringList &AFileNames);
  // Files a later start of the program handed over: opened, and the window comes to the front.
  void OpenHandedOverFiles(const QStringList &AFileNames);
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

  // Searching (uPrincipalSearch.cpp). The search dialogs are modeless and made at their first use;
  // Find next and Find previous repeat the last search without them.
  void BtnSearchFindTextClick();
  void BtnSearchFindSelectionClick();
  void BtnSearchFindPreviousClick();
  void BtnSearchFindNextClick();
  void BtnSearchReplaceTextClick();
  // Asks what to find and where (the explorer's root to begin with), then lists the matches in
  // the results panel as they are found. Works with or without a document.
  void BtnSearchFindInFilesClick();
  // Makes the file's page the active one, opening it when no page holds it, at ALine (from 1).
  void OpenFileAtLine(const QString &AFileName, int ALine);
  TFrmFindText *FrmFindText = nullptr;
  TFrmFindText *FrmReplaceText = nullptr;

  // File commands.
  void BtnFileNewSRCClick();
  void BtnFileNewINCClick();
  void BtnFileNewCFGClick();
  void BtnFileOpenClick();
  // Closes the active page, as its close button does.
  void BtnFileCloseClick();
  // The page after (before) the active one, round from the last to the first.
  void BtnPageNextClick();
  void BtnPagePreviousClick();
  // Every page but the active one is asked to close, from the last to the first.
  void BtnPageCloseOthersClick();
  // The active document's file name, with its folder, onto the clipboard.
  void BtnPageCopyPathClick();
  // The program's name and version, and those of Qt and QScintilla in use.
  void BtnAboutClick();
  static QString AboutText();

  // The "Recent Files" pane of the application menu, filled each time the menu opens. A click
  // opens the file; one that is gone says so and leaves the list.
  void BtnRecentFilesGetData();
  void BtnRecentFilesClick(const QString &AFileName);
  const TRecentFiles &RecentFiles() const { return FRecentFiles; }

  // A page is asked to close, as the close button asks the active one; true when it closed.
  bool ClosePage(TEditorPage *APage);
  // The tab menu, opened on the page whose tab was clicked: its entries are enabled where they
  // can act on that page.
  void PopupTabGetData();

  // Tools: each opens on the active document's selection and puts its text in place of it.
  void BtnToolsColorPaletteClick();
  void BtnToolsHexConversorClick();
  void BtnToolsLearnClick();
  void BtnSearchGoToDefinitionClick();
  void BtnSearchGoBackClick();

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
  // Every declaration under the explorer's root, for Go to definition.
  TScriptIndex *ScriptIndex;
  QSplitter *MainSplitter;
  QWidget *RzPanel1;
  QTabWidget *MainPages;
  // The documents above, the find-in-files results below (hidden until a search runs).
  QSplitter *SplitterDocuments;
  TFindResults *PnlFindResults;
  QSplitter *SplitterRight;
  QWidget *PnlCodeBlocks;
  QGroupBox *CodeBlocks;
  // The nine snippet boxes from the top, inside a scroll area that lets a short window reach them.
  QList<TTextBox *> SnippetBoxes;

  // Beside the tabs: a list of the open pages, and the button that closes the active one.
  QToolButton *BtnPagesList;
  QToolButton *BtnPageClose;

  QMenu *PopupNewFile;
  // "Go to bookmark": the active editor's bookmarks, in the order they were set, each with its line.
  QMenu *BtnSearchGoToBookmark;
  QMenu *PopupPaste;
  // Opened by a right click on a tab, for that tab's page.
  QMenu *PopupTab;

  // Command items; every placement of an item shares its caption, shortcut, state and handler.
  QAction *BtnFileNew, *BtnFileNewSRC, *BtnFileNewINC, *BtnFileNewCFG, *BtnFileOpen, *BtnFileSave,
      *BtnFileSaveAs, *BtnFileClose;
  QAction *BtnEditUndo, *BtnEditRedo, *BtnEditSelectAll, *BtnEditCut, *BtnEditCopy, *BtnEditDelete, *BtnEditPaste,
      *BtnEditPasteAtCurrentPosition, *BtnEditPasteCurrent, *BtnEditPasteBegin, *BtnEditPasteEnd;
  QAction *dxBarLargeButton17, *dxBarLargeButton19, *dxBarLargeButton20, *dxBarLargeButton21, *dxBarLargeButton18,
      *BtnSearchFindInFiles, *BtnSearchGoToLine, *BtnSearchSaveBookmark, *BtnSearchClearBookmarks;
  QAction *BtnCodeIndentIncrease, *BtnCodeIndentDecrease, *BtnCodeReindent, *BtnCodeUppercase, *BtnCodeLowercase,
      *BtnCodeCapitalize, *BtnCodeComment, *BtnCodeUncomment;
  QAction *BtnSettings, *BtnExit;
  QAction *BtnExplorerExpand, *BtnExplorerCollapse, *BtnExplorerMakeRoot, *BtnExplorerRestoreRoot,
      *BtnExplorerShowSRC, *BtnExplorerShowINC, *BtnExplorerShowCFG;
  QAction *BtnToolsColorPalette, *BtnToolsHexConversor, *BtnToolsLearn;
  QAction *BtnSearchGoToDefinition, *BtnSearchGoBack;
  QAction *BtnPageNext, *BtnPagePrevious, *BtnPageCloseOthers, *BtnPageCopyPath, *BtnAbout;

  // The width of each side panel; assigning lays the splitters out again.
  int ExplorerWidth() const;
  int CodeBlocksWidth() const;
  void SetPanelWidths(int AExplorerWidth, int ACodeBlocksWidth);

  // 0 normal, 1 minimised, 2 maximised.
  int StoredWindowState() const;

protected:
  void closeEvent(QCloseEvent *AEvent) override;

private:
  // A place a jump to a definition started from: the page (while it is open) and its line.
  struct TJumpMark {
    QPointer<TEditorPage> Page;
    int Line;
  };
  // Shows the line of a declaration, opening its file when it is not the active document's.
  void JumpToDefinition(const TDefinitionPlace &APlace);
  QList<TJumpMark> FJumps;

  void FormCreate();
  // Creates the configuration folder and each missing word list, holding its style's design
  // words (InitialWordList); an existing file is never opened or changed.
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
  // The page whose document is the file AFileName names, or none.
  TEditorPage *PageOfFile(const QString &AFileName) const;
  // Wires a new editor page to the window: its reports and its context menu.
  void AttachEditorPage(TEditorPage *APage);
  void FillPagesList(QMenu *AMenu);
  // The editor's context menu, made of the window's command items.
  void FillEditorMenu(QMenu *AMenu);
  // Whether the explorer lists a file of this name: its kind is known and that kind is shown.
  bool ExplorerShowsFile(const QString &APath) const;

  // Every page but AKeep is asked to close, from the last to the first; refusals stay.
  void ClosePages(const TEditorPage *AKeep);
  // The window's place and the recent files as the last close left them, and storing them.
  void ApplyWindowMemory();
  void StoreWindowMemory() const;
  TRecentFiles FRecentFiles;
  // The entries of the "Recent Files" pane as it was last filled.
  QList<QAction *> FRecentActions;

  TFrmFindText *SearchDialog(bool AReplace);
  // The search dialog on screen, if any.
  TFrmFindText *OpenSearchDialog() const;
  // Searches the active document, saying so when nothing is found; true when a match was selected.
  bool FindInDocument(const TTextSearch &ASearch, bool ADown, QWidget *AMessageParent);
  // The search of the dialog's options, remembered for Find next and Find previous; nothing when
  // they cannot search, which the dialog then says.
  std::optional<TTextSearch> DialogSearch(TFrmFindText *ADialog);
  void SearchDialogStart(TFrmFindText *ADialog);
  void SearchDialogReplace(TFrmFindText *ADialog);
  void SearchDialogReplaceAll(TFrmFindText *ADialog);
  // Marks the matches of the open dialog's text in the active document, and nowhere else.
  void UpdateMatchMarks();

  TSearchOptions FSearchOptions;
  bool FSearchDown = true;
  bool FSearched = false;
  QPointer<TCodeMemo> FMarkedMemo;

  // The state the window takes when it is first shown.
  Qt::WindowStates FStoredState = Qt::WindowNoState;
};
