#include "shell/uPrincipal.h"

#include "common/uApplication.h"
#include "common/uCommon.h"
#include "common/uTextFile.h"
#include "controls/uCursors.h"
#include "controls/uIconTable.h"
#include "controls/uRibbon.h"
#include "controls/uShellTree.h"
#include "controls/uSkins.h"
#include "controls/uStatusBar.h"
#include "shell/uFindInFiles.h"
#include "settings/uSettings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int CDesignedPanelWidth = 210;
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

private:
  static QSize AtLeastButtonHigh(QSize ASize) { return ASize.expandedTo(QSize(0, CCornerButtonSize + 2)); }
};

class TPageControl : public QTabWidget {
public:
  explicit TPageControl(QWidget *AOwner) : QTabWidget(AOwner) { setTabBar(new TPageTabBar(this)); }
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

  dxBarDockControl1 = new QToolBar(QStringLiteral("File Explorer"), PnlFileExplorer);
  dxBarDockControl1->setObjectName("MainBarManagerBar6");
  dxBarDockControl1->setIconSize(QSize(16, 16));
  dxBarDockControl1->setMovable(false);
  dxBarDockControl1->setFloatable(false);
  dxBarDockControl1->setToolButtonStyle(Qt::ToolButtonIconOnly);
  dxBarDockControl1->addActions({BtnExplorerExpand, BtnExplorerCollapse});
  dxBarDockControl1->addSeparator();
  dxBarDockControl1->addActions({BtnExplorerMakeRoot, BtnExplorerRestoreRoot});
  dxBarDockControl1->addSeparator();
  dxBarDockControl1->addActions({BtnExplorerShowSRC, BtnExplorerShowINC, BtnExplorerShowCFG});
  // Searches the files under the explorer's root.
  dxBarDockControl1->addSeparator();
  dxBarDockControl1->addAction(BtnSearchFindInFiles);
  UnboldChild(dxBarDockControl1);

  TreeFileExplorer = new TShellTree(PnlFileExplorer);
  TreeFileExplorer->setObjectName("TreeFileExplorer");
  UnboldChild(TreeFileExplorer);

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
  auto *BoxLayout = new QVBoxLayout(CodeBlocks);
  BoxLayout->setContentsMargins(3, 3, 3, 3);
  BoxLayout->setSpacing(3);
  for (const auto &[Name, First, Last] : CSnippets) {
    auto *Box = new QPlainTextEdit(CodeBlocks);
    Box->setObjectName(Name);
    Box->setPlainText(QString::fromUtf8(First) + "\n\n" + QString::fromUtf8(Last));
    Box->setReadOnly(true);
    Box->setLineWrapMode(QPlainTextEdit::NoWrap);
    Box->setFixedHeight(48);
    QFont Font(QStringLiteral("Tahoma"), 8);
    Font.setBold(false);
    Box->setFont(Font);
    Box->setToolTip(QStringLiteral("Double-click to insert a code block"));
    Box->viewport()->setCursor(CursorShape(crHandPoint));
    Box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    BoxLayout->addWidget(Box);
    SnippetBoxes.append(Box);
  }
  BoxLayout->addStretch(1);
  auto *PanelLayout = new QVBoxLayout(PnlCodeBlocks);
  PanelLayout->setContentsMargins(0, 0, 0, 0);
  PanelLayout->addWidget(CodeBlocks);
}

void TFrmPrincipal::CreateLayout() {
  MainPages = new TPageControl(this);
  MainPages->setObjectName("MainPages");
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
  // Errors here come before the message loop runs, so they are shown here; the rest of the
  // start-up is skipped and the window keeps its designed layout.
  try {
    CreateConfigFiles();
    ApplyLayoutSettings();
  } catch (const std::exception &Error) {
    TApplication::ShowException(Error);
  }
}

void TFrmPrincipal::CreateConfigFiles() {
  const QString Base = AppDir();
  if (!QFileInfo(Base + ConfigFolderName).isDir()) QDir(Base).mkdir(ConfigFolderName);
  for (const QString &Name : WordListFileNames())
    if (!QFileInfo::exists(Base + Name)) WriteTextLines(Base + Name, {});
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
}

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
