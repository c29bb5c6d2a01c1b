// The main window's command items and where they are placed.

#include "shell/uPrincipal.h"

#include "common/uApplication.h"
#include "controls/uCodeMemo.h"
#include "controls/uIconTable.h"
#include "controls/uRibbon.h"
#include "editor/uEditor.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>

namespace {

// Marks a command that has no picture. RefreshCommandIcons skips this value, so Close, the page
// commands, Go to definition and Go back get no icon.
constexpr int CNoImage = -1;

using TWindowHandler = void (TFrmPrincipal::*)();
using TEditorOperation = void (*)(TFrmEditor &);

// What a command runs: a handler of the window, or one operation of the active editor, which
// does nothing while a help page or no page is active.
struct TCommandRun {
  // At most one of the two is set by OnWindow or OnEditor. RunCommand tries this one first; when
  // both are null, pressing the item does nothing.
  TWindowHandler Window = nullptr;
  TEditorOperation Editor = nullptr;
};
// A window handler runs whether or not a document is open, so the handler itself decides what to
// do without one.
constexpr TCommandRun OnWindow(TWindowHandler AHandler) { return {AHandler, nullptr}; }
// RunCommand calls an editor operation only while ActiveEditor() is true, passing the editor from
// CurrentEditor(). This keeps CurrentEditor from raising its error when a help page or no page is
// active.
constexpr TCommandRun OnEditor(TEditorOperation AOperation) { return {nullptr, AOperation}; }
// The item is shown and can be pressed, but runs nothing yet.
constexpr TCommandRun CNothing{};

// A lambda with no captures converts to a plain function pointer, which lets it be a constexpr
// TEditorOperation. Three items share it: Paste, the Ctrl+V paste, and "At current position".
constexpr TEditorOperation CPasteAtCaret = [](TFrmEditor &AEditor) { AEditor.Paste(ppCurrent); };

// csDisabled items start greyed (Save, Cut, Copy, Delete and the ribbon's Paste). csToggleDown
// items are made checkable and start checked, so the explorer lists all three file kinds at first.
enum TCommandStart { csEnabled, csDisabled, csToggleDown };

// These are the dynamic property names CreateCommands uses to store each row's image index and
// description on its QAction. RefreshCommandIcons reads the image back, and DescriptionOf reads
// the description.
const char *const CImageProperty = "ImageIndex";
const char *const CDescriptionProperty = "Description";

// Returns an empty string for the many rows whose description is "". The application menu then
// shows the item without a description line.
QString DescriptionOf(const QAction *AAction) { return AAction->property(CDescriptionProperty).toString(); }

// One row of CCommands. CreateCommands turns each row into one QAction and stores it in the window
// field that Item names.
struct TCommand {
  // A pointer to a window member. Through it, CreateCommands writes the new action into the right
  // field with this->*Item, e.g. the first row fills BtnFileNew.
  QAction *TFrmPrincipal::*Item;
  // Becomes the action's object name.
  const char *Name;
  // The visible text; the tooltip is built from it, with the first key added when there is one.
  const char *Caption;
  // Stored as the "Description" property and shown beside the item in the application menu.
  const char *Description;
  // One key, or several separated by "; ".
  const char *Shortcut;
  // Index passed to TIconTable::Icon, or CNoImage. Rows may share an index, e.g. the three kind
  // toggles reuse the new-file pictures 1 to 3.
  int Image;
  // Copied as text into the action's "Category" property.
  const char *Category;
  // Decides the action's starting enabled, checkable and checked state.
  TCommandStart Start;
  // Built only with OnWindow or OnEditor in the table.
  TCommandRun Run;
};

// Every command item once, with what it runs; the application menu, the ribbon, the toolbars and
// the context menu only place these.
const TCommand CCommands[] = {
    {&TFrmPrincipal::BtnFileNew, "BtnFileNew", "New", "Create a new empty file", "Ctrl+N", 0, "File", csEnabled,
     OnWindow(&TFrmPrincipal::BtnFileNewSRCClick)},
    {&TFrmPrincipal::BtnFileNewSRC, "BtnFileNewSRC", "VEK Script", "Create a new SRC file", "", 1, "File", csEnabled,
     OnWindow(&TFrmPrincipal::BtnFileNewSRCClick)},
    {&TFrmPrincipal::BtnFileNewINC, "BtnFileNewINC", "VEK Include", "Create a new INC file", "", 2, "File", csEnabled,
     OnWindow(&TFrmPrincipal::BtnFileNewINCClick)},
    {&TFrmPrincipal::BtnFileNewCFG, "BtnFileNewCFG", "VEK Config", "Create a new CFG file", "", 3, "File", csEnabled,
     OnWindow(&TFrmPrincipal::BtnFileNewCFGClick)},
    {&TFrmPrincipal::BtnFileOpen, "BtnFileOpen", "Open", "Open an existing file", "Ctrl+O", 4, "File", csEnabled,
     OnWindow(&TFrmPrincipal::BtnFileOpenClick)},
    {&TFrmPrincipal::BtnFileSave, "BtnFileSave", "Save", "Save the active file", "Ctrl+S", 5, "File", csDisabled,
     OnEditor([](TFrmEditor &AEditor) { AEditor.SaveFile(); })},
    {&TFrmPrincipal::BtnFileSaveAs, "BtnFileSaveAs", "Save as..", "Save the active file as a new name", "Ctrl+Shift+S", 6,
     "File", csEnabled, OnEditor([](TFrmEditor &AEditor) { AEditor.SaveFileAs(); })},
    {&TFrmPrincipal::BtnFileClose, "BtnFileClose", "Close", "Close the active page", "Ctrl+W; Ctrl+F4", CNoImage,
     "File", csEnabled, OnWindow(&TFrmPrincipal::BtnFileCloseClick)},

    {&TFrmPrincipal::BtnEditUndo, "BtnEditUndo", "Undo", "", "", 7, "Edit", csEnabled,
     OnEditor([](TFrmEditor &AEditor) { AEditor.Undo(); })},
    {&TFrmPrincipal::BtnEditRedo, "BtnEditRedo", "Redo", "", "", 8, "Edit", csEnabled,
     OnEditor([](TFrmEditor &AEditor) { AEditor.Redo(); })},
    {&TFrmPrincipal::BtnEditSelectAll, "BtnEditSelectAll", "Select all", "", "Ctrl+A", 9, "Edit", csEnabled,
     OnEditor([](TFrmEditor &AEditor) { AEditor.SelectAll(); })},
    {&TFrmPrincipal::BtnEditCut, "BtnEditCut", "Cut", "", "Ctrl+X; Shift+Del", 10, "Edit", csDisabled,
     OnEditor([](TFrmEditor &AEditor) { AEditor.Cut(); })},
    {&TFrmPrincipal::BtnEditCopy, "BtnEditCopy", "Copy", "", "Ctrl+C; Ctrl+Ins", 11, "Edit", csDisabled,
     OnEditor([](TFrmEditor &AEditor) { AEditor.Copy(); })},
    {&TFrmPrincipal::BtnEditDelete, "BtnEditDelete", "Delete", "", "Del", 12, "Edit", csDisabled,
     OnEditor([](TFrmEditor &AEditor) { AEditor.DeleteText(); })},
    {&TFrmPrincipal::BtnEditPaste, "BtnEditPaste", "Paste", "", "", 13, "Edit", csDisabled, OnEditor(CPasteAtCaret)},
    {&TFrmPrincipal::BtnEditPasteAtCurrentPosition, "BtnEditPasteAtCurrentPosition", "Paste", "",
     "Ctrl+V; Shift+Ins", 13, "Edit", csEnabled, OnEditor(CPasteAtCaret)},
    {&TFrmPrincipal::BtnEditPasteCurrent, "BtnEditPasteCurrent", "At current position", "", "", 14, "Edit",
     csEnabled, OnEditor(CPasteAtCaret)},
    {&TFrmPrincipal::BtnEditPasteBegin, "BtnEditPasteBegin", "At begin of file", "", "", 15, "Edit", csEnabled,
     OnEditor([](TFrmEditor &AEditor) { AEditor.Paste(ppBegin); })},
    {&TFrmPrincipal::BtnEditPasteEnd, "BtnEditPasteEnd", "At end of file", "", "", 16, "Edit", csEnabled,
     OnEditor([](TFrmEditor &AEditor) { AEditor.Paste(ppEnd); })},

    {&TFrmPrincipal::dxBarLargeButton17, "dxBarLargeButton17", "Find text", "", "Ctrl+F", 17, "Search", csEnabled,
     OnWindow(&TFrmPrincipal::BtnSearchFindTextClick)},
    {&TFrmPrincipal::dxBarLargeButton19, "dxBarLargeButton19", "Find selection", "", "Ctrl+Alt+F", 18, "Search",
     csEnabled, OnWindow(&TFrmPrincipal::BtnSearchFindSelectionClick)},
    {&TFrmPrincipal::dxBarLargeButton20, "dxBarLargeButton20", "Find previous", "", "F2", 19, "Search", csEnabled,
     OnWindow(&TFrmPrincipal::BtnSearchFindPreviousClick)},
    {&TFrmPrincipal::dxBarLargeButton21, "dxBarLargeButton21", "Find next", "", "F3", 20, "Search", csEnabled,
     OnWindow(&TFrmPrincipal::BtnSearchFindNextClick)},
    {&TFrmPrincipal::dxBarLargeButton18, "dxBarLargeButton18", "Replace text", "", "Ctrl+R", 21, "Search", csEnabled,
     OnWindow(&TFrmPrincipal::BtnSearchReplaceTextClick)},
    {&TFrmPrincipal::BtnSearchFindInFiles, "BtnSearchFindInFiles", "Find in files", "", "Ctrl+Shift+F", 43, "Search",
     csEnabled, OnWindow(&TFrmPrincipal::BtnSearchFindInFilesClick)},
    {&TFrmPrincipal::BtnSearchGoToLine, "BtnSearchGoToLine", "Go to line", "", "Ctrl+G", 37, "Search", csEnabled,
     OnWindow(&TFrmPrincipal::BtnSearchGoToLineClick)},
    {&TFrmPrincipal::BtnSearchSaveBookmark, "BtnSearchSaveBookmark", "Set bookmark", "", "Ctrl+B", 38, "Search", csEnabled,
     OnWindow(&TFrmPrincipal::BtnSearchSaveBookmarkClick)},
    {&TFrmPrincipal::BtnSearchClearBookmarks, "BtnSearchClearBookmarks", "Clear bookmarks", "", "", CNoImage,
     "Search", csEnabled, OnEditor([](TFrmEditor &AEditor) { AEditor.ClearBookmarks(); })},

    {&TFrmPrincipal::BtnCodeIndentIncrease, "BtnCodeIndentIncrease", "Increase indent", "", "Ctrl+I", 22, "Code",
     csEnabled, OnEditor([](TFrmEditor &AEditor) { AEditor.IndentIncrease(); })},
    {&TFrmPrincipal::BtnCodeIndentDecrease, "BtnCodeIndentDecrease", "Decrease indent", "", "Ctrl+U", 23, "Code",
     csEnabled, OnEditor([](TFrmEditor &AEditor) { AEditor.IndentDecrease(); })},
    {&TFrmPrincipal::BtnCodeReindent, "BtnCodeReindent", "Reindent", "", "", 24, "Code", csEnabled,
     OnEditor([](TFrmEditor &AEditor) { AEditor.Reindent(); })},
    {&TFrmPrincipal::BtnCodeUppercase, "BtnCodeUppercase", "Uppercase", "", "", 27, "Code", csEnabled,
     OnEditor([](TFrmEditor &AEditor) { AEditor.ConvertToUppercase(); })},
    {&TFrmPrincipal::BtnCodeLowercase, "BtnCodeLowercase", "Lowercase", "", "", 28, "Code", csEnabled,
     OnEditor([](TFrmEditor &AEditor) { AEditor.ConvertToLowercase(); })},
    {&TFrmPrincipal::BtnCodeCapitalize, "BtnCodeCapitalize", "Capitalize", "", "", 29, "Code", csEnabled,
     OnEditor([](TFrmEditor &AEditor) { AEditor.ConvertToCapitalize(); })},
    {&TFrmPrincipal::BtnCodeComment, "BtnCodeComment", "Comment lines", "", "Ctrl+Alt+C", 39, "Code", csEnabled,
     OnEditor([](TFrmEditor &AEditor) { AEditor.Comment(); })},
    {&TFrmPrincipal::BtnCodeUncomment, "BtnCodeUncomment", "Remove comments", "", "Ctrl+Alt+V", 40, "Code",
     csEnabled, OnEditor([](TFrmEditor &AEditor) { AEditor.Uncomment(); })},

    {&TFrmPrincipal::BtnSettings, "BtnSettings", "Settings", "", "", 25, "Application", csEnabled,
     OnWindow(&TFrmPrincipal::BtnSettingsClick)},
    {&TFrmPrincipal::BtnExit, "BtnExit", "Exit", "", "Ctrl+Q", 26, "Application", csEnabled,
     OnWindow(&TFrmPrincipal::BtnExitClick)},

    {&TFrmPrincipal::BtnExplorerExpand, "BtnExplorerExpand", "Expand all", "", "", 31, "File Explorer", csEnabled,
     OnWindow(&TFrmPrincipal::BtnExplorerExpandClick)},
    {&TFrmPrincipal::BtnExplorerCollapse, "BtnExplorerCollapse", "Collapse all", "", "", 32, "File Explorer",
     csEnabled, OnWindow(&TFrmPrincipal::BtnExplorerCollapseClick)},
    {&TFrmPrincipal::BtnExplorerMakeRoot, "BtnExplorerMakeRoot", "Make root", "", "", 33, "File Explorer", csEnabled,
     OnWindow(&TFrmPrincipal::BtnExplorerMakeRootClick)},
    {&TFrmPrincipal::BtnExplorerRestoreRoot, "BtnExplorerRestoreRoot", "Restore root", "", "", 34, "File Explorer",
     csEnabled, OnWindow(&TFrmPrincipal::BtnExplorerRestoreRootClick)},
    {&TFrmPrincipal::BtnExplorerShowSRC, "BtnExplorerShowSRC", "Toggle show script files", "", "", 1,
     "File Explorer", csToggleDown, OnWindow(&TFrmPrincipal::RefreshTreeExplorer)},
    {&TFrmPrincipal::BtnExplorerShowINC, "BtnExplorerShowINC", "Toggle show include files", "", "", 2,
     "File Explorer", csToggleDown, OnWindow(&TFrmPrincipal::RefreshTreeExplorer)},
    {&TFrmPrincipal::BtnExplorerShowCFG, "BtnExplorerShowCFG", "Toggle show config files", "", "", 3,
     "File Explorer", csToggleDown, OnWindow(&TFrmPrincipal::RefreshTreeExplorer)},

    {&TFrmPrincipal::BtnToolsColorPalette, "BtnToolsColorPalette", "Color palette", "", "", 35, "Tools", csEnabled,
     OnWindow(&TFrmPrincipal::BtnToolsColorPaletteClick)},
    {&TFrmPrincipal::BtnToolsHexConversor, "BtnToolsHexConversor", "Number conversor", "", "", 36, "Tools",
     csEnabled, OnWindow(&TFrmPrincipal::BtnToolsHexConversorClick)},
    {&TFrmPrincipal::BtnSearchGoToDefinition, "BtnSearchGoToDefinition", "Go to definition",
     "Shows where the name at the cursor is declared", "F12", CNoImage, "Search", csEnabled,
     OnWindow(&TFrmPrincipal::BtnSearchGoToDefinitionClick)},
    {&TFrmPrincipal::BtnSearchGoBack, "BtnSearchGoBack", "Go back", "Returns to where the last jump started",
     "Alt+Left", CNoImage, "Search", csEnabled, OnWindow(&TFrmPrincipal::BtnSearchGoBackClick)},
    {&TFrmPrincipal::BtnToolsLearn, "BtnToolsLearn", "Learn from scripts",
     "Adds the functions, constants and modules of a folder's scripts to the word lists", "", 42, "Tools", csEnabled,
     OnWindow(&TFrmPrincipal::BtnToolsLearnClick)},

    // Shift+Tab arrives as Backtab, so the previous page answers to both forms.
    {&TFrmPrincipal::BtnPageNext, "BtnPageNext", "Next page", "", "Ctrl+Tab", CNoImage, "Default", csEnabled,
     OnWindow(&TFrmPrincipal::BtnPageNextClick)},
    {&TFrmPrincipal::BtnPagePrevious, "BtnPagePrevious", "Previous page", "", "Ctrl+Shift+Tab; Ctrl+Shift+Backtab",
     CNoImage, "Default", csEnabled, OnWindow(&TFrmPrincipal::BtnPagePreviousClick)},
    {&TFrmPrincipal::BtnPageCloseOthers, "BtnPageCloseOthers", "Close others", "", "", CNoImage, "Default",
     csEnabled, OnWindow(&TFrmPrincipal::BtnPageCloseOthersClick)},
    {&TFrmPrincipal::BtnPageCopyPath, "BtnPageCopyPath", "Copy full path", "", "", CNoImage, "Default", csEnabled,
     OnWindow(&TFrmPrincipal::BtnPageCopyPathClick)},
    {&TFrmPrincipal::BtnAbout, "BtnAbout", "About", "Show the version of the program and of its parts", "", 41,
     "Default", csEnabled, OnWindow(&TFrmPrincipal::BtnAboutClick)},
};

// Runs a command; an error it raises is shown and stops there.
void RunCommand(TFrmPrincipal &AWindow, const TCommand &ACommand) {
  // A window handler wins over an editor operation. An editor operation with no editor page active
  // is skipped without a message. Whatever the called code raises is caught by RunGuarded, so one
  // failing command does not end the window.
  RunGuarded([&] {
    if (ACommand.Run.Window)
      (AWindow.*ACommand.Run.Window)();
    else if (ACommand.Run.Editor && AWindow.ActiveEditor())
      ACommand.Run.Editor(*AWindow.CurrentEditor());
  });
}

}  // namespace

// Makes one QAction per CCommands row, owned by the window. This has to run before CreateRibbon
// and FillEditorMenu, which place the fields it fills, and before any use of the popup menus it
// builds at the end.
void TFrmPrincipal::CreateCommands() {
  for (const TCommand &Command : CCommands) {
    // The table's texts are UTF-8 literals, hence fromUtf8 for the caption, name, shortcut,
    // description and category.
    auto *Action = new QAction(QString::fromUtf8(Command.Caption), this);
    Action->setObjectName(QString::fromUtf8(Command.Name));
    // listFromString splits on "; ". "Ctrl+W; Ctrl+F4" gives two key sequences, and shortcut()
    // then returns Ctrl+W, the one the tooltip shows. An empty string gives no shortcut and a
    // tooltip of just the caption.
    Action->setShortcuts(QKeySequence::listFromString(QString::fromUtf8(Command.Shortcut)));
    // The tip names the key, as the item's caption does not.
    Action->setToolTip(Action->shortcut().isEmpty()
                           ? Action->text()
                           : QStringLiteral("%1 (%2)").arg(Action->text(),
                                                           Action->shortcut().toString(QKeySequence::NativeText)));
    // Every row sets all three flags, so only the explorer's kind toggles are checkable, and they
    // start checked.
    Action->setEnabled(Command.Start != csDisabled);
    Action->setCheckable(Command.Start == csToggleDown);
    Action->setChecked(Command.Start == csToggleDown);
    // The image index is kept on the action rather than only applied now, so RefreshCommandIcons
    // can set the icons again later from the same index.
    Action->setProperty(CImageProperty, Command.Image);
    Action->setProperty(CDescriptionProperty, QString::fromUtf8(Command.Description));
    Action->setProperty("Category", QString::fromUtf8(Command.Category));
    // Command refers to an element of the namespace-scope array, which lasts for the whole
    // program, so the lambda can keep the reference after the loop moves on.
    connect(Action, &QAction::triggered, this, [this, &Command] { RunCommand(*this, Command); });
    // Stores the action in the window field that the row's Item names.
    this->*Command.Item = Action;
    // Shortcuts work wherever the item is placed, or not placed at all, while the window is active.
    addAction(Action);
  }
  // Runs after the loop because it walks actions(), which only now holds every command item.
  RefreshCommandIcons();

  // The drop-down of the New item in the application menu and on the ribbon. Its three entries are
  // the same actions as the table's, so they share shortcuts and state.
  PopupNewFile = new QMenu(this);
  PopupNewFile->setObjectName("PopupNewFile");
  PopupNewFile->addSection(QStringLiteral("Select a file type to create"));
  PopupNewFile->addActions({BtnFileNewSRC, BtnFileNewINC, BtnFileNewCFG});

  // The bookmark submenu is empty until shown. Each aboutToShow rebuilds it from whatever editor
  // is active at that moment. Guarded reports an error raised while filling instead of letting it
  // escape the signal.
  BtnSearchGoToBookmark = new QMenu(QStringLiteral("Go to bookmark"), this);
  BtnSearchGoToBookmark->setObjectName("BtnSearchGoToBookmark");
  connect(BtnSearchGoToBookmark, &QMenu::aboutToShow, this, Guarded([this] { BtnSearchBookmarksGetData(); }));

  // The menu for a right-clicked tab. PopupTabGetData sets which entries are enabled just before
  // it appears.
  PopupTab = new QMenu(this);
  PopupTab->setObjectName("PopupTab");
  PopupTab->addActions({BtnFileSave, BtnFileSaveAs});
  PopupTab->addSeparator();
  PopupTab->addActions({BtnFileClose, BtnPageCloseOthers});
  PopupTab->addSeparator();
  PopupTab->addAction(BtnPageCopyPath);
  connect(PopupTab, &QMenu::aboutToShow, this, Guarded([this] { PopupTabGetData(); }));

  // The drop-down of the ribbon's Paste button. Its entries choose where the clipboard text goes.
  PopupPaste = new QMenu(this);
  PopupPaste->setObjectName("PopupPaste");
  PopupPaste->addSection(QStringLiteral("Select a location to paste"));
  PopupPaste->addAction(BtnEditPasteCurrent);
  PopupPaste->addSeparator();
  PopupPaste->addActions({BtnEditPasteBegin, BtnEditPasteEnd});
}

// Walks every action added to the window. An action with no ImageIndex property gives an invalid
// QVariant and is left alone, as is one holding CNoImage. Each call fetches the icons afresh from
// TIconTable.
void TFrmPrincipal::RefreshCommandIcons() {
  for (QAction *Action : actions()) {
    const QVariant Image = Action->property(CImageProperty);
    if (Image.isValid() && Image.toInt() != CNoImage) Action->setIcon(TIconTable::Icon(Image.toInt()));
  }
}

// Only places existing actions; it needs CreateCommands to have run and MainRibbon to exist. One
// action placed in several spots (e.g. Save in the application menu, the File group and the tab
// menu) keeps one enabled state.
void TFrmPrincipal::CreateRibbon() {
  TRibbonApplicationMenu *Menu = MainRibbon->ApplicationMenu();
  Menu->setObjectName("MainAppMenu");
  // New opens PopupNewFile as its drop-down. Pressing New itself runs BtnFileNewSRCClick, so it
  // makes a script page.
  Menu->AddAction(BtnFileNew, DescriptionOf(BtnFileNew), PopupNewFile);
  for (QAction *Action : {BtnFileOpen, BtnFileSave, BtnFileSaveAs, BtnAbout})
    Menu->AddAction(Action, DescriptionOf(Action));
  Menu->AddFooterAction(BtnSettings);
  Menu->AddFooterAction(BtnExit);
  // The side pane of the application menu holds the recent files. BtnRecentFilesGetData fills it
  // each time the menu is about to show.
  Menu->SetExtraPaneHeader(QStringLiteral("Recent Files"));
  Menu->SetExtraPaneWidthRatio(1.5);
  connect(Menu, &TRibbonApplicationMenu::AboutToShow, this, Guarded([this] { BtnRecentFilesGetData(); }));

  // Undo and Redo also sit in the quick access bar; they are the same actions as the table's, with
  // no shortcut of their own.
  MainRibbon->AddQuickAccessAction(BtnEditUndo);
  MainRibbon->AddQuickAccessAction(BtnEditRedo);
  MainRibbon->SetTabCaption(QStringLiteral("Actions"));

  TRibbonGroup *File = MainRibbon->AddGroup(QStringLiteral("File"));
  File->setObjectName("MainBarManagerBar1");
  File->AddAction(BtnFileNew, risLarge, PopupNewFile);
  // The three file commands after New sit together as small items.
  for (QAction *Action : {BtnFileOpen, BtnFileSave, BtnFileSaveAs}) File->AddAction(Action, risSmall);

  TRibbonGroup *Edit = MainRibbon->AddGroup(QStringLiteral("Edit"));
  Edit->setObjectName("MainBarManagerBar2");
  Edit->AddAction(BtnEditSelectAll, risLarge);
  for (QAction *Action : {BtnEditCut, BtnEditCopy, BtnEditDelete}) Edit->AddAction(Action, risSmall);
  // This Paste item has no key and starts disabled. Ctrl+V belongs to
  // BtnEditPasteAtCurrentPosition, which the ribbon never places; its key still works because
  // CreateCommands added it to the window.
  Edit->AddAction(BtnEditPaste, risLarge, PopupPaste);

  TRibbonGroup *Search = MainRibbon->AddGroup(QStringLiteral("Search"));
  Search->setObjectName("MainBarManagerBar3");
  // Find text and Replace text are large buttons; Find selection, Find previous and Find next are
  // the small ones between them.
  Search->AddAction(dxBarLargeButton17, risLarge);
  for (QAction *Action : {dxBarLargeButton19, dxBarLargeButton20, dxBarLargeButton21})
    Search->AddAction(Action, risSmall);
  Search->AddAction(dxBarLargeButton18, risLarge);
  Search->AddAction(BtnSearchFindInFiles, risLarge);

  TRibbonGroup *Code = MainRibbon->AddGroup(QStringLiteral("Code"));
  Code->setObjectName("MainBarManagerBar5");
  Code->AddAction(BtnCodeComment, risAuto);
  Code->AddAction(BtnCodeUncomment, risAuto);
  // Starts a new sub-group, so the comment items, the indent items and the case items form three
  // separate blocks.
  Code->BeginSubGroup();
  Code->AddAction(BtnCodeIndentIncrease, risAuto);
  Code->AddAction(BtnCodeIndentDecrease, risAuto);
  Code->BeginSubGroup();
  for (QAction *Action : {BtnCodeUppercase, BtnCodeLowercase, BtnCodeCapitalize}) Code->AddAction(Action, risSmall);

  TRibbonGroup *Tools = MainRibbon->AddGroup(QStringLiteral("Tools"));
  Tools->setObjectName("MainBarManagerBar7");
  // The Tools group places three items; Color palette and Number conversor also appear in the
  // editor's menu.
  Tools->AddAction(BtnToolsColorPalette, risAuto);
  Tools->AddAction(BtnToolsHexConversor, risAuto);
  Tools->AddAction(BtnToolsLearn, risAuto);

  // The ribbon's help button opens the help through MainRibbonHelpButtonClick; Guarded reports any
  // error it raises.
  connect(MainRibbon, &TRibbon::HelpButtonClick, this, Guarded([this] { MainRibbonHelpButtonClick(); }));
  // The help tip uses picture 41, the same picture the About item shows.
  MainRibbon->SetHelpTip(QStringLiteral("VEK Scripter Help"), TIconTable::Pixmap(41, 32),
                         QStringLiteral("Opens the help pages in a tab of their own."),
                         QStringLiteral("VEK Scripter, the editor for VEKScript"));
}

// Builds one editor's context menu from the window's shared command items. Enabling or disabling
// an item here changes it in every menu and on the ribbon alike.
void TFrmPrincipal::FillEditorMenu(QMenu *AMenu) {
  AMenu->addAction(BtnEditSelectAll);
  AMenu->addSeparator();
  // The Ctrl+V paste item is placed here, not the ribbon's Paste, so the menu shows the key and
  // follows that item's state.
  AMenu->addActions({BtnEditCut, BtnEditCopy, BtnEditPasteAtCurrentPosition, BtnEditDelete});
  AMenu->addSeparator();
  AMenu->addActions({BtnCodeIndentIncrease, BtnCodeIndentDecrease, BtnCodeReindent});
  AMenu->addSeparator();
  AMenu->addActions({BtnCodeUppercase, BtnCodeLowercase, BtnCodeCapitalize});
  AMenu->addSeparator();
  AMenu->addActions({BtnCodeComment, BtnCodeUncomment});
  AMenu->addSeparator();
  AMenu->addActions({BtnSearchGoToLine, BtnSearchSaveBookmark});
  // The same bookmark submenu object is placed in every editor's menu. It is refilled from the
  // active editor each time it opens.
  AMenu->addMenu(BtnSearchGoToBookmark);
  AMenu->addAction(BtnSearchClearBookmarks);
  // Offered only while the document has a bookmark to clear.
  connect(AMenu, &QMenu::aboutToShow, this, Guarded([this] {
            // ActiveEditor() is checked first, so CurrentEditor() is never called on a help page.
            // The connection is made once per menu, and each menu updates the one shared Clear
            // bookmarks item as it opens.
            BtnSearchClearBookmarks->setEnabled(ActiveEditor() && CurrentEditor()->Memo->MarkerCount() > 0);
          }));
  // Go to definition and Go back follow the bookmark items, with F12 and Alt+Left shown beside
  // them.
  AMenu->addActions({BtnSearchGoToDefinition, BtnSearchGoBack});
  AMenu->addSeparator();
  // The tools act on the active document's selection and put their result in place of it.
  AMenu->addActions({BtnToolsColorPalette, BtnToolsHexConversor});
}
