// The code operations of an editor document: word selection, indentation, case conversion,
// line comments and snippet insertion.

#include "common/uCommon.h"
#include "controls/uCodeMemo.h"
#include "editor/uEditor.h"
#include "settings/uSettings.h"
#include "tests/uTestHelpers.h"

#include <QDir>
#include <QHash>
#include <functional>
#include <algorithm>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A point of the text as (column, line), both from 0.
using TPlace = QPoint;

// The data tables store these values as int and cast them back in the test.
enum TConversion { cvUpper, cvLower, cvCapitalize };
enum TCommentOp { coComment, coUncomment };

// What one undo or redo must give back exactly: the text, the lines with a change mark and the
// line of every bookmark.
struct TDocumentState {
  QStringList Lines;
  QList<int> Marked;
  QList<int> Bookmarks;
  // The defaulted equality compares all three lists member by member, so one QCOMPARE checks a
  // whole state.
  friend bool operator==(const TDocumentState &, const TDocumentState &) = default;
};

// Bookmark lines are collected in marker index order, so two states compare equal only when every
// bookmark kept both its line and its position in that order.
TDocumentState StateOf(const TCodeMemo *AMemo) {
  TDocumentState State{AMemo->Lines(), {}, {}};
  for (int Line = 0; Line < AMemo->LineCount(); ++Line)
    if (AMemo->LineModified(Line)) State.Marked.append(Line);
  for (int Marker = 0; Marker < AMemo->MarkerCount(); ++Marker) State.Bookmarks.append(AMemo->MarkerLine(Marker));
  return State;
}

// QTest calls this overload to print a TDocumentState when a QCOMPARE fails. Lines are joined with
// |, and qstrdup makes the heap copy that QTest deletes.
char *toString(const TDocumentState &AState) {
  QStringList Marks;
  for (const int Line : AState.Marked) Marks.append(QString::number(Line));
  QStringList Bookmarks;
  for (const int Line : AState.Bookmarks) Bookmarks.append(QString::number(Line));
  return qstrdup(qPrintable(AState.Lines.join(u'|') + " marks " + Marks.join(u',') + " bookmarks " +
                            Bookmarks.join(u',')));
}

class TTestTransform : public QObject {
  Q_OBJECT

private:
  // A temporary application directory for each test, holding the config and word lists the editor
  // reads.
  std::unique_ptr<QTemporaryDir> FDir;
  std::unique_ptr<TFrmEditor> FEditor;
  // The last info the editor reported, and how many reports came in since Prepare.
  TEditorInfo FLastInfo;
  int FReports = 0;

  // A fresh editor holding ALines, with the selection from AAnchor to ACaret.
  TCodeMemo *Prepare(const QStringList &ALines, TPlace AAnchor, TPlace ACaret) {
    // Assigning the new editor destroys the one from any earlier row.
    FEditor = std::make_unique<TFrmEditor>(nullptr);
    FEditor->SetOnInfoChanged([this](const TEditorInfo &AInfo) {
      FLastInfo = AInfo;
      ++FReports;
    });
    TCodeMemo *Memo = FEditor->Memo;
    Memo->LoadLines(ALines);
    Memo->SetSelStart(AAnchor.x(), AAnchor.y());
    Memo->SetSelEnd(ACaret.x(), ACaret.y());
    // Reports caused by loading and selecting are discarded, so FReports counts only the command
    // under test.
    FReports = 0;
    return Memo;
  }
  // The anchor is the selection start as set and the caret its end. They are not put in order, so
  // a backward selection keeps its anchor after its caret.
  static TPlace Anchor(const TCodeMemo *AMemo) { return {AMemo->SelStartX(), AMemo->SelStartY()}; }
  static TPlace Caret(const TCodeMemo *AMemo) { return {AMemo->SelEndX(), AMemo->SelEndY()}; }
  // The document is modified, and the last report says so.
  void VerifyModifiedReport() {
    QVERIFY(FEditor->Memo->Modified());
    QVERIFY(FReports > 0);
    QVERIFY(FLastInfo.Modified);
  }

private slots:
  // Runs before every row: a fresh application directory, empty word lists and a config with
  // TabSize=4.
  void init() {
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    SetAppDir(FDir->path());
    QVERIFY(CreateEmptyWordLists(FDir->path()));
    // TabSize 4 gives the four-space steps expected in the Indent and Reindent rows.
    QVERIFY(WriteBytes(FDir->filePath("Config/" + SettingsFileName), "[EDITOR]\r\nTabSize=4\r\n"));
  }
  // The editor is destroyed before the application directory is cleared and deleted.
  void cleanup() {
    FEditor.reset();
    SetAppDir(QString());
    FDir.reset();
  }

  void SelectText_data();
  void SelectText();
  void Indent_data();
  void Indent();
  void Convert_data();
  void Convert();
  void CommentLines_data();
  void CommentLines();
  void InsertBlock_data();
  void InsertBlock();
  void Reindent_data();
  void Reindent();
  void ReindentOfIndentedTextChangesNothing();
  void UndoAndRedoRestoreTextMarksAndBookmarks_data();
  void UndoAndRedoRestoreTextMarksAndBookmarks();
  void RectangleKeysSelectNothing_data();
  void RectangleKeysSelectNothing();
};

void TTestTransform::SelectText_data() {
  QTest::addColumn<QStringList>("Lines");
  QTest::addColumn<TPlace>("AnchorBefore");
  QTest::addColumn<TPlace>("CaretBefore");
  QTest::addColumn<QString>("Expected");
  QTest::addColumn<TPlace>("AnchorAfter");
  QTest::addColumn<TPlace>("CaretAfter");
  const QStringList FooBar = {"foo bar"};
  // With the caret inside bar at column 5, the selection grows to bar's edges, columns 4 to 7.
  QTest::newRow("caret inside a word") << FooBar << TPlace(5, 0) << TPlace(5, 0) << "bar" << TPlace(4, 0) << TPlace(7, 0);
  QTest::newRow("caret at line start") << FooBar << TPlace(0, 0) << TPlace(0, 0) << "foo" << TPlace(0, 0) << TPlace(3, 0);
  QTest::newRow("caret at line end") << FooBar << TPlace(7, 0) << TPlace(7, 0) << "bar" << TPlace(4, 0) << TPlace(7, 0);
  // At column 3, between foo and a blank, the result is that blank, from 4 back to 3, with the
  // anchor after the caret.
  QTest::newRow("caret after a word before a space")
      << FooBar << TPlace(3, 0) << TPlace(3, 0) << " " << TPlace(4, 0) << TPlace(3, 0);
  QTest::newRow("caret after a word before a symbol")
      << QStringList{"x = y(z)"} << TPlace(5, 0) << TPlace(5, 0) << "(" << TPlace(6, 0) << TPlace(5, 0);
  QTest::newRow("caret before a word")
      << QStringList{"x = y(z)"} << TPlace(4, 0) << TPlace(4, 0) << " " << TPlace(4, 0) << TPlace(3, 0);
  // In f(),x at column 2, between the parentheses, both are selected backward from 3 to 1.
  QTest::newRow("caret between two delimiters")
      << QStringList{"f(),x"} << TPlace(2, 0) << TPlace(2, 0) << "()" << TPlace(3, 0) << TPlace(1, 0);
  QTest::newRow("selection grows to whole words")
      << QStringList{"alpha beta gamma"} << TPlace(2, 0) << TPlace(7, 0) << "alpha beta" << TPlace(0, 0) << TPlace(10, 0);
  QTest::newRow("backward selection is put in order")
      << QStringList{"alpha beta gamma"} << TPlace(7, 0) << TPlace(2, 0) << "alpha beta" << TPlace(0, 0) << TPlace(10, 0);
  // A backward selection over two lines comes back in order from (3,0) to (2,1), and the text
  // joins its lines with CRLF.
  QTest::newRow("backward selection over lines")
      << QStringList{"ab cd", "ef gh"} << TPlace(1, 1) << TPlace(4, 0) << "cd\r\nef" << TPlace(3, 0) << TPlace(2, 1);
  // From 1 to 4, a,b,c covers ,b, and dropping the commas at both edges leaves b at columns 2 to
  // 3.
  QTest::newRow("delimiters at both edges are dropped")
      << QStringList{"a,b,c"} << TPlace(1, 0) << TPlace(4, 0) << "b" << TPlace(2, 0) << TPlace(3, 0);
  QTest::newRow("letters outside ASCII belong to the word")
      << QStringList{"x=größe+1"} << TPlace(4, 0) << TPlace(4, 0) << "größe" << TPlace(2, 0) << TPlace(7, 0);
  // An end at column 0 of a line that starts with a word grows over that word, baz, to column 3.
  QTest::newRow("end at column 0 grows over the first word")
      << QStringList{"foo bar", "baz qux"} << TPlace(5, 0) << TPlace(0, 1) << "bar\r\nbaz" << TPlace(4, 0) << TPlace(3, 1);
  QTest::newRow("end at column 0 of an empty line stays")
      << QStringList{"foo", ""} << TPlace(1, 0) << TPlace(0, 1) << "foo\r\n" << TPlace(0, 0) << TPlace(0, 1);
  QTest::newRow("end at column 0 before a delimiter stays")
      << QStringList{"foo", "(x"} << TPlace(1, 0) << TPlace(0, 1) << "foo\r\n" << TPlace(0, 0) << TPlace(0, 1);
}

// Only the selection may change: the returned text and the new anchor and caret are checked, while
// the lines stay the same and unmodified.
void TTestTransform::SelectText() {
  QFETCH(QStringList, Lines);
  QFETCH(TPlace, AnchorBefore);
  QFETCH(TPlace, CaretBefore);
  QFETCH(QString, Expected);
  QFETCH(TPlace, AnchorAfter);
  QFETCH(TPlace, CaretAfter);
  TCodeMemo *Memo = Prepare(Lines, AnchorBefore, CaretBefore);
  QCOMPARE(FEditor->SelectText(), Expected);
  QCOMPARE(Anchor(Memo), AnchorAfter);
  QCOMPARE(Caret(Memo), CaretAfter);
  QCOMPARE(Memo->Lines(), Lines);
  QVERIFY(!Memo->Modified());
}

void TTestTransform::Indent_data() {
  QTest::addColumn<bool>("Increase");
  QTest::addColumn<QStringList>("Lines");
  QTest::addColumn<TPlace>("AnchorBefore");
  QTest::addColumn<TPlace>("CaretBefore");
  QTest::addColumn<QStringList>("Expected");
  QTest::addColumn<TPlace>("AnchorAfter");
  QTest::addColumn<TPlace>("CaretAfter");
  // Lines 3 to 5 from line 3 column 2 to line 5 column 0: the last line counts too.
  QTest::newRow("increase a block") << true << QStringList{"a", "b", "c", "d1", "", "f2", "g"} << TPlace(2, 3)
                                    << TPlace(0, 5) << QStringList{"a", "b", "c", "    d1", "    ", "    f2", "g"}
                                    << TPlace(6, 3) << TPlace(4, 5);
  // Increase inserts four blanks at the line start and moves the caret by four, from 1 to 5.
  QTest::newRow("increase at the caret") << true << QStringList{"ab"} << TPlace(1, 0) << TPlace(1, 0)
                                         << QStringList{"    ab"} << TPlace(5, 0) << TPlace(5, 0);
  // Two leading blanks are fewer than one step, so Decrease removes both and the caret moves from
  // 3 to 1.
  QTest::newRow("decrease two spaces") << false << QStringList{"  ab"} << TPlace(3, 0) << TPlace(3, 0)
                                       << QStringList{"ab"} << TPlace(1, 0) << TPlace(1, 0);
  // A line without leading blanks is left alone by Decrease.
  QTest::newRow("decrease a letter") << false << QStringList{"ab"} << TPlace(1, 0) << TPlace(1, 0)
                                     << QStringList{"ab"} << TPlace(1, 0) << TPlace(1, 0);
  // Six leading blanks lose one step of four, leaving two. The caret moves from 7 to 3.
  QTest::newRow("decrease a tab of six spaces") << false << QStringList{"      x"} << TPlace(7, 0) << TPlace(7, 0)
                                                << QStringList{"  x"} << TPlace(3, 0) << TPlace(3, 0);
  QTest::newRow("decrease keeps columns from going below 0")
      << false << QStringList{"   a", "    b"} << TPlace(1, 0) << TPlace(5, 1) << QStringList{"a", "b"}
      << TPlace(0, 0) << TPlace(1, 1);
}

void TTestTransform::Indent() {
  QFETCH(bool, Increase);
  QFETCH(QStringList, Lines);
  QFETCH(TPlace, AnchorBefore);
  QFETCH(TPlace, CaretBefore);
  QFETCH(QStringList, Expected);
  QFETCH(TPlace, AnchorAfter);
  QFETCH(TPlace, CaretAfter);
  TCodeMemo *Memo = Prepare(Lines, AnchorBefore, CaretBefore);
  if (Increase)
    FEditor->IndentIncrease();
  else
    FEditor->IndentDecrease();
  QCOMPARE(Memo->Lines(), Expected);
  QCOMPARE(Anchor(Memo), AnchorAfter);
  QCOMPARE(Caret(Memo), CaretAfter);
  // Walks from the upper selection line to the lower one inclusive, whichever way the selection
  // runs, because every line in between must carry a change mark.
  for (int Line = std::min(AnchorBefore.y(), CaretBefore.y()); Line <= std::max(AnchorBefore.y(), CaretBefore.y());
       ++Line)
    QVERIFY(Memo->LineModified(Line));
  VerifyModifiedReport();
  // One undo takes back the whole block.
  Memo->Undo();
  QCOMPARE(Memo->Lines(), Lines);
}

void TTestTransform::Convert_data() {
  QTest::addColumn<int>("Conversion");
  QTest::addColumn<QStringList>("Lines");
  QTest::addColumn<TPlace>("AnchorBefore");
  QTest::addColumn<TPlace>("CaretBefore");
  QTest::addColumn<QStringList>("Expected");
  QTest::addColumn<TPlace>("CaretAfter");
  // The closing parenthesis, a delimiter at the selection's end, is dropped from the selection.
  const QStringList Mixed = {"HELLO world.foo(bar)"};
  // Anchor and caret both end at 19, the end of the trimmed selection, so nothing stays selected
  // after the conversion.
  QTest::newRow("upper") << int(cvUpper) << Mixed << TPlace(0, 0) << TPlace(20, 0)
                         << QStringList{"HELLO WORLD.FOO(BAR)"} << TPlace(19, 0);
  QTest::newRow("lower") << int(cvLower) << Mixed << TPlace(0, 0) << TPlace(20, 0)
                         << QStringList{"hello world.foo(bar)"} << TPlace(19, 0);
  // Only the first letter after a blank or at the selection start is raised: world becomes World,
  // while foo after the dot and bar after the parenthesis stay lowercase.
  QTest::newRow("capitalize") << int(cvCapitalize) << Mixed << TPlace(0, 0) << TPlace(20, 0)
                              << QStringList{"Hello World.foo(bar)"} << TPlace(19, 0);
  QTest::newRow("upper of the word at the caret") << int(cvUpper) << QStringList{"foo bar baz"} << TPlace(5, 0)
                                                  << TPlace(5, 0) << QStringList{"foo BAR baz"} << TPlace(7, 0);
  // The caret after foo selects the following blank, as SelectText does, so uppercasing leaves the
  // text as it was and the caret ends at 4.
  QTest::newRow("upper with the caret after a word") << int(cvUpper) << QStringList{"foo bar"} << TPlace(3, 0)
                                                     << TPlace(3, 0) << QStringList{"foo bar"} << TPlace(4, 0);
  QTest::newRow("upper outside ASCII") << int(cvUpper) << QStringList{"déjà vu"} << TPlace(0, 0) << TPlace(7, 0)
                                       << QStringList{"DÉJÀ VU"} << TPlace(7, 0);
  // A caret inside ÉTÉ selects the whole word, and the caret ends at its end, column 3.
  QTest::newRow("lower outside ASCII") << int(cvLower) << QStringList{"ÉTÉ"} << TPlace(1, 0) << TPlace(1, 0)
                                       << QStringList{"été"} << TPlace(3, 0);
  QTest::newRow("capitalize over lines") << int(cvCapitalize) << QStringList{"ONE two", "éTÉ x"} << TPlace(0, 0)
                                         << TPlace(5, 1) << QStringList{"One Two", "Été X"} << TPlace(5, 1);
  QTest::newRow("capitalize keeps a final line break") << int(cvCapitalize) << QStringList{"ab", "", "cd"}
                                                       << TPlace(0, 0) << TPlace(0, 1)
                                                       << QStringList{"Ab", "", "cd"} << TPlace(0, 1);
}

void TTestTransform::Convert() {
  QFETCH(int, Conversion);
  QFETCH(QStringList, Lines);
  QFETCH(TPlace, AnchorBefore);
  QFETCH(TPlace, CaretBefore);
  QFETCH(QStringList, Expected);
  QFETCH(TPlace, CaretAfter);
  TCodeMemo *Memo = Prepare(Lines, AnchorBefore, CaretBefore);
  switch (TConversion(Conversion)) {
    case cvUpper: FEditor->ConvertToUppercase(); break;
    case cvLower: FEditor->ConvertToLowercase(); break;
    case cvCapitalize: FEditor->ConvertToCapitalize(); break;
  }
  QCOMPARE(Memo->Lines(), Expected);
  QCOMPARE(Caret(Memo), CaretAfter);
  QCOMPARE(Anchor(Memo), CaretAfter);
  for (int Line = std::min(AnchorBefore.y(), CaretBefore.y()); Line <= std::max(AnchorBefore.y(), CaretBefore.y());
       ++Line)
    QVERIFY(Memo->LineModified(Line));
  VerifyModifiedReport();
}

void TTestTransform::CommentLines_data() {
  QTest::addColumn<int>("Operation");
  QTest::addColumn<QStringList>("Lines");
  QTest::addColumn<TPlace>("AnchorBefore");
  QTest::addColumn<TPlace>("CaretBefore");
  QTest::addColumn<QStringList>("Expected");
  QTest::addColumn<TPlace>("AnchorAfter");
  QTest::addColumn<TPlace>("CaretAfter");
  // Comment adds // only to lines that do not already start with it, so //b is left alone. Anchor
  // and caret then both sit just after the marker on the last line, column 2.
  QTest::newRow("comment skips a commented line")
      << int(coComment) << QStringList{"a", "//b", "c"} << TPlace(0, 0) << TPlace(1, 2)
      << QStringList{"//a", "//b", "//c"} << TPlace(2, 2) << TPlace(2, 2);
  QTest::newRow("comment an empty line") << int(coComment) << QStringList{""} << TPlace(0, 0) << TPlace(0, 0)
                                         << QStringList{"//"} << TPlace(2, 0) << TPlace(2, 0);
  // Only the very start of the line is checked: blanks followed by // count as uncommented, so
  // another // goes in at column 0 and the caret lands after it.
  QTest::newRow("comment a line with a marker after blanks")
      << int(coComment) << QStringList{"  //x"} << TPlace(3, 0) << TPlace(3, 0) << QStringList{"//  //x"}
      << TPlace(2, 0) << TPlace(2, 0);
  // Uncomment removes one leading // from each line, so ////b keeps one. Anchor and caret keep
  // their columns even on the shortened lines.
  QTest::newRow("uncomment removes one marker from each")
      << int(coUncomment) << QStringList{"//a", "////b", "//cde"} << TPlace(1, 0) << TPlace(3, 2)
      << QStringList{"a", "//b", "cde"} << TPlace(1, 0) << TPlace(3, 2);
  // A backward selection over all three lines keeps its direction after Uncomment.
  QTest::newRow("uncomment leaves uncommented lines")
      << int(coUncomment) << QStringList{"//a", "b", "//c"} << TPlace(0, 2) << TPlace(0, 0)
      << QStringList{"a", "b", "c"} << TPlace(0, 2) << TPlace(0, 0);
  // A marker after blanks is not at the line start, so Uncomment leaves the line as it is.
  QTest::newRow("uncomment leaves a marker after blanks")
      << int(coUncomment) << QStringList{"  //x"} << TPlace(4, 0) << TPlace(4, 0) << QStringList{"  //x"}
      << TPlace(4, 0) << TPlace(4, 0);
}

void TTestTransform::CommentLines() {
  QFETCH(int, Operation);
  QFETCH(QStringList, Lines);
  QFETCH(TPlace, AnchorBefore);
  QFETCH(TPlace, CaretBefore);
  QFETCH(QStringList, Expected);
  QFETCH(TPlace, AnchorAfter);
  QFETCH(TPlace, CaretAfter);
  TCodeMemo *Memo = Prepare(Lines, AnchorBefore, CaretBefore);
  if (Operation == coComment)
    FEditor->Comment();
  else
    FEditor->Uncomment();
  QCOMPARE(Memo->Lines(), Expected);
  QCOMPARE(Anchor(Memo), AnchorAfter);
  QCOMPARE(Caret(Memo), CaretAfter);
  // Each line's change mark must match whether its text changed, so lines the command skipped stay
  // unmarked.
  for (int Line = 0; Line < Lines.size(); ++Line) QCOMPARE(Memo->LineModified(Line), Lines[Line] != Expected[Line]);
  VerifyModifiedReport();
  // One undo takes back the whole command.
  Memo->Undo();
  QCOMPARE(Memo->Lines(), Lines);
}

void TTestTransform::InsertBlock_data() {
  QTest::addColumn<QStringList>("Lines");
  QTest::addColumn<TPlace>("AnchorBefore");
  QTest::addColumn<TPlace>("CaretBefore");
  QTest::addColumn<QString>("Text");
  QTest::addColumn<QStringList>("Expected");
  QTest::addColumn<TPlace>("CaretAfter");
  // A CRLF-separated snippet that ends in a line break, so whatever followed the insertion point
  // starts a new line.
  const QString Repeat = "repeat\r\n\r\nuntil(expression)\r\n";
  QTest::newRow("at the caret") << QStringList{"x", "y"} << TPlace(0, 1) << TPlace(0, 1) << Repeat
                                << QStringList{"x", "repeat", "", "until(expression)", "y"} << TPlace(0, 4);
  // The snippet replaces foo, columns 2 to 5, and the rest of the line, " b", follows the
  // snippet's final break.
  QTest::newRow("in place of a selection") << QStringList{"a foo b"} << TPlace(2, 0) << TPlace(5, 0) << Repeat
                                           << QStringList{"a repeat", "", "until(expression)", " b"} << TPlace(0, 3);
  // The snippet's lines go in as given: the first joins the line's four blanks, the second keeps
  // its own two, and the caret ends at (3,1).
  QTest::newRow("indented text stays as it is") << QStringList{"    "} << TPlace(4, 0) << TPlace(4, 0)
                                                << "a\r\n  b" << QStringList{"    a", "  b"} << TPlace(3, 1);
}

void TTestTransform::InsertBlock() {
  QFETCH(QStringList, Lines);
  QFETCH(TPlace, AnchorBefore);
  QFETCH(TPlace, CaretBefore);
  QFETCH(QString, Text);
  QFETCH(QStringList, Expected);
  QFETCH(TPlace, CaretAfter);
  TCodeMemo *Memo = Prepare(Lines, AnchorBefore, CaretBefore);
  FEditor->InsertBlock(Text);
  QCOMPARE(Memo->Lines(), Expected);
  QCOMPARE(Caret(Memo), CaretAfter);
  QCOMPARE(Anchor(Memo), CaretAfter);
  QVERIFY(Memo->Modified());
}

void TTestTransform::Reindent_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<TPlace>("anchorBefore");
  QTest::addColumn<TPlace>("caretBefore");
  QTest::addColumn<QStringList>("expected");
  QTest::addColumn<TPlace>("anchorAfter");
  QTest::addColumn<TPlace>("caretAfter");
  QTest::addColumn<QList<int>>("marked");

  // Each block body is indented one step of four per enclosing block: if inside program gets 4,
  // and b(); inside if gets 8.
  const QStringList Script = {"program Main()", "if (a)", "b();", "  endif", "endprogram"};
  // Both ends stay on their characters: "f" of "if" and "n" of "endif".
  QTest::newRow("selected lines") << Script << TPlace(1, 1) << TPlace(3, 3)
                                  << QStringList({"program Main()", "    if (a)", "        b();", "    endif",
                                                  "endprogram"})
                                  << TPlace(5, 1) << TPlace(5, 3) << QList<int>({1, 2, 3});
  QTest::newRow("selection below a block") << Script << TPlace(0, 2) << TPlace(0, 3)
                                           << QStringList({"program Main()", "if (a)", "        b();", "    endif",
                                                           "endprogram"})
                                           << TPlace(0, 2) << TPlace(0, 3) << QList<int>({2, 3});
  // With nothing selected, every line is reindented. The caret at 8 on a line with six blanks
  // stays on its character and moves to 6 once two blanks are gone.
  QTest::newRow("nothing selected: the whole document")
      << QStringList({"if (a)", "      b();", "c();", "endif"}) << TPlace(8, 1) << TPlace(8, 1)
      << QStringList({"if (a)", "    b();", "    c();", "endif"}) << TPlace(6, 1) << TPlace(6, 1)
      << QList<int>({1, 2});
}

void TTestTransform::Reindent() {
  QFETCH(QStringList, lines);
  QFETCH(TPlace, anchorBefore);
  QFETCH(TPlace, caretBefore);
  QFETCH(QStringList, expected);
  QFETCH(TPlace, anchorAfter);
  QFETCH(TPlace, caretAfter);
  QFETCH(QList<int>, marked);
  TCodeMemo *Memo = Prepare(lines, anchorBefore, caretBefore);
  const TDocumentState Before = StateOf(Memo);
  FEditor->Reindent();
  const TDocumentState After = StateOf(Memo);
  QCOMPARE(After.Lines, expected);
  QCOMPARE(After.Marked, marked);
  QCOMPARE(Anchor(Memo), anchorAfter);
  QCOMPARE(Caret(Memo), caretAfter);
  VerifyModifiedReport();

  // One step for Undo and Redo, however many lines changed.
  FEditor->Undo();
  QCOMPARE(StateOf(Memo), Before);
  // After one Undo nothing is left to undo, so the whole reindent was a single step.
  QVERIFY(!Memo->CanUndo());
  FEditor->Redo();
  QCOMPARE(StateOf(Memo), After);
}

// Text that is already indented correctly gives no change, no modified flag, no undo step and no
// info report.
void TTestTransform::ReindentOfIndentedTextChangesNothing() {
  const QStringList Lines = {"program Main()", "    if (a)", "        b();", "    endif", "endprogram"};
  TCodeMemo *Memo = Prepare(Lines, TPlace(0, 0), TPlace(0, 0));
  FEditor->Reindent();
  QCOMPARE(Memo->Lines(), Lines);
  QVERIFY(!Memo->Modified());
  QVERIFY(!Memo->CanUndo());
  QCOMPARE(FReports, 0);
}

void TTestTransform::UndoAndRedoRestoreTextMarksAndBookmarks_data() {
  QTest::addColumn<QString>("operation");
  for (const char *Name : {"IndentIncrease", "IndentDecrease", "Reindent", "Uppercase", "Lowercase", "Capitalize",
                           "Comment", "Uncomment"})
    QTest::newRow(Name) << QString::fromLatin1(Name);
}

void TTestTransform::UndoAndRedoRestoreTextMarksAndBookmarks() {
  QFETCH(QString, operation);
  // Commented lines, a blank line and an indented line, so each of the eight operations has
  // something to change.
  TCodeMemo *Memo = Prepare({"program Main()", "//var a := 1;", "", "  Print(a);", "//done", "endprogram"}, {0, 0},
                            {0, 0});
  // Bookmarks inside the block and on its edges, a mark left by an earlier edit inside it.
  for (const int Line : {1, 3, 4, 5}) QVERIFY(Memo->AddMarker(Line) >= 0);
  Memo->InsertTextAtXY(QStringLiteral(" "), 14, 0);
  Memo->SetSelStart(2, 1);
  Memo->SetSelEnd(3, 4);
  const TDocumentState Before = StateOf(Memo);
  QCOMPARE(Before.Marked, QList<int>({0}));

  // The keys match the names in the data rows one to one.
  const QHash<QString, std::function<void()>> Operations = {
      {"IndentIncrease", [this] { FEditor->IndentIncrease(); }},
      {"IndentDecrease", [this] { FEditor->IndentDecrease(); }},
      {"Reindent", [this] { FEditor->Reindent(); }},
      {"Uppercase", [this] { FEditor->ConvertToUppercase(); }},
      {"Lowercase", [this] { FEditor->ConvertToLowercase(); }},
      {"Capitalize", [this] { FEditor->ConvertToCapitalize(); }},
      {"Comment", [this] { FEditor->Comment(); }},
      {"Uncomment", [this] { FEditor->Uncomment(); }}};
  Operations.value(operation)();
  const TDocumentState After = StateOf(Memo);
  // The operation must change the text, or the undo and redo checks below would prove nothing.
  QVERIFY(After.Lines != Before.Lines);
  // The bookmarks stayed on their lines through the operation.
  QCOMPARE(After.Bookmarks, Before.Bookmarks);

  FEditor->Undo();
  QCOMPARE(StateOf(Memo), Before);
  FEditor->Redo();
  QCOMPARE(StateOf(Memo), After);
  FEditor->Undo();
  QCOMPARE(StateOf(Memo), Before);
  QVERIFY(!Memo->CanUndo() || Memo->CanRedo());
}

// The keys that made a rectangular selection in other editors select nothing here, so a command
// after them changes only what a user sees selected.
void TTestTransform::RectangleKeysSelectNothing_data() {
  QTest::addColumn<QString>("operation");
  QTest::addColumn<QStringList>("expected");
  // Delete with nothing selected leaves all three lines as they were.
  QTest::newRow("Delete") << "Delete" << QStringList({"abcd efgh", "ijkl mnop", "qrst uvwx"});
  // Uppercase with nothing selected changes only the word at the caret, mnop.
  QTest::newRow("Uppercase") << "Uppercase" << QStringList({"abcd efgh", "ijkl MNOP", "qrst uvwx"});
}

// Starting from (6,1), Alt+Shift with Down, Right and Up must select nothing, so each command
// afterwards acts only on the caret's position.
void TTestTransform::RectangleKeysSelectNothing() {
  QFETCH(QString, operation);
  QFETCH(QStringList, expected);
  TCodeMemo *Memo = Prepare({"abcd efgh", "ijkl mnop", "qrst uvwx"}, {6, 1}, {6, 1});
  // The editor is shown and the test waits until it is exposed, so the key events reach the memo.
  FEditor->show();
  QVERIFY(QTest::qWaitForWindowExposed(FEditor.get()));
  Memo->setFocus();
  for (const Qt::Key Key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up})
    QTest::keyClick(Memo, Key, Qt::AltModifier | Qt::ShiftModifier);
  QVERIFY(!Memo->hasSelectedText());
  if (operation == "Delete")
    FEditor->DeleteText();
  else
    FEditor->ConvertToUppercase();
  QCOMPARE(Memo->Lines(), expected);
}

// QTEST_MAIN supplies main: it creates the application object and runs every private slot of
// TTestTransform.
QTEST_MAIN(TTestTransform)
#include "test_transform.moc"
