#pragma once
// The main window: ribbon and status bar, the document tabs between the file explorer on the
// left and the code snippets on the right. It makes sure the configuration files exist when it is
// created, applies the stored layout, and stores the layout again when it closes.

#include <QMainWindow>

#include "common/uCommon.h"
#include "common/uSearch.h"

#include <QPointer>

class QAction;
class QGroupBox;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class TCodeMemo;
class TEditorPage;
class TFindResults;
class TFrmFindText;
class TFrmEditor;
class TRibbon;
class TShellTree;
class TStatusBar;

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

  // Tools: each opens on the active document's selection and puts its text in place of it.
  void BtnToolsColorPaletteClick();
  void BtnToolsHexConversorClick();

  // The settings dialog; once it is accepted, the stored layout and every editor's settings again.
  void BtnSettingsClick();

  TRibbon *MainRibbon;
  TStatusBar *MainStatusBar;
  QWidget *PnlExplorer;
  QGroupBox *PnlFileExplorer;
  QToolBar *dxBarDockControl1;
  TShellTree *TreeFileExplorer;
  QSplitter *MainSplitter;
  QWidget *RzPanel1;
  QTabWidget *MainPages;
  // The documents above, the find-in-files results below (hidden until a search runs).
  QSplitter *SplitterDocuments;
  TFindResults *PnlFindResults;
  QSplitter *SplitterRight;
  QWidget *PnlCodeBlocks;
  QGroupBox *CodeBlocks;
  QList<QPlainTextEdit *> SnippetBoxes;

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
      *BtnSearchFindInFiles, *BtnSearchGoToLine, *BtnSearchSaveBookmark;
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
