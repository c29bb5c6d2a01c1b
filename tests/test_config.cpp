/*
 * Checks the settings dialog TFrmConfig against a temporary application folder. It covers the tree
 * and pages, the controls' items and defaults, the preview editor and how colour and font changes
 * reach it, and what Ok and Cancel write to the settings file and the word lists in Config. init
 * points the application folder at a fresh QTemporaryDir holding empty word lists, and cleanup
 * clears it, so each test starts from files it writes itself. TModalScript steps answer colour
 * dialogs and TMessageBoxAnswerer answers message boxes, and the preview's styles are read back
 * through raw Scintilla messages.
 */
#include "common/uCommon.h"
#include "controls/uCodeMemo.h"
#include "controls/uColorSwatch.h"
#include "controls/uFontNameList.h"
#include "controls/uStyler.h"
#include "settings/uConfig.h"
#include "settings/uSettings.h"
#include "tests/uTestHelpers.h"
#include "tests/uWindowFixture.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace {

// Answers the colour dialog with AColor.
TModalScript::TStep PickColor(const QColor &AColor) {
  // The step keeps its own copy of the colour. A failing QVERIFY here fails the test and returns
  // from the step only. setCurrentColor before accept makes the dialog report that colour as
  // chosen.
  return [AColor](QWidget *AWindow) {
    auto *Dialog = qobject_cast<QColorDialog *>(AWindow);
    QVERIFY(Dialog != nullptr);
    Dialog->setCurrentColor(AColor);
    Dialog->accept();
  };
}

TModalScript::TStep CancelColor() {
  // Rejects the colour dialog, so the swatch that opened it should keep its colour.
  return [](QWidget *AWindow) {
    auto *Dialog = qobject_cast<QColorDialog *>(AWindow);
    QVERIFY(Dialog != nullptr);
    Dialog->reject();
  };
}

long Sci(QsciScintilla *AMemo, unsigned int AMessage, unsigned long AWParam = 0, long ALParam = 0) {
  // Forwards a raw Scintilla message, so tests can read styles and levels the QScintilla calls
  // here do not expose.
  return AMemo->SendScintilla(AMessage, AWParam, ALParam);
}

// The style Scintilla draws at column AX of line AY.
int StyleAt(QsciScintilla *AMemo, int AX, int AY) {
  // Styles the whole document, from 0 to the end (-1), before reading, so the style is current
  // rather than left over from lazy styling.
  Sci(AMemo, QsciScintillaBase::SCI_COLOURISE, 0, -1);
  // positionFromLineIndex takes line then column, the reverse of StyleAt's AX, AY order.
  return int(Sci(AMemo, QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(AMemo->positionFromLineIndex(AY, AX))));
}

// Colours as Scintilla holds them: red in the low byte, as a TColor.
TColor ForeOf(QsciScintilla *AMemo, int AStyle) { return TColor(Sci(AMemo, QsciScintillaBase::SCI_STYLEGETFORE, AStyle)); }
// The gutter's colour is the background of the line-number style.
TColor GutterOf(QsciScintilla *AMemo) {
  return TColor(Sci(AMemo, QsciScintillaBase::SCI_STYLEGETBACK, QsciScintillaBase::STYLE_LINENUMBER));
}
// Font size of AStyle, in points.
int SizeOf(QsciScintilla *AMemo, int AStyle) { return int(Sci(AMemo, QsciScintillaBase::SCI_STYLEGETSIZE, AStyle)); }

// The value of one key in an INI text, or a null array when the key is missing.
QByteArray IniValue(const QByteArray &AIni, const QByteArray &AKey) {
  // Searches every section. A key matches only a trimmed line starting with "Key=", so "Gutter"
  // does not match a "GutterVisible=" line, and trimming drops the CR of a CRLF file:
  // "FontSize=11\r" yields "11". The first matching line wins.
  for (const QByteArray &Line : AIni.split('\n')) {
    const QByteArray Trimmed = Line.trimmed();
    if (Trimmed.startsWith(AKey + '=')) return Trimmed.mid(AKey.size() + 1);
  }
  return {};
}

}  // namespace

class TTestConfig : public QObject {
  Q_OBJECT

private:
  // Temporary folder used as the application folder; each init replaces it.
  std::unique_ptr<QTemporaryDir> FDir;

  // The word lists and the settings file live in the Config folder under it.
  QString Path(const QString &AName) const { return FDir->path() + "/Config/" + AName; }
  QByteArray Bytes(const QString &AName) const { return ReadBytes(Path(AName)); }
  void Write(const QString &AName, const QByteArray &ABytes) { QVERIFY(WriteBytes(Path(AName), ABytes)); }
  // Every file of the configuration folder, by name.
  QHash<QString, QByteArray> Snapshot() const {
    // Comparing two snapshots shows whether anything in the folder was rewritten, down to line
    // ends and comment lines that a rewrite would change.
    QHash<QString, QByteArray> Files;
    for (const QString &Name : WordListFileNames() + QStringList{SettingsFileName}) Files.insert(Name, Bytes(Name));
    return Files;
  }
  static std::unique_ptr<TFrmConfig> Open() {
    // Shown without exec so the test can click its controls; the unique_ptr deletes it when the
    // test ends.
    auto Dialog = std::make_unique<TFrmConfig>(nullptr);
    Dialog->show();
    return Dialog;
  }
  // Word lists with LF line ends and small letters, which an Ok changes and a Cancel must not.
  void WriteSampleLists() {
    // Constants are stored in small letters so that tests can see Ok store them in capitals,
    // "max_hp" becoming "MAX_HP".
    Write(ModulesFileName, "uo\nos\n");
    Write(IdentifiersFileName, "me\n");
    Write(KeywordsFileName, "while\n");
    Write(FunctionsFileName, "Print(text)\n");
    Write(ConstantsFileName, "max_hp\n");
    Write(MembersFileName, "hp\n");
  }

private slots:
  void init() {
    FDir = std::make_unique<QTemporaryDir>();
    // The application folder is set before the empty word lists are created, so the dialog reads
    // this folder's files.
    SetAppDir(FDir->path());
    QVERIFY(CreateEmptyWordLists(FDir->path()));
  }
  void cleanup() {
    // The application folder is cleared before the temporary folder is deleted.
    SetAppDir(QString());
    FDir.reset();
  }

  // Each slot with a _data partner runs once for every row that partner adds.
  void TreeNodeShowsThePageOfItsCaption_data();
  void TreeNodeShowsThePageOfItsCaption();
  void TreeKeepsOneBranchOpen();
  void ControlsHoldTheirItems();
  void FontListPreviewsTheHighlightedFace();
  void UnknownStoredValuesAreKept();
  void TabSizeStopsAtItsEndsAndTakesNoTypedText();
  void OpeningShowsBackgroundAndKeepsDisabledValues();
  void ElementColourGoesToItsFieldAndThePreview_data();
  void ElementColourGoesToItsFieldAndThePreview();
  void CancelledColourChangesNothing();
  void ActiveLineColoursAreSavedButNotPreviewed();
  void FontSizeReachesThePreviewWithTheNextColour();
  void PreviewShowsTheSample();
  void PreviewTakesTheListsAsTheyWereAtOpening();
  void CloseWithoutOkWritesNothing_data();
  void CloseWithoutOkWritesNothing();
  void OkRewritesEverythingAndKeepsTheLayoutKeys();
  void ConstantsAreCapitals();
  void EnterAndEscapeCloseNothing();
  void UnreadableListIsReportedAndNeverWritten();
  void UnwritableSettingsWriteNothingAndKeepTheDialog();
  void UncreatableListStopsTheRestAndKeepsTheDialog();
  void TextTheCodePageCannotHoldAsksFirst_data();
  void TextTheCodePageCannotHoldAsksFirst();
  void AcceptingReloadsEveryOpenEditor();
};

void TTestConfig::TreeNodeShowsThePageOfItsCaption_data() {
  QTest::addColumn<QString>("Node");
  QTest::addColumn<int>("Page");
  // Row names are the tree captions. Each caption's page index is its place in this list, from 0
  // for Environment Options to 10 for Object Members.
  const char *const Nodes[] = {"Environment Options", "File Explorer", "Editor Options", "Colors",
                               "Intellisense",        "Modules",       "Identifiers",    "Keywords",
                               "Functions",           "Constants",     "Object Members"};
  int Page = 0;
  for (const char *Node : Nodes) QTest::newRow(Node) << QString::fromUtf8(Node) << Page++;
}

void TTestConfig::TreeNodeShowsThePageOfItsCaption() {
  QFETCH(QString, Node);
  QFETCH(int, Page);
  const auto Dialog = Open();
  // A recursive, exact search finds child nodes too, and a count of one shows the caption is
  // unique.
  const QList<QTreeWidgetItem *> Found = Dialog->TreeMenu->findItems(Node, Qt::MatchExactly | Qt::MatchRecursive);
  QCOMPARE(Found.size(), 1);
  Dialog->TreeMenu->setCurrentItem(Found.first());
  QCOMPARE(Dialog->Notebook->currentIndex(), Page);
  // The page's first group box repeats the caption in bold.
  auto *Box = Dialog->Notebook->currentWidget()->findChild<QGroupBox *>();
  QCOMPARE(Box->title(), Node);
  QVERIFY(Box->font().bold());
}

void TTestConfig::TreeKeepsOneBranchOpen() {
  const auto Dialog = Open();
  QTreeWidget *Tree = Dialog->TreeMenu;
  QCOMPARE(Tree->topLevelItemCount(), 4);
  // Opens on the first node.
  QCOMPARE(Tree->currentItem()->text(0), QStringLiteral("Environment Options"));
  // Index 2 is taken as the editor branch and index 3 as Intellisense, which has six children.
  QTreeWidgetItem *Editor = Tree->topLevelItem(2);
  QTreeWidgetItem *Intellisense = Tree->topLevelItem(3);
  QVERIFY(!Editor->isExpanded() && !Intellisense->isExpanded());
  Tree->setCurrentItem(Editor);
  QVERIFY(Editor->isExpanded());
  Tree->setCurrentItem(Editor->child(0));
  QVERIFY2(Editor->isExpanded(), "a child's node stays open while the child is selected");
  // Selecting a node in Intellisense opens that branch and closes the editor branch.
  Tree->setCurrentItem(Intellisense->child(2));
  QVERIFY(!Editor->isExpanded());
  QVERIFY(Intellisense->isExpanded());
  QCOMPARE(Intellisense->childCount(), 6);
  // NoEditTriggers keeps captions from being edited in place.
  QCOMPARE(Tree->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TTestConfig::ControlsHoldTheirItems() {
  const auto Dialog = Open();
  QCOMPARE(Dialog->windowTitle(), QStringLiteral("Settings"));
  QCOMPARE(Dialog->size(), QSize(634, 406));
  QCOMPARE(Dialog->BtnOk->size(), QSize(75, 25));
  QCOMPARE(Dialog->BtnCancel->text(), QStringLiteral("Cancel"));
  // Lists 28 appearances from Black to Xmas2008Blue; Darkroom is current because no settings file
  // exists yet.
  QCOMPARE(Dialog->EdtSystemAppearance->count(), 28);
  QCOMPARE(Dialog->EdtSystemAppearance->itemText(0), QStringLiteral("Black"));
  QCOMPARE(Dialog->EdtSystemAppearance->itemText(27), QStringLiteral("Xmas2008Blue"));
  QCOMPARE(Dialog->EdtSystemAppearance->currentText(), QStringLiteral("Darkroom"));
  QCOMPARE(Dialog->EdtSystemAppearance->maxVisibleItems(), 20);
  // Collects the font sizes offered; 10 is current when nothing is stored.
  QStringList Sizes;
  for (int Index = 0; Index < Dialog->EdtEditorFontSize->count(); ++Index)
    Sizes.append(Dialog->EdtEditorFontSize->itemText(Index));
  QCOMPARE(Sizes, QStringList({"8", "9", "10", "12", "14", "16", "18", "20", "22", "24"}));
  QCOMPARE(Dialog->EdtEditorFontSize->currentText(), QStringLiteral("10"));
  QCOMPARE(Dialog->EdtEditorFontName->currentText(), QStringLiteral("Courier New"));
  QCOMPARE(Dialog->EdtEditorElement->count(), 16);
  QCOMPARE(Dialog->EdtEditorElement->itemText(6), QStringLiteral("Symbols, operators & booleans"));
  QCOMPARE(Dialog->EdtEditorElement->itemText(15), QStringLiteral("Comments"));
  QCOMPARE(Dialog->PnlEditorColorsCurrent->size(), QSize(152, 21));
  QCOMPARE(Dialog->PnlActiveLineText->size(), QSize(17, 17));
  QCOMPARE(Dialog->PnlActiveLineText->toolTip(), QStringLiteral("Click to change"));
  QCOMPARE(Dialog->EdtCodeCompletion->text(), QStringLiteral("Code completion on Ctrl+Enter"));
  QCOMPARE(Dialog->EdtEnhacedHomeKey->text(), QStringLiteral("Enhaced Home key"));
  // The modules and members memos neither wrap nor let Tab move focus, so a Tab is typed into the
  // list. The constants memo uses a smaller font.
  for (QPlainTextEdit *Memo : {Dialog->EdtMemoModules, Dialog->EdtMemoMembers}) {
    QCOMPARE(Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(Memo->font().pointSize(), 9);
    QVERIFY(!Memo->tabChangesFocus());
  }
  QCOMPARE(Dialog->EdtMemoConstants->font().pointSize(), 8);
}

void TTestConfig::FontListPreviewsTheHighlightedFace() {
  const auto Dialog = Open();
  TFontNameList *List = Dialog->EdtEditorFontName;
  QVERIFY(List->count() > 1);
  // The preview label is visible only while the popup is open.
  QVERIFY(!List->Preview()->isVisible());
  List->showPopup();
  QVERIFY(List->Preview()->isVisible());
  QCOMPARE(List->Preview()->text(), QStringLiteral("VEK Scripter Editor Font"));
  // Other differs from the current index, so emitting highlighted must move the preview's font to
  // a different face.
  const int Other = List->currentIndex() == 0 ? 1 : 0;
  emit List->highlighted(Other);
  QCOMPARE(List->Preview()->font().family(), List->itemText(Other));
  List->hidePopup();
  QVERIFY(!List->Preview()->isVisible());
  // Highlighting chooses nothing.
  QCOMPARE(List->currentText(), QStringLiteral("Courier New"));
}

void TTestConfig::UnknownStoredValuesAreKept() {
  // The stored values are missing from the combo boxes, so the boxes have no current item (-1). Ok
  // still writes the stored text back unchanged and not an empty value.
  Write(SettingsFileName, "[SYSTEM]\r\nAppearance=NoSuchSkin\r\n[EDITOR]\r\nFontName=No Such Font\r\nFontSize=11\r\n");
  const auto Dialog = Open();
  QCOMPARE(Dialog->EdtSystemAppearance->currentIndex(), -1);
  QCOMPARE(Dialog->EdtEditorFontSize->currentIndex(), -1);
  Dialog->BtnOk->click();
  const QByteArray Ini = Bytes(SettingsFileName);
  QCOMPARE(IniValue(Ini, "Appearance"), QByteArray("NoSuchSkin"));
  QCOMPARE(IniValue(Ini, "FontName"), QByteArray("No Such Font"));
  QCOMPARE(IniValue(Ini, "FontSize"), QByteArray("11"));
}

void TTestConfig::TabSizeStopsAtItsEndsAndTakesNoTypedText() {
  const auto Dialog = Open();
  QSpinBox *Spin = Dialog->EdtEditorTabSize;
  QCOMPARE(Spin->value(), 8);
  Spin->setFocus();
  // Typed digits are not taken: the value stays at its default of 8.
  QTest::keyClicks(Spin, "3");
  QCOMPARE(Spin->value(), 8);
  // stepBy clamps at the ends: 24 above and 2 below.
  Spin->stepBy(100);
  QCOMPARE(Spin->value(), 24);
  Spin->stepBy(-100);
  QCOMPARE(Spin->value(), 2);
  Dialog->BtnOk->click();
  QCOMPARE(IniValue(Bytes(SettingsFileName), "TabSize"), QByteArray("2"));
}

void TTestConfig::OpeningShowsBackgroundAndKeepsDisabledValues() {
  // Line highlighting and Intellisense are off, while highlight colours and code completion are
  // still stored.
  Write(SettingsFileName, "[COLORS]\r\nBackground=1193046\r\n[EDITOR]\r\nLineHighlight=0\r\nLHTextColor=255\r\n"
                          "LHBackColor=65280\r\nIntellisense=0\r\nCodeCompletion=1\r\n");
  const auto Dialog = Open();
  // The element list opens on Background, and its swatch shows the stored colour.
  QCOMPARE(Dialog->EdtEditorElement->currentText(), QStringLiteral("Background"));
  QCOMPARE(Dialog->PnlEditorColorsCurrent->Color(), 1193046);
  QVERIFY(!Dialog->EdtActiveLineHighlight->isChecked());
  for (QWidget *Control : std::initializer_list<QWidget *>{Dialog->PnlActiveLineText, Dialog->LblActiveLineText,
                                                           Dialog->PnlActiveLineBack, Dialog->LblActiveLineBack})
    QVERIFY(!Control->isEnabled());
  // A disabled swatch still holds its stored colour.
  QCOMPARE(Dialog->PnlActiveLineText->Color(), 255);
  // A disabled swatch takes no click: no colour dialog opens.
  QTest::mouseClick(Dialog->PnlActiveLineText, Qt::LeftButton);
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  QVERIFY(!Dialog->EdtEnableIntellisense->isChecked());
  QVERIFY(!Dialog->EdtCodeCompletion->isEnabled());
  QVERIFY(Dialog->EdtCodeCompletion->isChecked());

  // Turning highlighting back on enables the swatches and labels. Turning it off again before Ok
  // leaves the stored values to be written back.
  Dialog->EdtActiveLineHighlight->setChecked(true);
  QVERIFY(Dialog->PnlActiveLineBack->isEnabled() && Dialog->LblActiveLineBack->isEnabled());
  Dialog->EdtActiveLineHighlight->setChecked(false);
  Dialog->BtnOk->click();
  QCOMPARE(Dialog->result(), int(QDialog::Accepted));
  const QByteArray Ini = Bytes(SettingsFileName);
  // Every value comes back as stored, disabled or not.
  QCOMPARE(IniValue(Ini, "LineHighlight"), QByteArray("0"));
  QCOMPARE(IniValue(Ini, "LHTextColor"), QByteArray("255"));
  QCOMPARE(IniValue(Ini, "LHBackColor"), QByteArray("65280"));
  QCOMPARE(IniValue(Ini, "Intellisense"), QByteArray("0"));
  QCOMPARE(IniValue(Ini, "CodeCompletion"), QByteArray("1"));
}

void TTestConfig::ElementColourGoesToItsFieldAndThePreview_data() {
  // Element is the row in EdtEditorElement, Key its settings key, and Styles the preview styles
  // whose text colour it sets. Gutter, row 1, colours the gutter and no text style; Symbols, row
  // 6, colours both tsSymbol and tsBoolean.
  QTest::addColumn<int>("Element");
  QTest::addColumn<QByteArray>("Key");
  QTest::addColumn<QList<int>>("Styles");
  QTest::newRow("gutter") << 1 << QByteArray("Gutter") << QList<int>{};
  QTest::newRow("symbols colour symbols and booleans") << 6 << QByteArray("Symbols") << QList<int>{tsSymbol, tsBoolean};
  QTest::newRow("comments") << 15 << QByteArray("Comments") << QList<int>{tsComment};
}

void TTestConfig::ElementColourGoesToItsFieldAndThePreview() {
  QFETCH(int, Element);
  QFETCH(QByteArray, Key);
  QFETCH(QList<int>, Styles);
  const auto Dialog = Open();
  Dialog->EdtEditorElement->setCurrentIndex(Element);
  // The same colour as a QColor for the dialog and as a TColor for the swatch and the stored
  // value.
  const QColor Chosen(0x12, 0x34, 0x56);
  const TColor ChosenColor = RGBToColor(0x12, 0x34, 0x56);
  TModalScript Script;
  Script.Then(PickColor(Chosen));
  QTest::mouseClick(Dialog->PnlEditorColorsCurrent, Qt::LeftButton);
  QVERIFY(Script.Done());
  QCOMPARE(Dialog->PnlEditorColorsCurrent->Color(), ChosenColor);
  // Only the gutter element changes the gutter's background.
  if (Key == "Gutter")
    QCOMPARE(GutterOf(Dialog->PreviewEditor), ChosenColor);
  else
    QCOMPARE_NE(GutterOf(Dialog->PreviewEditor), ChosenColor);
  // Each style from tsSymbol to tsNumber must take the colour exactly when the row lists it, so no
  // other style picks it up.
  for (int Style = tsSymbol; Style <= tsNumber; ++Style)
    QCOMPARE(ForeOf(Dialog->PreviewEditor, Style) == ChosenColor, Styles.contains(Style));

  Dialog->BtnOk->click();
  // The colour went to its own key and no other.
  const QByteArray Ini = Bytes(SettingsFileName);
  // Among these keys, the chosen number is stored under Key only.
  for (const QByteArray &Name : {QByteArray("Background"), QByteArray("Gutter"), QByteArray("Symbols"),
                                 QByteArray("Comments"), QByteArray("CodeFolding"), QByteArray("Modified")})
    QCOMPARE(IniValue(Ini, Name) == QByteArray::number(ChosenColor), Name == Key);
}

void TTestConfig::CancelledColourChangesNothing() {
  const auto Dialog = Open();
  // Row 1 is the gutter element. Its colour before the cancelled pick must stay in both the swatch
  // and the preview.
  Dialog->EdtEditorElement->setCurrentIndex(1);
  const TColor Gutter = Dialog->PnlEditorColorsCurrent->Color();
  TModalScript Script;
  Script.Then(CancelColor());
  QTest::mouseClick(Dialog->PnlEditorColorsCurrent, Qt::LeftButton);
  QVERIFY(Script.Done());
  QCOMPARE(Dialog->PnlEditorColorsCurrent->Color(), Gutter);
  QCOMPARE(GutterOf(Dialog->PreviewEditor), Gutter);
}

void TTestConfig::ActiveLineColoursAreSavedButNotPreviewed() {
  const auto Dialog = Open();
  TModalScript Script;
  // Then chains steps that are answered in order, one for each colour dialog the two clicks open.
  Script.Then(PickColor(QColor(1, 2, 3))).Then(PickColor(QColor(4, 5, 6)));
  QTest::mouseClick(Dialog->PnlActiveLineText, Qt::LeftButton);
  QTest::mouseClick(Dialog->PnlActiveLineBack, Qt::LeftButton);
  QVERIFY(Script.Done());
  QCOMPARE(Dialog->PnlActiveLineText->Color(), RGBToColor(1, 2, 3));
  QCOMPARE(Dialog->PnlActiveLineBack->Color(), RGBToColor(4, 5, 6));
  // The preview's caret line colour stays at the value the test expects, not at either pick.
  QCOMPARE(TColor(Sci(Dialog->PreviewEditor, QsciScintillaBase::SCI_GETCARETLINEBACK)), 1644825);
  Dialog->BtnOk->click();
  const QByteArray Ini = Bytes(SettingsFileName);
  QCOMPARE(IniValue(Ini, "LHTextColor"), QByteArray::number(RGBToColor(1, 2, 3)));
  QCOMPARE(IniValue(Ini, "LHBackColor"), QByteArray::number(RGBToColor(4, 5, 6)));
}

void TTestConfig::FontSizeReachesThePreviewWithTheNextColour() {
  const auto Dialog = Open();
  // The font size and the gutter checkbox reach the preview only when the next colour pick applies
  // the settings. Before the pick the size stays 10 and the line-number margin keeps its width;
  // after it the size is 20 and the margin width is 0.
  QCOMPARE(SizeOf(Dialog->PreviewEditor, tsDefault), 10);
  Dialog->EdtEditorFontSize->setCurrentText(QStringLiteral("20"));
  Dialog->EdtGutterVisible->setChecked(false);
  QCOMPARE(SizeOf(Dialog->PreviewEditor, tsDefault), 10);
  QVERIFY(Dialog->PreviewEditor->marginWidth(0) > 0);
  TModalScript Script;
  Script.Then(PickColor(QColor(9, 9, 9)));
  QTest::mouseClick(Dialog->PnlEditorColorsCurrent, Qt::LeftButton);
  QVERIFY(Script.Done());
  QCOMPARE(SizeOf(Dialog->PreviewEditor, tsDefault), 20);
  QCOMPARE(Dialog->PreviewEditor->marginWidth(0), 0);
}

void TTestConfig::PreviewShowsTheSample() {
  Write(SettingsFileName, "[EDITOR]\r\nIntellisense=0\r\nShowCodeBlocks=1\r\n");
  // The keywords list holds "USE" in capitals, yet "use" in the preview is styled as a keyword;
  // the modules list holds "uo".
  Write(KeywordsFileName, "USE\r\n");
  Write(ModulesFileName, "uo\r\n");
  const auto Dialog = Open();
  TCodeMemo *Preview = Dialog->PreviewEditor;
  QCOMPARE(Preview->LineCount(), 12);
  QCOMPARE(Preview->Line(0), QStringLiteral("use uo;"));
  QCOMPARE(Preview->Line(7), QStringLiteral("  var str := \"test\";"));
  QCOMPARE(Preview->Line(11), QStringLiteral("endfunction"));
  QVERIFY(Preview->isReadOnly());
  for (int Line = 0; Line < 12; ++Line) QCOMPARE(Preview->LineModified(Line), Line >= 7 && Line <= 10);
  // Whatever the settings say of the language and of code blocks, the preview shows them coloured.
  QCOMPARE(Preview->lexer(), Dialog->PreviewStyler);
  QCOMPARE(StyleAt(Preview, 0, 0), int(tsKeyword));   // use
  QCOMPARE(StyleAt(Preview, 4, 0), int(tsModule));    // uo
  // The lists replace the design words: "var" is no keyword here.
  QCOMPARE(StyleAt(Preview, 2, 7), int(tsDefault));
  QCOMPARE(StyleAt(Preview, 4, 1), int(tsDefault));    // veksys, a design module
  QCOMPARE(StyleAt(Preview, 2, 5), int(tsComment));
  QCOMPARE(StyleAt(Preview, 13, 7), int(tsString));
  QCOMPARE(ForeOf(Preview, tsString), 65535);
  // Folding runs from program to endfunction.
  QVERIFY(Sci(Preview, QsciScintillaBase::SCI_GETFOLDLEVEL, 6) & CFoldLevelHeaderFlag);
}

void TTestConfig::PreviewTakesTheListsAsTheyWereAtOpening() {
  // The lists as read at opening style the preview: CInt from functions and SetInt32 from members.
  Write(FunctionsFileName, "CInt\r\nCreatePacket(type, size)\r\n");
  Write(MembersFileName, "SetInt32\r\n");
  const auto Dialog = Open();
  TCodeMemo *Preview = Dialog->PreviewEditor;
  QCOMPARE(StyleAt(Preview, 9, 10), int(tsFunction));   // CInt, a line that is a bare name
  QCOMPARE(StyleAt(Preview, 13, 8), int(tsDefault));   // CreatePacket: the line holds more than the name
  QCOMPARE(StyleAt(Preview, 6, 9), int(tsMember));     // SetInt32
  QCOMPARE(StyleAt(Preview, 2, 9), int(tsDefault));    // pck
  // The identifiers memo now holds "pck". The colour pick that restyles the preview still uses the
  // lists read at opening, so "pck" stays default.
  Dialog->EdtMemoIdentifiers->setPlainText(QStringLiteral("pck"));
  TModalScript Script;
  Script.Then(PickColor(QColor(9, 9, 9)));
  QTest::mouseClick(Dialog->PnlEditorColorsCurrent, Qt::LeftButton);
  QVERIFY(Script.Done());
  QCOMPARE(StyleAt(Preview, 2, 9), int(tsDefault));
}

void TTestConfig::CloseWithoutOkWritesNothing_data() {
  QTest::addColumn<bool>("FrameClose");
  QTest::newRow("cancel") << false;
  QTest::newRow("frame's close button") << true;
}

void TTestConfig::CloseWithoutOkWritesNothing() {
  QFETCH(bool, FrameClose);
  WriteSampleLists();
  Write(SettingsFileName, "; mine\n[SYSTEM]\nAppearance=Black\n");
  const QHash<QString, QByteArray> Before = Snapshot();
  const auto Dialog = Open();
  // Changes a checkbox, the appearance, a word list and an element colour, then closes by Cancel
  // or by close(). In both cases the result is Rejected and every file keeps its bytes, LF line
  // ends and the "; mine" line included.
  Dialog->EdtSmartTabs->setChecked(false);
  Dialog->EdtSystemAppearance->setCurrentText(QStringLiteral("Summer2008"));
  Dialog->EdtMemoKeywords->appendPlainText(QStringLiteral("until"));
  TModalScript Script;
  Script.Then(PickColor(QColor(9, 9, 9)));
  QTest::mouseClick(Dialog->PnlEditorColorsCurrent, Qt::LeftButton);
  QVERIFY(Script.Done());
  if (FrameClose)
    Dialog->close();
  else
    Dialog->BtnCancel->click();
  QCOMPARE(Dialog->result(), int(QDialog::Rejected));
  QCOMPARE(Snapshot(), Before);
}

void TTestConfig::OkRewritesEverythingAndKeepsTheLayoutKeys() {
  WriteSampleLists();
  // Layout keys the dialog has no control for; Ok must keep them.
  Write(SettingsFileName, "[SYSTEM]\nExplorerRoot=/nowhere/else\nExplorerWidth=333\nCodeBlocksWidth=44\n"
                          "MainWindowState=2\n");
  const auto Dialog = Open();
  Dialog->BtnOk->click();
  QCOMPARE(Dialog->result(), int(QDialog::Accepted));
  // Ok rewrites every list with CRLF line ends even though none was edited, and it writes the
  // constants in capitals.
  QCOMPARE(Bytes(ModulesFileName), QByteArray("uo\r\nos\r\n"));
  QCOMPARE(Bytes(FunctionsFileName), QByteArray("Print(text)\r\n"));
  QCOMPARE(Bytes(MembersFileName), QByteArray("hp\r\n"));
  QCOMPARE(Bytes(ConstantsFileName), QByteArray("MAX_HP\r\n"));
  // All 36 keys, the layout ones as they were.
  TSettings Stored;
  QCOMPARE(Stored.ExplorerRoot, QStringLiteral("/nowhere/else"));
  QCOMPARE(Stored.ExplorerWidth, 333);
  QCOMPARE(Stored.CodeBlocksWidth, 44);
  QCOMPARE(Stored.MainWindowState, 2);
  // Counts one '=' per key, which holds as long as no stored value contains '='.
  QCOMPARE(Bytes(SettingsFileName).count('='), 36);
}

void TTestConfig::ConstantsAreCapitals() {
  Write(ConstantsFileName, "damage_fire\r\nMax\r\n");
  const auto Dialog = Open();
  QPlainTextEdit *Memo = Dialog->EdtMemoConstants;
  // Constants show in capitals as soon as they load; line ends in the memo are LF.
  QCOMPARE(Memo->toPlainText(), QStringLiteral("DAMAGE_FIRE\nMAX"));
  Memo->moveCursor(QTextCursor::End);
  Memo->setFocus();
  QTest::keyClick(Memo, Qt::Key_Return);
  QTest::keyClicks(Memo, "lock_up");
  // Pasted text too, letter by letter.
  Memo->insertPlainText(QStringLiteral("\nrésumé"));
  QCOMPARE(Memo->toPlainText(), QStringLiteral("DAMAGE_FIRE\nMAX\nLOCK_UP\nRÉSUMÉ"));
  Dialog->BtnOk->click();
  // The file is single-byte: É is written as the byte C9, and every line, the last included, ends
  // with CRLF.
  QCOMPARE(Bytes(ConstantsFileName), QByteArray("DAMAGE_FIRE\r\nMAX\r\nLOCK_UP\r\nR\xC9SUM\xC9\r\n"));
}

void TTestConfig::EnterAndEscapeCloseNothing() {
  const auto Dialog = Open();
  QVERIFY(QTest::qWaitForWindowActive(Dialog.get()));
  // Escape, Return and Enter go both to the tree and to the dialog while Ok has focus. None of
  // them closes the dialog or presses Ok, so no settings file is created.
  for (const Qt::Key Key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
    Dialog->BtnOk->setFocus();
    QTest::keyClick(Dialog->TreeMenu, Key);
    QTest::keyClick(Dialog.get(), Key);
  }
  QVERIFY(Dialog->isVisible());
  QCOMPARE(Dialog->result(), 0);
  QVERIFY(!QFileInfo::exists(Path(SettingsFileName)));
}

void TTestConfig::UnreadableListIsReportedAndNeverWritten() {
  WriteSampleLists();
  // A folder where the keywords should be: the list cannot be read.
  QVERIFY(QFile::remove(Path(KeywordsFileName)));
  // Replacing the file with a folder of the same name makes the list unreadable while its path
  // still exists.
  QVERIFY(QDir().mkpath(Path(KeywordsFileName)));
  TMessageBoxAnswerer Answerer;
  const auto Dialog = Open();
  // One message appears on opening, naming the path and saying Ok leaves the files alone.
  QCOMPARE(Answerer.Texts.size(), 1);
  QVERIFY2(Answerer.Texts.first().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(Path(KeywordsFileName))),
           qPrintable(Answerer.Texts.first()));
  QVERIFY(Answerer.Texts.first().contains(QStringLiteral("Ok leaves their files as they are")));
  // The lists before it are there; it and those after it are not, and cannot be edited.
  QCOMPARE(Dialog->EdtMemoIdentifiers->toPlainText(), QStringLiteral("me"));
  for (QPlainTextEdit *Memo : {Dialog->EdtMemoKeywords, Dialog->EdtMemoFunctions, Dialog->EdtMemoMembers}) {
    QVERIFY(Memo->toPlainText().isEmpty());
    QVERIFY(Memo->isReadOnly());
  }
  // Ok is accepted. Modules, read before the failure, is rewritten with CRLF, while the lists
  // after it keep their LF bytes and Keywords stays a folder.
  Dialog->BtnOk->click();
  QCOMPARE(Dialog->result(), int(QDialog::Accepted));
  QCOMPARE(Bytes(ModulesFileName), QByteArray("uo\r\nos\r\n"));
  QCOMPARE(Bytes(FunctionsFileName), QByteArray("Print(text)\n"));
  QCOMPARE(Bytes(ConstantsFileName), QByteArray("max_hp\n"));
  QCOMPARE(Bytes(MembersFileName), QByteArray("hp\n"));
  QVERIFY(QFileInfo(Path(KeywordsFileName)).isDir());
}

void TTestConfig::UnwritableSettingsWriteNothingAndKeepTheDialog() {
  WriteSampleLists();
  const QHash<QString, QByteArray> Before = Snapshot();
  const auto Dialog = Open();
  Dialog->EdtMemoModules->setPlainText(QStringLiteral("basic"));
  TMessageBoxAnswerer Answerer;
  {
    // While Limit exists, writing the settings file fails, as the message shows; the limit is
    // released at the end of the block.
    const TFileSizeLimit Limit;
    Dialog->BtnOk->click();
  }
  // Exactly one message, naming the settings file. No file changes, so no list is written either,
  // and the dialog stays open with the edit kept.
  QCOMPARE(Answerer.Texts, QStringList{QStringLiteral("Unable to write to %1").arg(Path(SettingsFileName))});
  QCOMPARE(Snapshot(), Before);
  QVERIFY(Dialog->isVisible());
  QCOMPARE(Dialog->result(), 0);
  QCOMPARE(Dialog->EdtMemoModules->toPlainText(), QStringLiteral("basic"));
  // Once the file can be written, the same Ok goes through.
  Dialog->BtnOk->click();
  // The same dialog's second Ok writes "basic" with CRLF.
  QCOMPARE(Dialog->result(), int(QDialog::Accepted));
  QCOMPARE(Bytes(ModulesFileName), QByteArray("basic\r\n"));
}

void TTestConfig::UncreatableListStopsTheRestAndKeepsTheDialog() {
  WriteSampleLists();
  const auto Dialog = Open();
  // Between opening and Ok the identifiers list turned into a folder.
  QVERIFY(QFile::remove(Path(IdentifiersFileName)));
  QVERIFY(QDir().mkpath(Path(IdentifiersFileName)));
  TMessageBoxAnswerer Answerer;
  // Ok writes the settings file and the lists before Identifiers, then stops at the list it cannot
  // create. Modules is rewritten, Keywords and Members keep their LF bytes, and the dialog stays
  // open with result 0.
  Dialog->BtnOk->click();
  QCOMPARE(Answerer.Texts.size(), 1);
  QVERIFY2(Answerer.Texts.first().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(Path(IdentifiersFileName))),
           qPrintable(Answerer.Texts.first()));
  QVERIFY(Dialog->isVisible());
  QCOMPARE(Dialog->result(), 0);
  // Settings and the lists before it are written, the rest are not.
  QVERIFY(QFileInfo::exists(Path(SettingsFileName)));
  QCOMPARE(Bytes(ModulesFileName), QByteArray("uo\r\nos\r\n"));
  QCOMPARE(Bytes(KeywordsFileName), QByteArray("while\n"));
  QCOMPARE(Bytes(MembersFileName), QByteArray("hp\n"));
}

void TTestConfig::TextTheCodePageCannotHoldAsksFirst_data() {
  QTest::addColumn<bool>("Yes");
  QTest::newRow("declined") << false;
  QTest::newRow("as UTF-8") << true;
}

void TTestConfig::TextTheCodePageCannotHoldAsksFirst() {
  QFETCH(bool, Yes);
  WriteSampleLists();
  const QHash<QString, QByteArray> Before = Snapshot();
  const auto Dialog = Open();
  Dialog->EdtMemoMembers->setPlainText(QStringLiteral("hp\nмана"));
  TMessageBoxAnswerer Answerer(Yes ? QMessageBox::Yes : QMessageBox::No);
  Dialog->BtnOk->click();
  QCOMPARE(Answerer.Texts.size(), 1);
  QVERIFY(Answerer.Texts.first().startsWith(QStringLiteral("Line 2, column 1 holds a character")));
  QVERIFY(Answerer.Texts.first().contains(QStringLiteral("\"members.txt\"")));
  // Answering No writes nothing, not even the settings, and keeps the dialog open.
  if (!Yes) {
    QCOMPARE(Snapshot(), Before);
    QCOMPARE(Dialog->result(), 0);
    return;
  }
  QCOMPARE(Dialog->result(), int(QDialog::Accepted));
  // Answering Yes writes that list as UTF-8 with the EF BB BF byte order mark and CRLF line ends;
  // the other lists are written as usual.
  QCOMPARE(Bytes(MembersFileName), QByteArray("\xEF\xBB\xBFhp\r\n") + QStringLiteral("мана").toUtf8() + "\r\n");
  QCOMPARE(Bytes(ModulesFileName), QByteArray("uo\r\nos\r\n"));
}

void TTestConfig::AcceptingReloadsEveryOpenEditor() {
  TWindowFixture Fixture;
  QVERIFY(Fixture.Start());
  TFrmPrincipal *Window = Fixture.Window();
  Window->EditorNew(pftScript);
  Window->MainRibbonHelpButtonClick();
  Window->EditorNew(pftInclude);
  QList<TFrmEditor *> Editors;
  // Only pages with an editor form are kept, so Editors holds the script and include editors and
  // no other page.
  for (int Index = 0; Index < Window->MainPages->count(); ++Index)
    if (TEditorPage *Page = Fixture.Page(Index); Page && Page->EditorForm) Editors.append(Page->EditorForm);
  QCOMPARE(Editors.size(), 2);
  for (TFrmEditor *Editor : Editors) Editor->Memo->SetText(QStringLiteral("gump x\r\n"));
  // Before Ok, "gump" is plain text in both editors.
  QCOMPARE(StyleAt(Editors.first()->Memo, 0, 0), int(tsDefault));
  const int ExplorerWidth = Window->ExplorerWidth();
  // The explorer is widened by 60; after Ok its width is back to the value from before the
  // widening.
  Window->SetPanelWidths(ExplorerWidth + 60, Window->CodeBlocksWidth());

  TModalScript Script;
  // The step runs while the dialog is modal: it makes GUMP a keyword, picks element row 10 and
  // presses Ok.
  Script.Then([](QWidget *AWindow) {
    auto *Dialog = qobject_cast<TFrmConfig *>(AWindow);
    QVERIFY(Dialog != nullptr);
    Dialog->EdtMemoKeywords->setPlainText(QStringLiteral("GUMP"));
    Dialog->EdtEditorElement->setCurrentIndex(10);
    Dialog->BtnOk->click();
  });
  Window->BtnSettings->trigger();
  QVERIFY(Script.Done());
  // Every open editor now styles "gump" as a keyword, though the list holds it in capitals.
  for (TFrmEditor *Editor : Editors) QCOMPARE(StyleAt(Editor->Memo, 0, 0), int(tsKeyword));
  QCOMPARE(Window->ExplorerWidth(), ExplorerWidth);
  Fixture.Stop();
}

// QTEST_MAIN creates the application and runs every private slot as a test, with init before and
// cleanup after each one.
QTEST_MAIN(TTestConfig)
#include "test_config.moc"
