#include "shell/uPrincipal.h"

#include "common/uApplication.h"
#include "common/uCommon.h"
#include "common/uTextFile.h"
#include "controls/uCursors.h"
#include "controls/uIconTable.h"
#include "controls/uIniFile.h"
#include "controls/uRibbon.h"
#include "controls/uShellTree.h"
#include "controls/uSkins.h"
#include "controls/uStatusBar.h"
#include "editor/uDefinitions.h"
#include "editor/uScriptIndex.h"
#include "editor/uVocabulary.h"
#include "controls/uTextBox.h"
#include "controls/uToolStrip.h"
#include "shell/uFindInFiles.h"
#include "settings/uSettings.h"
#include "shell/uEditorPage.h"
#include "shell/uWindowPlacement.h"

#include <Qsci/qsciglobal.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <functional>
#include <QStyle>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cerrno>
#include <sys/stat.h>

namespace {

// The least the documents keep of a narrow window's width.
constexpr int CDocumentsMinimumWidth = 160;

constexpr int CDesignedPanelWidth = 210;
// The window's place is a key of this program's own beside the settings of the same section.
const QString CBoundsSection = QStringLiteral("SYSTEM");
const QString CBoundsKey = QStringLiteral("WindowBounds");
constexpr int CCornerButtonSize = 22;
const QSize CDesignedClientSize(1016, 666);

// The snippet boxes from the top: opening line and closing line of each block.
const std::array<std::array<const char *, 3>, 9> CSnippets = {{
    {"cxMemo2", "program Name(parameters)", "endprogram"},
    {"cxMemo8", "function Name(parameters)", "endfunction"},
    {"cxMemo7", "if(condition)", "endif"},
    {"cxMemo6", "case(statements)", "endcase"},
    {"cxMemo5", "for(variable; loop-condition; increment)", "endfor"},
    {"cxMemo4", "foreach entry in entries", "endforeach"},
    {"cxMemo3", "while(condition)", "endwhile"},
    {"cxMemo9", "repeat", "until(expression)"},
    {"cxMemo1", "do", "dowhile(expression)"},
}};

// The tab row keeps the height of the buttons beside it while no page is open, so they are always
// there to be seen.
class TPageTabBar : public QTabBar {
public:
  using QTabBar::QTabBar;
  QSize sizeHint() const override { return AtLeastButtonHigh(QTabBar::sizeHint()); }
  QSize minimumSizeHint() const override { return AtLeastButtonHigh(QTabBar::minimumSizeHint()); }

  // Called with the index of a tab the middle button was clicked on.
  std::function<void(int)> OnMiddleClick;

protected:
  void mouseReleaseEvent(QMouseEvent *AEvent) override {
    const int Index = tabAt(AEvent->position().toPoint());
    if (AEvent->button() == Qt::MiddleButton && Index >= 0 && OnMiddleClick) {
      OnMiddleClick(Index);
      return;
    }
    QTabBar::mouseReleaseEvent(AEvent);
  }

private:
  static QSize AtLeastButtonHigh(QSize ASize) { return ASize.expandedTo(QSize(0, CCornerButtonSize + 2)); }
};

class TPageControl : public QTabWidget {
public:
  explicit TPageControl(QWidget *AOwner) : QTabWidget(AOwner), PageTabBar(new TPageTabBar(this)) {
    setTabBar(PageTabBar);
  }
  TPageTabBar *PageTabBar;
};

QGroupBox *BoldGroupBox(const QString &ACaption, const char *AName, QWidget *AOwner) {
  auto *Box = new QGroupBox(ACaption, AOwner);
  Box->setObjectName(AName);
  QFont Font = Box->font();
  Font.setBold(true);
  Box->setFont(Font);
  return Box;
}

// Children of a bold group box keep the normal weight.
void UnboldChild(QWidget *AChild) {
  QFont Font = AChild->font();
  Font.setBold(false);
  AChild->setFont(Font);
}

}  // namespace

TFrmPrincipal::TFrmPrincipal(QWidget *AOwner) : QMainWindow(AOwner) {
  setObjectName("FrmPrincipal");
  setWindowTitle(QStringLiteral("VEK Scripter"));
  setFont(QFont(QStringLiteral("Tahoma"), 8));

  // The skin first, so every picture is built once, in the variant the skin shows.
  ApplySkinPalette(TSkins::DefaultSkinName());
  CreateCommands();
  MainRibbon = new TRibbon(this);
  MainRibbon->setObjectName("MainRibbon");
  setMenuWidget(MainRibbon);
  CreateRibbon();
  CreateStatusBar();
  CreateExplorer();
  CreateCodeBlocks();
  CreateLayout();

  ApplySkin(TSkins::DefaultSkinName());
  resize(CDesignedClientSize);
  if (const QScreen *Screen = screen())
    move(Screen->availableGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));

  FormCreate();
}

void TFrmPrincipal::CreateStatusBar() {
  MainStatusBar = new TStatusBar(this);
  MainStatusBar->setObjectName("MainStatusBar");
  setStatusBar(MainStatusBar);
  TStatusPanel *Line = MainStatusBar->AddPanel(QStringLiteral("L: 0000"), 50);
  Line->SetCentered(true);
  TStatusPanel *Column = MainStatusBar->AddPanel(QStringLiteral("C: 0000"), 50);
  Column->SetCentered(true);
  Column->SetBevel(true);
  TStatusPanel *Modified = MainStatusBar->AddPanel(QStringLiteral("Modified"), 60);
  Modified->SetIcon(TIconTable::Icon(30));
  Modified->hide();
  MainStatusBar->AddPanel(QString(), 0);
  // How the active document's file is stored, at the right where editors show it.
  MainStatusBar->AddPanel(QString(), 70)->SetCentered(true);
}

void TFrmPrincipal::CreateExplorer() {
  PnlExplorer = new QWidget(this);
  PnlExplorer->setObjectName("PnlExplorer");
  PnlFileExplorer = BoldGroupBox(QStringLiteral("File Explorer"), "PnlFileExplorer", PnlExplorer);

  dxBarDockControl1 = new TToolStrip(PnlFileExplorer);
  dxBarDockControl1->setObjectName("MainBarManagerBar6");
  dxBarDockControl1->addActions({BtnExplorerExpand, BtnExplorerCollapse});
  dxBarDockControl1->addSeparator();
  dxBarDockControl1->addActions({BtnExplorerMakeRoot, BtnExplorerRestoreRoot});
  dxBarDockControl1->addSeparator();
  dxBarDockControl1->addActions({BtnExplorerShowSRC, BtnExplorerShowINC, BtnExplorerShowCFG});
  // Searches the files under the explorer's root.
  dxBarDockControl1->addSeparator();
  dxBarDockControl1->addAction(BtnSearchFindInFiles);

  TreeFileExplorer = new TShellTree(PnlFileExplorer);
  // Includes are looked for under the explorer's root, whatever it is when they are looked for,
  // and every declaration under it is kept at hand.
  SetScriptsRootSource([Tree = QPointer<TShellTree>(TreeFileExplorer)] { return Tree ? Tree->RootPath() : QString(); });
  ScriptIndex = new TScriptIndex(this);
  connect(TreeFileExplorer, &TShellTree::RootPathChanged, ScriptIndex, &TScriptIndex::SetRoot);
  TreeFileExplorer->setObjectName("TreeFileExplorer");
  UnboldChild(TreeFileExplorer);
  TreeFileExplorer->SetOnAddFolder(
      [this](const TShellFolder &AFolder, bool &ACanAdd) { TreeFileExplorerAddFolder(AFolder, ACanAdd); });
  connect(TreeFileExplorer, &QAbstractItemView::doubleClicked, this, Guarded([this] { TreeFileExplorerDblClick(); }));

  auto *BoxLayout = new QVBoxLayout(PnlFileExplorer);
  BoxLayout->setContentsMargins(3, 3, 3, 3);
  BoxLayout->setSpacing(2);
  BoxLayout->addWidget(dxBarDockControl1);
  BoxLayout->addWidget(TreeFileExplorer, 1);

  auto *PanelLayout = new QVBoxLayout(PnlExplorer);
  PanelLayout->setContentsMargins(0, 0, 0, 0);
  PanelLayout->addWidget(PnlFileExplorer);
}

void TFrmPrincipal::CreateCodeBlocks() {
  PnlCodeBlocks = new QWidget(this);
  PnlCodeBlocks->setObjectName("PnlCodeBlocks");
  CodeBlocks = BoldGroupBox(QStringLiteral("Code Snippets"), "CodeBlocks", PnlCodeBlocks);

  // The boxes scroll under the caption when the window is too short for all of them.
  auto *Scroller = new QScrollArea(CodeBlocks);
  Scroller->setObjectName("CodeBlocksScroller");
  Scroller->setFrameShape(QFrame::NoFrame);
  Scroller->setWidgetResizable(true);
  Scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Scroller->setFocusPolicy(Qt::NoFocus);
  auto *Boxes = new QWidget(Scroller);
  Scroller->viewport()->setAutoFillBackground(false);
  auto *BoxesLayout = new QVBoxLayout(Boxes);
  BoxesLayout->setContentsMargins(0, 0, 0, 0);
  BoxesLayout->setSpacing(3);
  QFont Font(QStringLiteral("Tahoma"), 8);
  Font.setBold(false);
  for (const auto &[Name, First, Last] : CSnippets) {
    auto *Box = new TTextBox(Boxes);
    Box->setObjectName(Name);
    Box->setPlainText(QString::fromUtf8(First) + "\n\n" + QString::fromUtf8(Last));
    Box->setReadOnly(true);
    Box->setLineWrapMode(QPlainTextEdit::NoWrap);
    Box->setFixedHeight(48);
    Box->setFont(Font);
    Box->setToolTip(QStringLiteral("Double-click to insert a code block"));
    Box->viewport()->setCursor(CursorShape(crHandPoint));
    Box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Box->SetOnDblClick([this](TTextBox *ASender) { RunGuarded([&] { CodeBlocksDblClick(ASender); }); });
    BoxesLayout->addWidget(Box);
    SnippetBoxes.append(Box);
  }
  BoxesLayout->addStretch(1);
  Scroller->setWidget(Boxes);
  // The group box's background shows through, as it does around the explorer's tree.
  Boxes->setAutoFillBackground(false);

  auto *BoxLayout = new QVBoxLayout(CodeBlocks);
  BoxLayout->setContentsMargins(3, 3, 3, 3);
  BoxLayout->addWidget(Scroller);
  auto *PanelLayout = new QVBoxLayout(PnlCodeBlocks);
  PanelLayout->setContentsMargins(0, 0, 0, 0);
  PanelLayout->addWidget(CodeBlocks);
}

void TFrmPrincipal::CreateLayout() {
  auto *PageControl = new TPageControl(this);
  MainPages = PageControl;
  MainPages->setObjectName("MainPages");
  // A right click on a tab opens the tab menu for that tab's page, a middle click closes it.
  PageControl->PageTabBar->OnMiddleClick = [this](int AIndex) {
    RunGuarded([&] { ClosePage(qobject_cast<TEditorPage *>(MainPages->widget(AIndex))); });
  };
  PageControl->PageTabBar->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(PageControl->PageTabBar, &QWidget::customContextMenuRequested, this, [this, PageControl](const QPoint &APos) {
    const int Index = PageControl->PageTabBar->tabAt(APos);
    if (Index < 0) return;
    MainPages->setCurrentIndex(Index);
    PopupTab->popup(PageControl->PageTabBar->mapToGlobal(APos));
  });
  MainPages->setDocumentMode(true);
  MainPages->setMovable(false);
  MainPages->setFocusPolicy(Qt::NoFocus);
  connect(MainPages, &QTabWidget::currentChanged, this, Guarded([this] { MainPagesChange(); }));

  auto *Corner = new QWidget(MainPages);
  auto *CornerLayout = new QHBoxLayout(Corner);
  CornerLayout->setContentsMargins(0, 0, 2, 0);
  CornerLayout->setSpacing(0);
  BtnPagesList = new QToolButton(Corner);
  BtnPagesList->setObjectName("BtnPagesList");
  BtnPagesList->setToolTip(QStringLiteral("Go to page"));
  BtnPagesList->setArrowType(Qt::DownArrow);
  BtnPagesList->setAutoRaise(true);
  BtnPagesList->setPopupMode(QToolButton::InstantPopup);
  auto *PagesList = new QMenu(BtnPagesList);
  connect(PagesList, &QMenu::aboutToShow, this, Guarded([this, PagesList] { FillPagesList(PagesList); }));
  BtnPagesList->setMenu(PagesList);
  BtnPageClose = new QToolButton(Corner);
  BtnPageClose->setObjectName("BtnPageClose");
  BtnPageClose->setToolTip(QStringLiteral("Close the active page"));
  BtnPageClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  BtnPageClose->setAutoRaise(true);
  connect(BtnPageClose, &QToolButton::clicked, this, Guarded([this] { MainPagesCanClose(); }));
  for (QToolButton *Button : {BtnPagesList, BtnPageClose}) {
    Button->setFixedSize(CCornerButtonSize, CCornerButtonSize);
    Button->setIconSize(QSize(16, 16));
    CornerLayout->addWidget(Button);
  }
  MainPages->setCornerWidget(Corner, Qt::TopRightCorner);


  PnlFindResults = new TFindResults(this);
  PnlFindResults->hide();
  connect(PnlFindResults, &TFindResults::OpenMatch, this,
          [this](const QString &AFileName, int ALine) { RunGuarded([&] { OpenFileAtLine(AFileName, ALine); }); });
  SplitterDocuments = new QSplitter(Qt::Vertical, this);
  SplitterDocuments->setObjectName("SplitterDocuments");
  SplitterDocuments->setHandleWidth(5);
  SplitterDocuments->setChildrenCollapsible(false);
  SplitterDocuments->addWidget(MainPages);
  SplitterDocuments->addWidget(PnlFindResults);
  SplitterDocuments->setStretchFactor(0, 3);
  SplitterDocuments->setStretchFactor(1, 1);
  // A narrow window takes the room from the side panels, never all of it from the documents.
  SplitterDocuments->setMinimumWidth(CDocumentsMinimumWidth);

  SplitterRight = new QSplitter(Qt::Horizontal, this);
  SplitterRight->setObjectName("SplitterRight");
  SplitterRight->setHandleWidth(5);
  SplitterRight->addWidget(SplitterDocuments);
  SplitterRight->addWidget(PnlCodeBlocks);
  SplitterRight->setStretchFactor(0, 1);
  SplitterRight->setStretchFactor(1, 0);

  RzPanel1 = new QWidget(this);
  RzPanel1->setObjectName("RzPanel1");
  auto *Layout = new QVBoxLayout(RzPanel1);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(SplitterRight);

  MainSplitter = new QSplitter(Qt::Horizontal, this);
  MainSplitter->setObjectName("MainSplitter");
  MainSplitter->setHandleWidth(5);
  MainSplitter->addWidget(PnlExplorer);
  MainSplitter->addWidget(RzPanel1);
  MainSplitter->setStretchFactor(0, 0);
  MainSplitter->setStretchFactor(1, 1);
  MainSplitter->setContentsMargins(3, 3, 3, 3);

  // Stored widths are applied as they are, however small.
  PnlExplorer->setMinimumWidth(1);
  PnlCodeBlocks->setMinimumWidth(1);
  MainPages->setMinimumWidth(1);
  setCentralWidget(MainSplitter);
  MainPages->setFocus();
  SetPanelWidths(CDesignedPanelWidth, CDesignedPanelWidth);
}

int TFrmPrincipal::ExplorerWidth() const { return MainSplitter->sizes().value(0); }

int TFrmPrincipal::CodeBlocksWidth() const { return SplitterRight->sizes().value(1); }

void TFrmPrincipal::SetPanelWidths(int AExplorerWidth, int ACodeBlocksWidth) {
  // The splitters hand the window's remaining width to the middle; what it is given here only
  // needs to be large enough not to squeeze the side panels before the window is laid out.
  const int Middle = qMax(CDesignedClientSize.width(), width());
  MainSplitter->setSizes({qMax(0, AExplorerWidth), Middle});
  SplitterRight->setSizes({Middle, qMax(0, ACodeBlocksWidth)});
}

void TFrmPrincipal::FormCreate() {
  ApplyWindowMemory();
  // Errors here come before the message loop runs, so they are shown here; the rest of the
  // start-up is skipped and the window keeps its designed layout.
  try {
    CreateConfigFiles();
    ApplyLayoutSettings();
  } catch (const std::exception &Error) {
    TApplication::ShowException(Error);
  }
  // Said once here; from now on the settings are simply not saved.
  const QString Blocked = TSettings::SavingBlocked();
  if (!Blocked.isEmpty()) TApplication::ShowError(Blocked);
}

void TFrmPrincipal::CreateConfigFiles() {
  // The user's configuration folder may lack its parent as well (no ~/.config yet).
  const QString Base = ConfigDir();
  if (!QFileInfo(Base).isDir() && !QDir().mkpath(Base)) {
    // Without the folder nothing of it can be written; the word lists then have no words.
    TSettings::BlockSaving(QStringLiteral("The configuration folder \"%1\" cannot be created: %2.\n\nThe program "
                                          "runs on the default settings, and neither settings nor word lists can "
                                          "be saved until it is started again.")
                               .arg(QDir::toNativeSeparators(QDir::cleanPath(Base)), SystemErrorText(errno)));
    return;
  }
  for (const QString &Name : WordListFileNames())
    if (!QFileInfo::exists(Base + Name)) WriteTextLines(Base + Name, InitialWordList(Name));
}

void TFrmPrincipal::ApplyWindowMemory() {
  const TIniFile Ini(TSettings::FilePath());
  FRecentFiles.Load(Ini);
  std::optional<QRect> Bounds = BoundsFromText(Ini.ReadString(CBoundsSection, CBoundsKey, QString()));
  if (!Bounds) return;
  // Placed at the size the window will take, which is never below its smallest.
  Bounds->setSize(Bounds->size().expandedTo(minimumSizeHint()));
  QList<QRect> Screens;
  for (const QScreen *Screen : QGuiApplication::screens()) Screens.append(Screen->availableGeometry());
  setGeometry(PlaceOnScreens(*Bounds, Screens));
}

void TFrmPrincipal::StoreWindowMemory() const {
  // A settings file that could not be read, or a folder that could not be made, is left alone,
  // as the settings themselves are.
  if (!TSettings::SavingBlocked().isEmpty()) return;
  TIniFile Ini(TSettings::FilePath());
  // The place of the normal window, also while it is maximised or minimised.
  Ini.WriteString(CBoundsSection, CBoundsKey, BoundsToText(normalGeometry()));
  FRecentFiles.Save(Ini);
  Ini.UpdateFile();
}

void TFrmPrincipal::ApplyLayoutSettings() {
  const TSettings Settings;
  MainRibbon->SetColorSchemeName(Settings.ApplicationSkin);
  ApplySkin(Settings.ApplicationSkin);
  TreeFileExplorer->SetRootPath(Settings.ExplorerRoot);
  SetPanelWidths(Settings.ExplorerWidth, Settings.CodeBlocksWidth);
  ApplyStoredWindowState(Settings.MainWindowState);
}

bool TFrmPrincipal::ApplySkinPalette(const QString &AName) {
  if (!TSkins::ApplySkin(AName)) return false;
  TIconTable::FollowSkin();
  return true;
}

void TFrmPrincipal::ApplySkin(const QString &AName) {
  if (!ApplySkinPalette(AName)) return;
  RefreshCommandIcons();
  MainStatusBar->Panel(2)->SetIcon(TIconTable::Icon(30));
  const TSkinColors Colors = TSkins::CurrentColors();
  TRibbonColors Ribbon;
  Ribbon.Top = Colors.RibbonTop;
  Ribbon.Body = Colors.RibbonBody;
  Ribbon.Border = Colors.RibbonBorder;
  Ribbon.GroupCaption = Colors.GroupCaption;
  Ribbon.ApplicationButton = Colors.ApplicationButton;
  Ribbon.ApplicationButtonText = Colors.ApplicationButtonText;
  Ribbon.Hot = Colors.HotItem;
  Ribbon.Pressed = Colors.PressedItem;
  Ribbon.TabActive = Colors.TabActive;
  Ribbon.TabText = Colors.TabText;
  MainRibbon->SetColors(Ribbon);
  QPalette StatusPalette = MainStatusBar->palette();
  StatusPalette.setColor(QPalette::Window, Colors.StatusBar);
  StatusPalette.setColor(QPalette::WindowText, Colors.StatusBarText);
  MainStatusBar->setAutoFillBackground(true);
  MainStatusBar->setPalette(StatusPalette);
  for (QGroupBox *Box : {PnlFileExplorer, CodeBlocks}) {
    QPalette BoxPalette = Box->palette();
    BoxPalette.setColor(QPalette::WindowText, Colors.PanelCaption);
    Box->setPalette(BoxPalette);
  }
}

void TFrmPrincipal::ApplyStoredWindowState(int AState) {
  // A state the program never stores reads as a normal window.
  switch (AState) {
    case 1: FStoredState = Qt::WindowMinimized; break;
    case 2: FStoredState = Qt::WindowMaximized; break;
    default: FStoredState = Qt::WindowNoState; break;
  }
  if (isVisible()) setWindowState(FStoredState);
}

void TFrmPrincipal::ShowStored() {
  setWindowState(FStoredState);
  show();
}

int TFrmPrincipal::StoredWindowState() const {
  if (windowState() & Qt::WindowMinimized) return 1;
  if (windowState() & Qt::WindowMaximized) return 2;
  return 0;
}

void TFrmPrincipal::FormClose() {
  TSettings Settings;
  Settings.ExplorerRoot = TreeFileExplorer->RootPath();
  Settings.ExplorerWidth = ExplorerWidth();
  Settings.CodeBlocksWidth = CodeBlocksWidth();
  Settings.MainWindowState = StoredWindowState();
  Settings.Save();
  StoreWindowMemory();
}

QString TFrmPrincipal::AboutText() {
  return QStringLiteral("VEK Scripter\nVersion %1\n\nThe editor for VEKScript.\n\nQt %2\nQScintilla %3")
      .arg(QStringLiteral(VEK_VERSION), QString::fromLatin1(qVersion()), QStringLiteral(QSCINTILLA_VERSION_STR));
}

void TFrmPrincipal::BtnAboutClick() { QMessageBox::about(this, QStringLiteral("About VEK Scripter"), AboutText()); }

void TFrmPrincipal::closeEvent(QCloseEvent *AEvent) {
  if (!FormCloseQuery()) {
    AEvent->ignore();
    return;
  }
  // The window closes even when the layout cannot be stored; that error is shown first.
  AEvent->accept();
  RunGuarded([this] { FormClose(); });
}

void TFrmPrincipal::BtnExitClick() { close(); }
