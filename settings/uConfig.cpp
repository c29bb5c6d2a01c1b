/*
 * A settings dialog: a tree of captions on the left picks one of the stacked pages on the right,
 * each page a titled group box built by its own Create method. The controls are connected before
 * FormCreate() makes a fresh TSettings and puts each stored value into its control, so the change
 * handlers copy values into Settings just as a user's edits do. The Colors page holds a read-only
 * preview restyled from Settings after each element colour is chosen. Six memos show the word
 * lists of the configuration folder; Ok first asks for every loaded list's save encoding, then
 * saves the settings and writes the lists.
 */
#include "settings/uConfig.h"

#include "common/uApplication.h"
#include "common/uSystemColors.h"
#include "controls/uCodeMemo.h"
#include "controls/uColorSwatch.h"
#include "controls/uFontNameList.h"
#include "controls/uSaveEncoding.h"
#include "controls/uSkins.h"
#include "controls/uStyler.h"
#include "settings/uLearn.h"
#include "settings/uMemoSettings.h"
#include "settings/uSettings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The tree's nodes, each with the page of the same caption; the pages stand in this order.
struct TPageNode {
  const char *Caption;
  int Parent;  // index of the parent node, or -1 for a top-level node
};
// Entries stand in page order, and a Parent must index an earlier entry, since CreatePages() looks
// the parent node up among those already made. Captions must differ, as TreeMenuChange() finds a
// node's page by its caption.
constexpr TPageNode CPages[] = {
    {"Environment Options", -1}, {"File Explorer", -1}, {"Editor Options", -1}, {"Colors", 2},
    {"Intellisense", -1},        {"Modules", 4},        {"Identifiers", 4},     {"Keywords", 4},
    {"Functions", 4},            {"Constants", 4},      {"Object Members", 4},
};
// The index of "Colors" in CPages, the page shown until a node is chosen.
constexpr int CColorsPage = 3;

// The element list: each item with the colour field it stands for.
struct TElement {
  const char *Caption;
  // Which TSettings colour the item reads and writes, through Settings.get()->*Field.
  TColor TSettings::*Field;
};
// The order is the element list's item order, so an item's index picks its entry here.
const TElement CElements[] = {
    {"Background", &TSettings::ColorBackground},
    {"Gutter", &TSettings::ColorGutter},
    {"Modified line", &TSettings::ColorModified},
    {"Line numbers", &TSettings::ColorLineNumber},
    {"Code folding line", &TSettings::ColorCodeFolding},
    {"Text", &TSettings::ColorDefaultText},
    {"Symbols, operators & booleans", &TSettings::ColorSymbols},
    {"Numbers", &TSettings::ColorNumbers},
    {"Strings", &TSettings::ColorStrings},
    {"Identifiers", &TSettings::ColorIdentifiers},
    {"Keywords", &TSettings::ColorKeywords},
    {"Functions", &TSettings::ColorFunctions},
    {"Constants", &TSettings::ColorConstants},
    {"Modules", &TSettings::ColorModules},
    {"Object members", &TSettings::ColorMembers},
    {"Comments", &TSettings::ColorComments},
};
// Bounds the index checks of the element handlers, which also see -1 while no item is chosen.
constexpr int CElementCount = int(std::size(CElements));

// The word-list memos with their files, in the order they are loaded and saved.
struct TWordListMemo {
  QPlainTextEdit *TFrmConfig::*Memo;
  const QString &FileName;
};
// Indexes here are those of FWordLists, and the order is CPages' order of the word-list pages.
// Loading stops at the first list that fails, so that list and every later one stay unloaded.
const TWordListMemo CWordListMemos[] = {
    {&TFrmConfig::EdtMemoModules, ModulesFileName},     {&TFrmConfig::EdtMemoIdentifiers, IdentifiersFileName},
    {&TFrmConfig::EdtMemoKeywords, KeywordsFileName},   {&TFrmConfig::EdtMemoFunctions, FunctionsFileName},
    {&TFrmConfig::EdtMemoConstants, ConstantsFileName}, {&TFrmConfig::EdtMemoMembers, MembersFileName},
};

// The preview styler's word-list styles with their files, in the order they are loaded.
const std::pair<TTokenStyle, const QString &> CPreviewLists[] = {
    {tsIdentifier, IdentifiersFileName}, {tsKeyword, KeywordsFileName}, {tsFunction, FunctionsFileName},
    {tsConstant, ConstantsFileName},     {tsModule, ModulesFileName},   {tsMember, MembersFileName},
};

// The sizes offered; a stored size not among them, such as 11, leaves the list with nothing chosen
// and so keeps the stored value.
const int CFontSizes[] = {8, 9, 10, 12, 14, 16, 18, 20, 22, 24};

// The script the preview shows.
const QStringList CPreviewSample = {
    QStringLiteral("use uo;"),
    QStringLiteral("use veksys;"),
    QString(),
    QStringLiteral("const DAMAGETYPE_DIRECT := 0x0000;"),
    QString(),
    QStringLiteral("// Line comment"),
    QStringLiteral("program Test(parameter);"),
    QStringLiteral("  var str := \"test\";"),
    QStringLiteral("  var pck := CreatePacket(0x0B, 7);"),
    QStringLiteral("  pck.SetInt32(0, DAMAGETYPE_DIRECT);"),
    QStringLiteral("  return CInt(0);"),
    QStringLiteral("endfunction"),
};

// The preview's lines 8 to 11 (counted from 1) carry the modified-line mark.
constexpr int CFirstModifiedLine = 7;
constexpr int CLastModifiedLine = 10;

// The length matters to KeepCapitals(), which replaces a span with its capitals and relies on
// later positions staying where they were; QString::toUpper() could turn "ß" into "SS".
QString Capitals(QString AText) {
  // Letter by letter, so the text keeps its length ("ß" stays one letter).
  for (QChar &Char : AText) Char = Char.toUpper();
  return AText;
}

// A memo's lines as the user sees them; a line break at the very end opens no further line.
QStringList MemoLines(const QPlainTextEdit *AMemo) {
  QStringList Blocks;
  for (QTextBlock Block = AMemo->document()->begin(); Block.isValid(); Block = Block.next())
    Blocks.append(Block.text());
  // A line break typed with Shift stays inside its block.
  return SplitLines(Blocks.join(u'\n').replace(QChar::LineSeparator, u'\n'));
}

QLabel *Label(const QString &ACaption, QWidget *ABuddy) {
  auto *Result = new QLabel(ACaption);
  Result->setBuddy(ABuddy);
  return Result;
}

QCheckBox *CheckBox(const QString &ACaption, const char *AName) {
  auto *Result = new QCheckBox(ACaption);
  Result->setObjectName(AName);
  return Result;
}

QComboBox *DropDownList(const char *AName) {
  auto *Result = new QComboBox;
  Result->setObjectName(AName);
  Result->setMaxVisibleItems(20);
  return Result;
}

// Chooses the item AText. A text that is no item leaves nothing chosen, and so no change for the
// list's handler to copy back: the stored value is kept as it was.
void ChooseItem(QComboBox *AList, const QString &AText) {
  // An exact match, letter case included: "courier" does not choose "Courier".
  const int Index = AList->findText(AText, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (Index >= 0) AList->setCurrentIndex(Index);
}

// A swatch with its label in one row.
QHBoxLayout *SwatchRow(TColorSwatch *ASwatch, QLabel *ALabel) {
  auto *Row = new QHBoxLayout;
  Row->addWidget(ASwatch);
  Row->addWidget(ALabel, 1);
  return Row;
}

// The page titles are bold; what the pages hold keeps the dialog's weight.
void UnboldChildren(QWidget *AParent) {
  // Only direct children are unbolded: widgets below them take their font from their parent, so
  // they lose the bold as well.
  for (QWidget *Child : AParent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
    QFont Font = Child->font();
    Font.setBold(false);
    Child->setFont(Font);
  }
}

}  // namespace

// Pages are built before the layout holds them, and ConnectHandlers() runs before FormCreate(), so
// putting the stored settings into the controls already runs the handlers that copy them back.
TFrmConfig::TFrmConfig(QWidget *AOwner) : TModalDialog(AOwner, QStringLiteral("Settings"), QSize(634, 406)) {
  setObjectName("FrmConfig");
  for (QPushButton *Button : {BtnOk, BtnCancel}) Button->setFixedSize(75, 25);

  TreeMenu = new QTreeWidget(this);
  TreeMenu->setObjectName("TreeMenu");
  TreeMenu->setFixedWidth(145);
  TreeMenu->setHeaderHidden(true);
  TreeMenu->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The node under the mouse is highlighted.
  TreeMenu->setMouseTracking(true);
  Notebook = new QStackedWidget(this);
  Notebook->setObjectName("Notebook");
  CreatePages();

  auto *Top = new QHBoxLayout;
  Top->setContentsMargins(8, 8, 8, 0);
  Top->setSpacing(8);
  Top->addWidget(TreeMenu);
  Top->addWidget(Notebook, 1);
  auto *Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addLayout(Top, 1);
  Layout->addWidget(PnlBottom);

  ConnectHandlers();
  FormCreate();
}

TFrmConfig::~TFrmConfig() = default;

void TFrmConfig::CreatePages() {
  QList<QTreeWidgetItem *> Nodes;
  for (const TPageNode &Node : CPages) {
    const QString Caption = QString::fromUtf8(Node.Caption);
    // A Parent of -1 makes a top-level node, any other the child of an earlier node: "Colors",
    // with Parent 2, goes under "Editor Options".
    auto *Item = Node.Parent < 0 ? new QTreeWidgetItem(TreeMenu) : new QTreeWidgetItem(Nodes[Node.Parent]);
    Item->setText(0, Caption);
    Nodes.append(Item);

    auto *Page = new QWidget;
    // The title is the key TreeMenuChange() matches against the selected node's text.
    Page->setWindowTitle(Caption);
    auto *Box = new QGroupBox(Caption, Page);
    Box->setAlignment(Qt::AlignHCenter);
    auto *PageLayout = new QVBoxLayout(Page);
    PageLayout->setContentsMargins(0, 0, 0, 0);
    PageLayout->addWidget(Box);
    Notebook->addWidget(Page);
  }
  // The group box made for the page at AIndex in the loop above; the indexes below follow CPages.
  auto Box = [this](int AIndex) { return Notebook->widget(AIndex)->findChild<QGroupBox *>(); };
  CreateEnvironmentPage(Box(0));
  CreateEditorPage(Box(2));
  CreateColorsPage(Box(CColorsPage));
  CreateIntellisensePage(Box(4));
  EdtMemoModules = CreateWordListPage(Box(5), "EdtMemoModules");
  EdtMemoIdentifiers = CreateWordListPage(Box(6), "EdtMemoIdentifiers");
  EdtMemoKeywords = CreateWordListPage(Box(7), "EdtMemoKeywords");
  EdtMemoFunctions = CreateWordListPage(Box(8), "EdtMemoFunctions");
  EdtMemoConstants = CreateWordListPage(Box(9), "EdtMemoConstants");
  EdtMemoMembers = CreateWordListPage(Box(10), "EdtMemoMembers");
  EdtMemoConstants->setFont(font());
  // Only these three lists get a Learn button; each must come after its memo's page is built,
  // since the button joins that page's layout.
  for (QPlainTextEdit *Memo : {EdtMemoFunctions, EdtMemoConstants, EdtMemoModules}) AddLearnButton(Memo);

  // Bold is set on the box first and taken off its children after, since a child takes its
  // parent's font.
  for (int Index = 0; Index < Notebook->count(); ++Index) {
    QGroupBox *Page = Box(Index);
    QFont Font = Page->font();
    Font.setBold(true);
    Page->setFont(Font);
    UnboldChildren(Page);
  }
  // Until a node is selected.
  Notebook->setCurrentIndex(CColorsPage);
}

void TFrmConfig::CreateEnvironmentPage(QGroupBox *ABox) {
  EdtSystemAppearance = DropDownList("EdtSystemAppearance");
  EdtSystemAppearance->addItems(TSkins::SkinNames());
  // Starting at -1 makes FormCreate()'s choice a change even when it is the first item, so its
  // handler copies the value.
  EdtSystemAppearance->setCurrentIndex(-1);
  EdtFullNameAtTabs = CheckBox(QStringLiteral("Show full file path at page tabs"), "EdtFullNameAtTabs");
  auto *Layout = new QVBoxLayout(ABox);
  Layout->addWidget(Label(QStringLiteral("System appearance"), EdtSystemAppearance));
  Layout->addWidget(EdtSystemAppearance);
  Layout->addSpacing(8);
  Layout->addWidget(EdtFullNameAtTabs);
  Layout->addStretch();
}

void TFrmConfig::CreateEditorPage(QGroupBox *ABox) {
  EdtEditorFontName = new TFontNameList(ABox);
  EdtEditorFontName->setObjectName("EdtEditorFontName");
  EdtEditorFontSize = DropDownList("EdtEditorFontSize");
  for (const int Size : CFontSizes) EdtEditorFontSize->addItem(QString::number(Size));
  // Also -1, so choosing even the first size in FormCreate() is a change that reaches the handler.
  EdtEditorFontSize->setCurrentIndex(-1);

  EdtActiveLineHighlight = CheckBox(QStringLiteral("Highlight current line"), "EdtActiveLineHighlight");
  PnlActiveLineText = new TColorSwatch(ABox);
  PnlActiveLineText->setObjectName("PnlActiveLineText");
  LblActiveLineText = Label(QStringLiteral("Active line text color"), PnlActiveLineText);
  LblActiveLineText->setObjectName("LblActiveLineText");
  PnlActiveLineBack = new TColorSwatch(ABox);
  PnlActiveLineBack->setObjectName("PnlActiveLineBack");
  LblActiveLineBack = Label(QStringLiteral("Active line background color"), PnlActiveLineBack);
  LblActiveLineBack->setObjectName("LblActiveLineBack");
  // Off until the highlight box is checked: FormCreate() checking it emits toggled and enables
  // them, while leaving it unchecked emits nothing and they stay off, which matches.
  for (QWidget *Control : std::initializer_list<QWidget *>{PnlActiveLineText, LblActiveLineText, PnlActiveLineBack,
                                                           LblActiveLineBack})
    Control->setEnabled(false);
  for (TColorSwatch *Swatch : {PnlActiveLineText, PnlActiveLineBack}) Swatch->setFixedSize(17, 17);

  EdtEnhacedHomeKey = CheckBox(QStringLiteral("Enhaced Home key"), "EdtEnhacedHomeKey");
  EdtAutoIndent = CheckBox(QStringLiteral("Auto indent new lines"), "EdtAutoIndent");
  EdtGutterVisible = CheckBox(QStringLiteral("Visible gutter"), "EdtGutterVisible");
  EdtSmartTabs = CheckBox(QStringLiteral("Smart tabs"), "EdtSmartTabs");
  EdtAntialiasing = CheckBox(QStringLiteral("Enable antialiasing"), "EdtAntialiasing");
  EdtShowCodeBlocks = CheckBox(QStringLiteral("Show code blocks"), "EdtShowCodeBlocks");

  EdtEditorTabSize = new QSpinBox(ABox);
  EdtEditorTabSize->setObjectName("EdtEditorTabSize");
  // A spin box starts at 0 and is clamped here to 2; FormCreate()'s setValue() then clamps a
  // stored 30 to 24, which is a change and reaches the handler as 24, while a stored 2 emits
  // nothing and stays 2.
  EdtEditorTabSize->setRange(2, 24);
  EdtEditorTabSize->setSingleStep(1);
  EdtEditorTabSize->setAlignment(Qt::AlignCenter);
  // Only the arrows and the arrow keys change the size; typed text has nowhere to go.
  EdtEditorTabSize->findChild<QLineEdit *>()->setReadOnly(true);

  auto *Layout = new QGridLayout(ABox);
  Layout->setColumnStretch(0, 1);
  Layout->setColumnStretch(1, 1);
  Layout->addWidget(Label(QStringLiteral("Font"), EdtEditorFontName), 0, 0);
  Layout->addWidget(Label(QStringLiteral("Size"), EdtEditorFontSize), 0, 1);
  Layout->addWidget(EdtEditorFontName, 1, 0);
  Layout->addWidget(EdtEditorFontSize, 1, 1);
  Layout->addWidget(EdtActiveLineHighlight, 2, 0, 1, 2);
  Layout->addLayout(SwatchRow(PnlActiveLineText, LblActiveLineText), 3, 0, 1, 2);
  Layout->addLayout(SwatchRow(PnlActiveLineBack, LblActiveLineBack), 4, 0, 1, 2);
  Layout->addWidget(EdtEnhacedHomeKey, 5, 0);
  Layout->addWidget(EdtAutoIndent, 5, 1);
  Layout->addWidget(EdtGutterVisible, 6, 0);
  Layout->addWidget(EdtSmartTabs, 6, 1);
  Layout->addWidget(EdtAntialiasing, 7, 0);
  Layout->addWidget(EdtShowCodeBlocks, 7, 1);
  auto *TabRow = new QHBoxLayout;
  TabRow->addWidget(Label(QStringLiteral("Tab size"), EdtEditorTabSize));
  TabRow->addWidget(EdtEditorTabSize);
  TabRow->addStretch();
  Layout->addLayout(TabRow, 8, 0, 1, 2);
  // The stretch below the last row keeps the rows at the top.
  Layout->setRowStretch(9, 1);
}

void TFrmConfig::CreateColorsPage(QGroupBox *ABox) {
  EdtEditorElement = DropDownList("EdtEditorElement");
  for (const TElement &Element : CElements) EdtEditorElement->addItem(QString::fromUtf8(Element.Caption));
  // Left at -1, so FormCreate() setting 0 is a change and the swatch shows the first element's
  // colour.
  EdtEditorElement->setCurrentIndex(-1);
  PnlEditorColorsCurrent = new TColorSwatch(ABox);
  PnlEditorColorsCurrent->setObjectName("PnlEditorColorsCurrent");
  PnlEditorColorsCurrent->setFixedSize(152, 21);
  EdtEditorElement->setFixedWidth(152);

  GrpPreview = new QGroupBox(QStringLiteral("Preview"), ABox);
  GrpPreview->setObjectName("GrpPreview");
  // After GrpPreview, inside which the preview editor is made.
  CreatePreview();
  auto *PreviewLayout = new QVBoxLayout(GrpPreview);
  PreviewLayout->addWidget(PreviewEditor);

  auto *Element = new QVBoxLayout;
  Element->addWidget(Label(QStringLiteral("Editor element"), EdtEditorElement));
  Element->addWidget(EdtEditorElement);
  Element->addSpacing(8);
  Element->addWidget(Label(QStringLiteral("Current color"), PnlEditorColorsCurrent));
  Element->addWidget(PnlEditorColorsCurrent);
  Element->addStretch();
  auto *Layout = new QHBoxLayout(ABox);
  Layout->addLayout(Element);
  Layout->addWidget(GrpPreview, 1);
}

void TFrmConfig::CreatePreview() {
  PreviewEditor = new TCodeMemo(GrpPreview);
  PreviewEditor->setObjectName("PreviewEditor");
  PreviewEditor->SetMinLineDigits(4);
  PreviewEditor->LoadLines(CPreviewSample);
  PreviewEditor->setReadOnly(true);
  // The editor's language definition. Of what this one would change, the block words only mark
  // code blocks and the parameter delimiter only separates hint parameters; the preview draws no
  // code blocks and shows no hints, so there is nothing for them to act on.
  PreviewStyler = new TVekStyler(this);
  PreviewStyler->setObjectName("PreviewStyler");
  // Design words only, until LoadPreviewKeywords() sets the lists' words.
  PreviewStyler->SetTokenizer(std::make_shared<const TTokenizer>(DesignTokenizer()));
}

void TFrmConfig::CreateIntellisensePage(QGroupBox *ABox) {
  EdtEnableIntellisense = CheckBox(QStringLiteral("Enable intellisense"), "EdtEnableIntellisense");
  EdtCodeCompletion = CheckBox(QStringLiteral("Code completion on Ctrl+Enter"), "EdtCodeCompletion");
  // Enabled only while intellisense is checked; that box's handler switches it.
  EdtCodeCompletion->setEnabled(false);
  auto *Layout = new QVBoxLayout(ABox);
  Layout->addWidget(EdtEnableIntellisense);
  auto *Indented = new QHBoxLayout;
  Indented->addSpacing(20);
  Indented->addWidget(EdtCodeCompletion);
  Layout->addLayout(Indented);
  Layout->addStretch();
}

QPlainTextEdit *TFrmConfig::CreateWordListPage(QGroupBox *ABox, const char *AName) {
  auto *Memo = new QPlainTextEdit(ABox);
  Memo->setObjectName(AName);
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab types into the list instead of moving the focus.
  Memo->setTabChangesFocus(false);
  Memo->setFont(QFont(QStringLiteral("Courier New"), 9));
  auto *Layout = new QVBoxLayout(ABox);
  Layout->addWidget(Memo);
  return Memo;
}

// Adds a Learn button below AMemo on its page; every such button leads to the same
// BtnLearnClick().
void TFrmConfig::AddLearnButton(QPlainTextEdit *AMemo) {
  auto *Button = new QPushButton(QStringLiteral("Learn from scripts..."), AMemo->parentWidget());
  // "EdtMemoFunctions" gives "BtnLearnFunctions".
  Button->setObjectName(AMemo->objectName().replace(QLatin1String("EdtMemo"), QLatin1String("BtnLearn")));
  Button->setToolTip(QStringLiteral("Adds the functions, constants and modules of a folder's scripts to these lists"));
  auto *Row = new QHBoxLayout;
  Row->addStretch();
  Row->addWidget(Button);
  // The page's layout is the QVBoxLayout CreateWordListPage() put on the memo's box, so the button
  // row goes below the memo.
  static_cast<QVBoxLayout *>(AMemo->parentWidget()->layout())->addLayout(Row);
  connect(Button, &QPushButton::clicked, this, Guarded([this] { BtnLearnClick(); }));
}

// Learns into the function, constant and module memos together, whichever of the three buttons was
// pressed. Their current lines are passed in as Existing; no result returns with every memo as it
// was. Each learned list that is not empty is appended at its memo's end, after a line break only
// when one is missing: "A\nB" gets "\nC\nD", while "A\n" gets "C\nD".
void TFrmConfig::BtnLearnClick() {
  // In the order of the lists that scripts teach.
  const std::array<QPlainTextEdit *, CLearnedListCount> Memos{EdtMemoFunctions, EdtMemoConstants, EdtMemoModules};
  TLearnedLists Existing;
  for (std::size_t List = 0; List < Memos.size(); ++List) Existing[List] = SplitLines(Memos[List]->toPlainText());
  const std::optional<TLearnedLists> Chosen = LearnFromChosenFolder(this, Settings->ExplorerRoot, Existing);
  if (!Chosen) return;
  for (std::size_t List = 0; List < Memos.size(); ++List) {
    // A list that could not be read stays as it is: it is not written on OK either.
    if ((*Chosen)[List].isEmpty() || Memos[List]->isReadOnly()) continue;
    QTextCursor End(Memos[List]->document());
    End.movePosition(QTextCursor::End);
    const QString Text = Memos[List]->toPlainText();
    const QString Separator = Text.isEmpty() || Text.endsWith(QLatin1Char('\n')) ? QString() : QStringLiteral("\n");
    // Text inserted into the constants memo passes through KeepCapitals() like typed text, so
    // learned constants also end up in capitals.
    End.insertText(Separator + (*Chosen)[List].join(QLatin1Char('\n')));
  }
}

void TFrmConfig::ConnectHandlers() {
  connect(TreeMenu, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *ACurrent, QTreeWidgetItem *APrevious) {
            RunGuarded([&] { TreeMenuChange(ACurrent, APrevious); });
          });
  connect(BtnOk, &QPushButton::clicked, this, Guarded([this] { BtnOkClick(); }));
  connect(PnlEditorColorsCurrent, &TColorSwatch::Click, this, Guarded([this] { PnlEditorColorsCurrentClick(); }));
  connect(PnlActiveLineText, &TColorSwatch::Click, this, Guarded([this] { PnlActiveLineTextClick(); }));
  connect(PnlActiveLineBack, &TColorSwatch::Click, this, Guarded([this] { PnlActiveLineBackClick(); }));

  // Each list's index change and each box's toggle calls its handler through a member pointer;
  // EdtEditorFontName goes in as a QComboBox.
  const std::pair<QComboBox *, void (TFrmConfig::*)()> Lists[] = {
      {EdtEditorElement, &TFrmConfig::EdtEditorElementPropertiesChange},
      {EdtSystemAppearance, &TFrmConfig::EdtSystemAppearancePropertiesChange},
      {EdtEditorFontName, &TFrmConfig::EdtEditorFontNamePropertiesChange},
      {EdtEditorFontSize, &TFrmConfig::EdtEditorFontSizePropertiesChange},
  };
  for (const auto &[List, Handler] : Lists)
    connect(List, &QComboBox::currentIndexChanged, this, Guarded([this, Handler] { (this->*Handler)(); }));
  const std::pair<QCheckBox *, void (TFrmConfig::*)()> Boxes[] = {
      {EdtFullNameAtTabs, &TFrmConfig::EdtFullNameAtTabsPropertiesChange},
      {EdtActiveLineHighlight, &TFrmConfig::EdtActiveLineHighlightPropertiesChange},
      {EdtCodeCompletion, &TFrmConfig::EdtCodeCompletionPropertiesChange},
      {EdtEnhacedHomeKey, &TFrmConfig::EdtEnhacedHomeKeyPropertiesChange},
      {EdtGutterVisible, &TFrmConfig::EdtGutterVisiblePropertiesChange},
      {EdtSmartTabs, &TFrmConfig::EdtSmartTabsPropertiesChange},
      {EdtAutoIndent, &TFrmConfig::EdtAutoIndentPropertiesChange},
      {EdtEnableIntellisense, &TFrmConfig::EdtEnableIntellisensePropertiesChange},
      {EdtAntialiasing, &TFrmConfig::EdtAntialiasingPropertiesChange},
      {EdtShowCodeBlocks, &TFrmConfig::EdtShowCodeBlocksPropertiesChange},
  };
  for (const auto &[Box, Handler] : Boxes)
    connect(Box, &QCheckBox::toggled, this, Guarded([this, Handler] { (this->*Handler)(); }));
  connect(EdtEditorTabSize, &QSpinBox::valueChanged, this, Guarded([this] { EdtEditorTabSizePropertiesChange(); }));
  // Only additions matter: the removed count is ignored, and KeepCapitals() returns at once when
  // nothing was added.
  connect(EdtMemoConstants->document(), &QTextDocument::contentsChange, this,
          [this](int APosition, int, int AAdded) { KeepCapitals(APosition, AAdded); });
}

void TFrmConfig::FormCreate() {
  // Made before any control is set, since every handler writes into it.
  Settings = std::make_unique<TSettings>();
  // Only the opening node is looked up by place; with none there the Colors page stays in view.
  if (QTreeWidgetItem *First = TreeMenu->itemAt(0, 0)) TreeMenu->setCurrentItem(First);
  EdtEditorElement->setCurrentIndex(0);

  // Each control passes its value through its change handler back into the settings, as a
  // user's change would.
  ChooseItem(EdtSystemAppearance, Settings->ApplicationSkin);
  // setChecked() emits only on a change; the boxes start unchecked, so a false setting runs no
  // handler and keeps its value anyway.
  EdtActiveLineHighlight->setChecked(Settings->EditorLineHighlight);
  PnlActiveLineText->SetColor(Settings->EditorLHTextColor);
  PnlActiveLineBack->SetColor(Settings->EditorLHBackColor);
  EdtCodeCompletion->setChecked(Settings->EditorCodeCompletion);
  EdtEnhacedHomeKey->setChecked(Settings->EditorEnhacedHomeKey);
  EdtGutterVisible->setChecked(Settings->EditorGutterVisible);
  EdtSmartTabs->setChecked(Settings->EditorSmartTabs);
  EdtAutoIndent->setChecked(Settings->EditorAutoIndent);
  EdtEnableIntellisense->setChecked(Settings->EditorIntellisense);
  EdtAntialiasing->setChecked(Settings->EditorAntialiasing);
  EdtShowCodeBlocks->setChecked(Settings->EditorShowCodeBlocks);
  EdtFullNameAtTabs->setChecked(Settings->FullNameAtTabs);
  EdtEditorTabSize->setValue(Settings->EditorTabSize);
  EdtEditorFontName->SetFontName(Settings->EditorFontName);
  ChooseItem(EdtEditorFontSize, QString::number(Settings->EditorFontSize));

  // A word list that cannot be read is reported and the dialog opens all the same, without the
  // steps after it.
  RunGuarded([this] {
    // LoadWordListMemos() throws at the first list it cannot read; the preview then keeps the
    // design tokenizer, and UpdatePreview() never applies the settings' colours to it.
    try {
      LoadWordListMemos();
    } catch (const EVekError &Error) {
      for (std::size_t Index = 0; Index < FWordLists.size(); ++Index) {
        // Lists read before the failure keep their memos editable and are written on Ok.
        if (FWordLists[Index].Loaded) continue;
        QPlainTextEdit *Memo = this->*CWordListMemos[Index].Memo;
        Memo->setReadOnly(true);
        Memo->setPlaceholderText(QStringLiteral("This word list could not be read; Ok leaves its file as it is."));
      }
      throw EVekError(Error.Message() +
                      QStringLiteral("\n\nThis word list and those after it are not shown, and Ok leaves their "
                                     "files as they are."));
    }
    LoadPreviewKeywords();
    UpdatePreview();
  });
}

// Walks up from the node left behind, closing each node that is neither the new one nor one of its
// ancestors: from "Modules" to "Keywords", "Modules" closes and "Intellisense" stays open; from
// "Modules" to "Colors", both close. The page shown is the one whose title equals the node's text.
void TFrmConfig::TreeMenuChange(QTreeWidgetItem *ACurrent, QTreeWidgetItem *APrevious) {
  if (ACurrent == nullptr) return;
  // One branch open at a time: the node left behind closes, unless the new one lies inside it.
  for (QTreeWidgetItem *Node = APrevious; Node != nullptr; Node = Node->parent()) {
    bool Holds = false;
    for (QTreeWidgetItem *Inner = ACurrent; Inner != nullptr && !Holds; Inner = Inner->parent()) Holds = Inner == Node;
    if (!Holds) Node->setExpanded(false);
  }
  ACurrent->setExpanded(true);
  for (int Index = 0; Index < Notebook->count(); ++Index)
    if (Notebook->widget(Index)->windowTitle() == ACurrent->text(0)) Notebook->setCurrentIndex(Index);
}

// Every loaded list's encoding is chosen before anything is written, so a cancel there saves
// neither the settings nor any list and leaves the dialog open.
void TFrmConfig::BtnOkClick() {
  if (!ChooseWordListEncodings()) return;
  Settings->Save();
  SaveWordListMemos();
  accept();
}

void TFrmConfig::EdtEditorElementPropertiesChange() {
  const int Index = EdtEditorElement->currentIndex();
  // An index of -1, with no element chosen, changes nothing.
  if (Index >= 0 && Index < CElementCount) PnlEditorColorsCurrent->SetColor(Settings.get()->*CElements[Index].Field);
}

void TFrmConfig::PnlEditorColorsCurrentClick() {
  TColor Color = PnlEditorColorsCurrent->Color();
  if (!ChooseColor(Color)) return;
  const int Index = EdtEditorElement->currentIndex();
  // With no element chosen, the colour is only shown, not stored.
  if (Index >= 0 && Index < CElementCount) Settings.get()->*CElements[Index].Field = Color;
  PnlEditorColorsCurrent->SetColor(Color);
  // Only element colours refresh the preview; the active-line colours do not.
  UpdatePreview();
}

void TFrmConfig::PnlActiveLineTextClick() {
  TColor Color = PnlActiveLineText->Color();
  if (!ChooseColor(Color)) return;
  PnlActiveLineText->SetColor(Color);
  Settings->EditorLHTextColor = Color;
}

void TFrmConfig::PnlActiveLineBackClick() {
  TColor Color = PnlActiveLineBack->Color();
  if (!ChooseColor(Color)) return;
  PnlActiveLineBack->SetColor(Color);
  Settings->EditorLHBackColor = Color;
}

// Qt's own dialog rather than the platform's; on cancel AColor is left as it was and false comes
// back.
bool TFrmConfig::ChooseColor(TColor &AColor) {
  QColorDialog Dialog(ColorToQColor(AColor), this);
  Dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (Dialog.exec() != QDialog::Accepted) return false;
  AColor = QColorToColor(Dialog.selectedColor());
  return true;
}

void TFrmConfig::EdtSystemAppearancePropertiesChange() { Settings->ApplicationSkin = EdtSystemAppearance->currentText(); }

void TFrmConfig::EdtFullNameAtTabsPropertiesChange() { Settings->FullNameAtTabs = EdtFullNameAtTabs->isChecked(); }

void TFrmConfig::EdtActiveLineHighlightPropertiesChange() {
  const bool On = EdtActiveLineHighlight->isChecked();
  Settings->EditorLineHighlight = On;
  // The colours keep their values while disabled, and are saved with them.
  for (QWidget *Control : std::initializer_list<QWidget *>{PnlActiveLineText, LblActiveLineText, PnlActiveLineBack,
                                                           LblActiveLineBack})
    Control->setEnabled(On);
}

void TFrmConfig::EdtCodeCompletionPropertiesChange() { Settings->EditorCodeCompletion = EdtCodeCompletion->isChecked(); }

void TFrmConfig::EdtEnhacedHomeKeyPropertiesChange() { Settings->EditorEnhacedHomeKey = EdtEnhacedHomeKey->isChecked(); }

void TFrmConfig::EdtGutterVisiblePropertiesChange() { Settings->EditorGutterVisible = EdtGutterVisible->isChecked(); }

void TFrmConfig::EdtSmartTabsPropertiesChange() { Settings->EditorSmartTabs = EdtSmartTabs->isChecked(); }

void TFrmConfig::EdtEditorTabSizePropertiesChange() {
  // No prefix or suffix is set on the spin box, so its text is the number alone; 8 is taken only
  // when it cannot be read.
  Settings->EditorTabSize = IntegerFromText(EdtEditorTabSize->text(), 8);
}

void TFrmConfig::EdtAutoIndentPropertiesChange() { Settings->EditorAutoIndent = EdtAutoIndent->isChecked(); }

void TFrmConfig::EdtEditorFontNamePropertiesChange() { Settings->EditorFontName = EdtEditorFontName->currentText(); }

void TFrmConfig::EdtEditorFontSizePropertiesChange() {
  // 10 when the chosen text cannot be read as a number.
  Settings->EditorFontSize = IntegerFromText(EdtEditorFontSize->currentText(), 10);
}

void TFrmConfig::EdtEnableIntellisensePropertiesChange() {
  Settings->EditorIntellisense = EdtEnableIntellisense->isChecked();
  // Completion keeps its state while disabled, and is saved with it.
  EdtCodeCompletion->setEnabled(Settings->EditorIntellisense);
}

void TFrmConfig::EdtAntialiasingPropertiesChange() { Settings->EditorAntialiasing = EdtAntialiasing->isChecked(); }

void TFrmConfig::EdtShowCodeBlocksPropertiesChange() { Settings->EditorShowCodeBlocks = EdtShowCodeBlocks->isChecked(); }

// Turns the letters just added to the constants memo into capitals, line by line. FCapitalizing
// keeps the replacement's own contentsChange from coming back in here, and a removal adds nothing
// to check. Adding "abc\ndef" at 0 gives End 7: the first block yields 0 to 3, "abc" to "ABC"; the
// second, at 4, yields 4 to 7, "def" to "DEF". Each replacement keeps its length, so End stays
// right for the later blocks.
void TFrmConfig::KeepCapitals(int APosition, int AAdded) {
  if (FCapitalizing || AAdded <= 0) return;
  FCapitalizing = true;
  QTextDocument *Document = EdtMemoConstants->document();
  const int End = APosition + AAdded;
  // One replacement per line that holds a small letter, never across a line break.
  for (QTextBlock Block = Document->findBlock(APosition); Block.isValid() && Block.position() < End;
       Block = Block.next()) {
    const int From = std::max(APosition, Block.position());
    const int To = std::min(End, Block.position() + int(Block.text().size()));
    if (To <= From) continue;
    const QString Text = Block.text().mid(From - Block.position(), To - From);
    const QString Upper = Capitals(Text);
    if (Upper == Text) continue;
    QTextCursor Cursor(Document);
    Cursor.setPosition(From);
    Cursor.setPosition(To, QTextCursor::KeepAnchor);
    Cursor.insertText(Upper);
  }
  FCapitalizing = false;
}

// Each list is read, joined with "\n" and shown, the constants list in capitals. Loaded and the
// read encoding are set only after the memo is filled, so a list whose read throws, and every
// later one, stay unloaded.
void TFrmConfig::LoadWordListMemos() {
  for (std::size_t Index = 0; Index < std::size(CWordListMemos); ++Index) {
    const TWordListMemo &List = CWordListMemos[Index];
    TTextEncoding Encoding = teAnsi;
    const QString Text = ReadTextLines(ConfigDir() + List.FileName, &Encoding).join(u'\n');
    QPlainTextEdit *Memo = this->*List.Memo;
    Memo->setPlainText(Memo == EdtMemoConstants ? Capitals(Text) : Text);
    FWordLists[Index].Loaded = true;
    FWordLists[Index].ReadEncoding = Encoding;
  }
}

void TFrmConfig::LoadPreviewKeywords() {
  // The styler is taken off the preview while its words change and put back after, as
  // UpdatePreview() does with the colours.
  PreviewEditor->setLexer(nullptr);
  // Each line one word, as it stands: unlike an editor, the preview takes functions.txt's lines
  // whole rather than the names before their brackets.
  for (const auto &[Style, FileName] : CPreviewLists) PreviewStyler->SetWords(Style, ReadTextLines(ConfigDir() + FileName));
  PreviewEditor->setLexer(PreviewStyler);
}

void TFrmConfig::UpdatePreview() {
  PreviewEditor->setLexer(nullptr);
  ApplyMemoColors(*Settings, *PreviewEditor, *PreviewStyler);
  for (int Line = CFirstModifiedLine; Line <= CLastModifiedLine; ++Line) PreviewEditor->SetLineModified(Line);
  // Neither code blocks nor the language's on-off switch reach the preview, nor the completion
  // list's colours: it has no completion list.
  ApplyMemoOptions(*Settings, *PreviewEditor, *PreviewStyler);
  PreviewEditor->setLexer(PreviewStyler);
  PreviewEditor->RefreshMemo();
}

// Asks for each loaded list's save encoding in list order, from the memo's lines and the encoding
// the list was read in. A cancel returns false at once; encodings already chosen stay in
// FWordLists, but nothing is written.
bool TFrmConfig::ChooseWordListEncodings() {
  for (std::size_t Index = 0; Index < std::size(CWordListMemos); ++Index) {
    TWordListState &State = FWordLists[Index];
    if (!State.Loaded) continue;
    const std::optional<TTextEncoding> Encoding = ChooseSaveEncoding(
        this, ConfigDir() + CWordListMemos[Index].FileName, MemoLines(this->*CWordListMemos[Index].Memo), State.ReadEncoding);
    if (!Encoding) return false;
    State.SaveEncoding = *Encoding;
  }
  return true;
}

// Writes each loaded list in the encoding ChooseWordListEncodings() picked for it, which
// BtnOkClick() runs first.
void TFrmConfig::SaveWordListMemos() {
  for (std::size_t Index = 0; Index < std::size(CWordListMemos); ++Index) {
    const TWordListState &State = FWordLists[Index];
    // A list whose file could not be read is left as it is on disk.
    if (!State.Loaded) continue;
    WriteTextLines(ConfigDir() + CWordListMemos[Index].FileName, MemoLines(this->*CWordListMemos[Index].Memo),
                   State.SaveEncoding);
  }
}
