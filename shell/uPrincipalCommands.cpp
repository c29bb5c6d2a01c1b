// The main window's command items and where they are placed.

#include "shell/uPrincipal.h"

#include "controls/uIconTable.h"
#include "controls/uRibbon.h"
#include "editor/uEditor.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>
#include <array>
#include <functional>
#include <vector>

namespace {

constexpr int CNoImage = -1;

struct TCommand {
  QAction *TFrmPrincipal::*Item;
  const char *Name;
  const char *Caption;
  const char *Description;
  const char *Shortcut;
  int Image;
  const char *Category;
  bool EnabledAtStart = true;
  bool Toggle = false;
  void (TFrmPrincipal::*Click)() = nullptr;
};

// Every command item once: the menus, the ribbon, the toolbars and the context menu place these.
const std::array<TCommand, 44> CCommands = {{
    {&TFrmPrincipal::BtnFileNew, "BtnFileNew", "New", "Create a new empty file", "", 0, "File", true, false,
     &TFrmPrincipal::BtnFileNewSRCClick},
    {&TFrmPrincipal::BtnFileNewSRC, "BtnFileNewSRC", "VEK Script", "Create a new SRC file", "", 1, "File", true, false,
     &TFrmPrincipal::BtnFileNewSRCClick},
    {&TFrmPrincipal::BtnFileNewINC, "BtnFileNewINC", "VEK Include", "Create a new INC file", "", 2, "File", true, false,
     &TFrmPrincipal::BtnFileNewINCClick},
    {&TFrmPrincipal::BtnFileNewCFG, "BtnFileNewCFG", "VEK Config", "Create a new CFG file", "", 3, "File", true, false,
     &TFrmPrincipal::BtnFileNewCFGClick},
    {&TFrmPrincipal::BtnFileOpen, "BtnFileOpen", "Open", "Open an existing file", "", 4, "File", true, false,
     &TFrmPrincipal::BtnFileOpenClick},
    {&TFrmPrincipal::BtnFileSave, "BtnFileSave", "Save", "Save the active file", "", 5, "File", false},
    {&TFrmPrincipal::BtnFileSaveAs, "BtnFileSaveAs", "Save as..", "Save the active file as a new name", "", 6,
     "File"},
    {&TFrmPrincipal::BtnEditUndo, "BtnEditUndo", "Undo", "", "", 7, "Edit"},
    {&TFrmPrincipal::BtnEditRedo, "BtnEditRedo", "Redo", "", "", 8, "Edit"},
    {&TFrmPrincipal::BtnEditSelectAll, "BtnEditSelectAll", "Select all", "", "Ctrl+A", 9, "Edit"},
    {&TFrmPrincipal::BtnEditCut, "BtnEditCut", "Cut", "", "Ctrl+X", 10, "Edit", false},
    {&TFrmPrincipal::BtnEditCopy, "BtnEditCopy", "Copy", "", "Ctrl+C", 11, "Edit", false},
    {&TFrmPrincipal::BtnEditDelete, "BtnEditDelete", "Delete", "", "Del", 12, "Edit", false},
    {&TFrmPrincipal::BtnEditPaste, "BtnEditPaste", "Paste", "", "", 13, "Edit", false},
    {&TFrmPrincipal::BtnEditPasteAtCurrentPosition, "BtnEditPasteAtCurrentPosition", "Paste", "", "Ctrl+V", 13, "Edit"},
    {&TFrmPrincipal::BtnEditPasteCurrent, "BtnEditPasteCurrent", "At current position", "", "", 14, "Edit"},
    {&TFrmPrincipal::BtnEditPasteBegin, "BtnEditPasteBegin", "At begin of file", "", "", 15, "Edit"},
    {&TFrmPrincipal::BtnEditPasteEnd, "BtnEditPasteEnd", "At end of file", "", "", 16, "Edit"},
    {&TFrmPrincipal::dxBarLargeButton17, "dxBarLargeButton17", "Find text", "", "Ctrl+F", 17, "Search"},
    {&TFrmPrincipal::dxBarLargeButton19, "dxBarLargeButton19", "Find selection", "", "Ctrl+Alt+F", 18, "Search"},
    {&TFrmPrincipal::dxBarLargeButton20, "dxBarLargeButton20", "Find previous", "", "F2", 19, "Search"},
    {&TFrmPrincipal::dxBarLargeButton21, "dxBarLargeButton21", "Find next", "", "F3", 20, "Search"},
    {&TFrmPrincipal::dxBarLargeButton18, "dxBarLargeButton18", "Replace text", "", "Ctrl+R", 21, "Search"},
    {&TFrmPrincipal::BtnSearchGoToLine, "BtnSearchGoToLine", "Go to line", "", "", 37, "Search"},
    {&TFrmPrincipal::BtnSearchSaveBookmark, "BtnSearchSaveBookmark", "Set bookmark", "", "", 38, "Search"},
    {&TFrmPrincipal::BtnCodeIndentIncrease, "BtnCodeIndentIncrease", "Increase indent", "", "Ctrl+I", 22, "Code"},
    {&TFrmPrincipal::BtnCodeIndentDecrease, "BtnCodeIndentDecrease", "Decrease indent", "", "Ctrl+U", 23, "Code"},
    {&TFrmPrincipal::BtnCodeReindent, "BtnCodeReindent", "Reindent", "", "", 24, "Code"},
    {&TFrmPrincipal::BtnCodeUppercase, "BtnCodeUppercase", "Uppercase", "", "", 27, "Code"},
    {&TFrmPrincipal::BtnCodeLowercase, "BtnCodeLowercase", "Lowercase", "", "", 28, "Code"},
    {&TFrmPrincipal::BtnCodeCapitalize, "BtnCodeCapitalize", "Capitalize", "", "", 29, "Code"},
    {&TFrmPrincipal::BtnCodeComment, "BtnCodeComment", "Comment lines", "", "Ctrl+Alt+C", 39, "Code"},
    {&TFrmPrincipal::BtnCodeUncomment, "BtnCodeUncomment", "Remove comments", "", "Ctrl+Alt+V", 40, "Code"},
    {&TFrmPrincipal::BtnSettings, "BtnSettings", "Settings", "", "", 25, "Application"},
    {&TFrmPrincipal::BtnExit, "BtnExit", "Exit", "", "", 26, "Application", true, false, &TFrmPrincipal::BtnExitClick},
    {&TFrmPrincipal::BtnExplorerExpand, "BtnExplorerExpand", "Expand all", "", "", 31, "File Explorer"},
    {&TFrmPrincipal::BtnExplorerCollapse, "BtnExplorerCollapse", "Collapse all", "", "", 32, "File Explorer"},
    {&TFrmPrincipal::BtnExplorerMakeRoot, "BtnExplorerMakeRoot", "Make root", "", "", 33, "File Explorer"},
    {&TFrmPrincipal::BtnExplorerRestoreRoot, "BtnExplorerRestoreRoot", "Restore root", "", "", 34, "File Explorer"},
    {&TFrmPrincipal::BtnExplorerShowSRC, "BtnExplorerShowSRC", "Toggle show script files", "", "", 1, "File Explorer",
     true, true},
    {&TFrmPrincipal::BtnExplorerShowINC, "BtnExplorerShowINC", "Toggle show include files", "", "", 2, "File Explorer",
     true, true},
    {&TFrmPrincipal::BtnExplorerShowCFG, "BtnExplorerShowCFG", "Toggle show config files", "", "", 3, "File Explorer",
     true, true},
    {&TFrmPrincipal::BtnToolsColorPalette, "BtnToolsColorPalette", "Color palette", "", "", 35, "Tools"},
    {&TFrmPrincipal::BtnToolsHexConversor, "BtnToolsHexConversor", "Number conversor", "", "", 36, "Tools"},
}};

// The commands that act on the active document: each runs one operation of the active editor, and
// does nothing while a help page or no page is active.
struct TDocumentCommand {
  QAction *TFrmPrincipal::*Item;
  std::function<void(TFrmEditor &)> Run;
};

const std::vector<TDocumentCommand> &DocumentCommands() {
  static const std::vector<TDocumentCommand> Commands = {
      {&TFrmPrincipal::BtnFileSave, [](TFrmEditor &AEditor) { AEditor.SaveFile(); }},
      {&TFrmPrincipal::BtnFileSaveAs, [](TFrmEditor &AEditor) { AEditor.SaveFileAs(); }},
      {&TFrmPrincipal::BtnEditUndo, &TFrmEditor::Undo},
      {&TFrmPrincipal::BtnEditRedo, &TFrmEditor::Redo},
      {&TFrmPrincipal::BtnEditSelectAll, &TFrmEditor::SelectAll},
      {&TFrmPrincipal::BtnEditCut, &TFrmEditor::Cut},
      {&TFrmPrincipal::BtnEditCopy, &TFrmEditor::Copy},
      {&TFrmPrincipal::BtnEditDelete, &TFrmEditor::DeleteText},
      {&TFrmPrincipal::BtnEditPaste, [](TFrmEditor &AEditor) { AEditor.Paste(ppCurrent); }},
      {&TFrmPrincipal::BtnEditPasteAtCurrentPosition, [](TFrmEditor &AEditor) { AEditor.Paste(ppCurrent); }},
      {&TFrmPrincipal::BtnEditPasteCurrent, [](TFrmEditor &AEditor) { AEditor.Paste(ppCurrent); }},
      {&TFrmPrincipal::BtnEditPasteBegin, [](TFrmEditor &AEditor) { AEditor.Paste(ppBegin); }},
      {&TFrmPrincipal::BtnEditPasteEnd, [](TFrmEditor &AEditor) { AEditor.Paste(ppEnd); }},
      {&TFrmPrincipal::BtnCodeIndentIncrease, &TFrmEditor::IndentIncrease},
      {&TFrmPrincipal::BtnCodeIndentDecrease, &TFrmEditor::IndentDecrease},
      {&TFrmPrincipal::BtnCodeReindent, &TFrmEditor::Reindent},
      {&TFrmPrincipal::BtnCodeUppercase, &TFrmEditor::ConvertToUppercase},
      {&TFrmPrincipal::BtnCodeLowercase, &TFrmEditor::ConvertToLowercase},
      {&TFrmPrincipal::BtnCodeCapitalize, &TFrmEditor::ConvertToCapitalize},
      {&TFrmPrincipal::BtnCodeComment, &TFrmEditor::Comment},
      {&TFrmPrincipal::BtnCodeUncomment, &TFrmEditor::Uncomment},
  };
  return Commands;
}

const char *const CImageProperty = "ImageIndex";
const char *const CDescriptionProperty = "Description";

QString DescriptionOf(const QAction *AAction) { return AAction->property(CDescriptionProperty).toString(); }

}  // namespace

void TFrmPrincipal::CreateCommands() {
  for (const TCommand &Command : CCommands) {
    auto *Action = new QAction(QString::fromUtf8(Command.Caption), this);
    Action->setObjectName(QString::fromUtf8(Command.Name));
    Action->setToolTip(Action->text());
    Action->setShortcut(QKeySequence(QString::fromUtf8(Command.Shortcut)));
    Action->setEnabled(Command.EnabledAtStart);
    Action->setCheckable(Command.Toggle);
    Action->setChecked(Command.Toggle);
    Action->setProperty(CImageProperty, Command.Image);
    Action->setProperty(CDescriptionProperty, QString::fromUtf8(Command.Description));
    Action->setProperty("Category", QString::fromUtf8(Command.Category));
    if (Command.Click) connect(Action, &QAction::triggered, this, Command.Click);
    this->*Command.Item = Action;
    // Shortcuts work wherever the item is placed, or not placed at all, while the window is active.
    addAction(Action);
  }
  for (const TDocumentCommand &Command : DocumentCommands())
    connect(this->*Command.Item, &QAction::triggered, this, [this, Run = Command.Run] {
      if (ActiveEditor()) Run(*CurrentEditor());
    });
  RefreshCommandIcons();

  PopupNewFile = new QMenu(this);
  PopupNewFile->setObjectName("PopupNewFile");
  PopupNewFile->addSection(QStringLiteral("Select a file type to create"));
  PopupNewFile->addActions({BtnFileNewSRC, BtnFileNewINC, BtnFileNewCFG});

  BtnSearchGoToBookmark = new QMenu(QStringLiteral("Go to bookmark"), this);
  BtnSearchGoToBookmark->setObjectName("BtnSearchGoToBookmark");
  connect(BtnSearchGoToBookmark, &QMenu::aboutToShow, this, &TFrmPrincipal::BtnSearchBookmarksGetData);
  connect(BtnSearchGoToLine, &QAction::triggered, this, &TFrmPrincipal::BtnSearchGoToLineClick);
  connect(BtnSearchSaveBookmark, &QAction::triggered, this, &TFrmPrincipal::BtnSearchSaveBookmarkClick);

  PopupPaste = new QMenu(this);
  PopupPaste->setObjectName("PopupPaste");
  PopupPaste->addSection(QStringLiteral("Select a location to paste"));
  PopupPaste->addAction(BtnEditPasteCurrent);
  PopupPaste->addSeparator();
  PopupPaste->addActions({BtnEditPasteBegin, BtnEditPasteEnd});
}

void TFrmPrincipal::RefreshCommandIcons() {
  for (QAction *Action : actions()) {
    const QVariant Image = Action->property(CImageProperty);
    if (Image.isValid() && Image.toInt() != CNoImage) Action->setIcon(TIconTable::Icon(Image.toInt()));
  }
}

void TFrmPrincipal::CreateRibbon() {
  TRibbonApplicationMenu *Menu = MainRibbon->ApplicationMenu();
  Menu->setObjectName("MainAppMenu");
  Menu->AddAction(BtnFileNew, DescriptionOf(BtnFileNew), PopupNewFile);
  for (QAction *Action : {BtnFileOpen, BtnFileSave, BtnFileSaveAs}) Menu->AddAction(Action, DescriptionOf(Action));
  Menu->AddFooterAction(BtnSettings);
  Menu->AddFooterAction(BtnExit);
  Menu->SetExtraPaneHeader(QStringLiteral("Recent Files"));
  Menu->SetExtraPaneWidthRatio(1.5);

  MainRibbon->AddQuickAccessAction(BtnEditUndo);
  MainRibbon->AddQuickAccessAction(BtnEditRedo);
  MainRibbon->SetTabCaption(QStringLiteral("Actions"));

  TRibbonGroup *File = MainRibbon->AddGroup(QStringLiteral("File"));
  File->setObjectName("MainBarManagerBar1");
  File->AddAction(BtnFileNew, risLarge, PopupNewFile);
  for (QAction *Action : {BtnFileOpen, BtnFileSave, BtnFileSaveAs}) File->AddAction(Action, risSmall);

  TRibbonGroup *Edit = MainRibbon->AddGroup(QStringLiteral("Edit"));
  Edit->setObjectName("MainBarManagerBar2");
  Edit->AddAction(BtnEditSelectAll, risLarge);
  for (QAction *Action : {BtnEditCut, BtnEditCopy, BtnEditDelete}) Edit->AddAction(Action, risSmall);
  Edit->AddAction(BtnEditPaste, risLarge, PopupPaste);

  TRibbonGroup *Search = MainRibbon->AddGroup(QStringLiteral("Search"));
  Search->setObjectName("MainBarManagerBar3");
  Search->AddAction(dxBarLargeButton17, risLarge);
  for (QAction *Action : {dxBarLargeButton19, dxBarLargeButton20, dxBarLargeButton21})
    Search->AddAction(Action, risSmall);
  Search->AddAction(dxBarLargeButton18, risLarge);

  TRibbonGroup *Code = MainRibbon->AddGroup(QStringLiteral("Code"));
  Code->setObjectName("MainBarManagerBar5");
  Code->AddAction(BtnCodeComment, risAuto);
  Code->AddAction(BtnCodeUncomment, risAuto);
  Code->BeginSubGroup();
  Code->AddAction(BtnCodeIndentIncrease, risAuto);
  Code->AddAction(BtnCodeIndentDecrease, risAuto);
  Code->BeginSubGroup();
  for (QAction *Action : {BtnCodeUppercase, BtnCodeLowercase, BtnCodeCapitalize}) Code->AddAction(Action, risSmall);

  TRibbonGroup *Tools = MainRibbon->AddGroup(QStringLiteral("Tools"));
  Tools->setObjectName("MainBarManagerBar7");
  Tools->AddAction(BtnToolsColorPalette, risAuto);
  Tools->AddAction(BtnToolsHexConversor, risAuto);

  connect(MainRibbon, &TRibbon::HelpButtonClick, this, &TFrmPrincipal::MainRibbonHelpButtonClick);
  MainRibbon->SetHelpTip(QStringLiteral("VEK Scripter Help"), TIconTable::Pixmap(41, 32),
                         QStringLiteral("Opens the help pages in a tab of their own."),
                         QStringLiteral("VEK Scripter, the editor for VEKScript"));
}

void TFrmPrincipal::FillEditorMenu(QMenu *AMenu) {
  AMenu->addAction(BtnEditSelectAll);
  AMenu->addSeparator();
  AMenu->addActions({BtnEditCut, BtnEditCopy, BtnEditPasteAtCurrentPosition, BtnEditDelete});
  AMenu->addSeparator();
  AMenu->addActions({BtnCodeIndentIncrease, BtnCodeIndentDecrease, BtnCodeReindent});
  AMenu->addSeparator();
  AMenu->addActions({BtnCodeUppercase, BtnCodeLowercase, BtnCodeCapitalize});
  AMenu->addSeparator();
  AMenu->addActions({BtnCodeComment, BtnCodeUncomment});
  AMenu->addSeparator();
  AMenu->addActions({BtnSearchGoToLine, BtnSearchSaveBookmark});
  AMenu->addMenu(BtnSearchGoToBookmark);
  AMenu->addSeparator();
  AMenu->addActions({BtnToolsColorPalette, BtnToolsHexConversor});
}
