/*
 * Qt Test cases for moving around an editor: the go-to-line and bookmark dialogs, bookmarks kept
 * as memo markers, jumps out of folded blocks, and the outline list. Dialog tests arm a
 * TModalScript step through Answered, then call the blocking Execute; the step inspects the shown
 * form and closes it with a click. Editor tests build a TFrmEditor on numbered lines, where
 * GotoLine takes lines counted from 1 while CurY, MarkerLine and SetCursor's second argument count
 * rows from 0. The temporary directory becomes the app directory in initTestCase and is cleared
 * again in cleanupTestCase, bracketing every test.
 */
#include "common/uCommon.h"
#include "controls/uCodeMemo.h"
#include "controls/uOutlineBox.h"
#include "editor/uBookmark.h"
#include "editor/uEditor.h"
#include "editor/uGotoLine.h"
#include "settings/uSettings.h"
#include "tests/uTestHelpers.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <utility>

namespace {

// A document of ACount lines "line 1", "line 2", …
QStringList NumberedLines(int ACount) {
  QStringList Lines;
  for (int Index = 1; Index <= ACount; ++Index) Lines.append(QStringLiteral("line %1").arg(Index));
  return Lines;
}

// Any difference in either coordinate counts as a selection, so one spanning rows at the same
// column is still seen; equal ends mean none.
bool HasSelection(const TCodeMemo *AMemo) {
  return AMemo->SelStartX() != AMemo->SelEndX() || AMemo->SelStartY() != AMemo->SelEndY();
}

} // namespace

class TTestNavigation : public QObject {
  Q_OBJECT

private:
  // Serves as the app directory for the whole run; QTemporaryDir removes it when the test object
  // is destroyed.
  QTemporaryDir FDir;

  // The editor has no parent and is never shown, so these tests exercise only logic that needs no
  // visible view; unique_ptr frees it when each test returns.
  std::unique_ptr<TFrmEditor> NewEditor(int ALineCount) {
    auto Editor = std::make_unique<TFrmEditor>(nullptr);
    Editor->Memo->LoadLines(NumberedLines(ALineCount));
    return Editor;
  }

  // Runs AExecute while AStep answers the dialog it shows; false when the step never ran.
  static bool Answered(const TModalScript::TStep &AStep, const std::function<void()> &AExecute) {
    // The step is queued before AExecute so it can act on the dialog while AExecute is still
    // blocked inside it.
    TModalScript Script;
    Script.Then(AStep);
    AExecute();
    return Script.Done();
  }

private slots:
  void initTestCase() {
    // The path must be valid before it is handed to SetAppDir and used for the word lists below.
    QVERIFY(FDir.isValid());
    SetAppDir(FDir.path());
    QVERIFY(CreateEmptyWordLists(FDir.path()));
  }
  // Runs after the last test and before FDir deletes the folder, so no app directory is left
  // pointing at it.
  void cleanupTestCase() { SetAppDir(QString()); }

  // Each row gives the caret line, the line count, the keys typed, the button pressed, then the
  // value and maximum the spin box shows on opening, the return value and the final variable.
  void GotoLineDialog_data() {
    QTest::addColumn<int>("Start");
    QTest::addColumn<int>("MaxLines");
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<bool>("PressOk");
    QTest::addColumn<int>("ShownValue");
    QTest::addColumn<int>("ShownMaximum");
    QTest::addColumn<bool>("Result");
    QTest::addColumn<int>("LineNumber");

    QTest::newRow("opens at the caret line") << 7 << 120 << "" << true << 7 << 120 << true << 7;
    QTest::newRow("last line chosen") << 7 << 120 << "120" << true << 7 << 120 << true << 120;
    // Typing "500" stops at "50" because the last digit would pass 120, so Ok returns 50.
    QTest::newRow("typing past the maximum is refused") << 7 << 120 << "500" << true << 7 << 120 << true << 50;
    // A start of 150 against 120 lines is shown, and returned, as 120.
    QTest::newRow("start above the maximum clamps") << 150 << 120 << "" << true << 120 << 120 << true << 120;
    QTest::newRow("cancel keeps the variable") << 7 << 120 << "33" << false << 7 << 120 << false << 7;
    // A line count of 0 still gives the spin box a maximum of 1.
    QTest::newRow("empty document offers line 1") << 1 << 0 << "" << true << 1 << 1 << true << 1;
    QTest::newRow("empty document refuses other lines") << 1 << 0 << "5" << true << 1 << 1 << true << 1;
  }
  void GotoLineDialog() {
    QFETCH(int, Start);
    QFETCH(int, MaxLines);
    QFETCH(QString, Typed);
    QFETCH(bool, PressOk);
    QFETCH(int, ShownValue);
    QFETCH(int, ShownMaximum);
    QFETCH(bool, Result);
    QFETCH(int, LineNumber);

    TFrmGotoLine Dialog(nullptr);
    int Value = Start;
    // -1 is never a valid line, so if the step never reads the form these comparisons fail.
    int SeenValue = -1;
    int SeenMaximum = -1;
    bool FocusOnOk = false;
    bool Returned = false;
    QVERIFY(Answered(
        [&](QWidget *AWindow) {
          auto *Form = qobject_cast<TFrmGotoLine *>(AWindow);
          if (!Form) return;
          SeenValue = Form->EdtLineNumber->value();
          SeenMaximum = Form->EdtLineNumber->maximum();
          // Focus is read on opening, before any typing, so it reflects the dialog's own initial
          // focus.
          FocusOnOk = Form->focusWidget() == Form->BtnOk;
          if (!Typed.isEmpty()) {
            // "500" types as far as "50": the spin box refuses the digit that passes the maximum.
            Form->EdtLineNumber->selectAll();
            QTest::keyClicks(Form->EdtLineNumber, Typed);
          }
          QTest::mouseClick(PressOk ? Form->BtnOk : Form->BtnCancel, Qt::LeftButton);
        },
        [&] { Returned = Dialog.Execute(Value, MaxLines); }));
    QCOMPARE(SeenValue, ShownValue);
    QCOMPARE(SeenMaximum, ShownMaximum);
    QVERIFY(FocusOnOk);
    QCOMPARE(Returned, Result);
    QCOMPARE(Value, LineNumber);
  }

  void EscapeDoesNotClose_data() {
    QTest::addColumn<bool>("GotoLine");
    QTest::newRow("go to line") << true;
    QTest::newRow("set bookmark") << false;
  }
  // Escape must leave either dialog open; the step then presses Ok, so a true return proves the
  // dialog really ended through Ok.
  void EscapeDoesNotClose() {
    QFETCH(bool, GotoLine);

    bool OpenAfterEscape = false;
    const auto EscapeThenOk = [&](QWidget *AWindow) {
      // With nothing focused, the key goes to the window itself.
      QWidget *Target = AWindow->focusWidget() ? AWindow->focusWidget() : AWindow;
      QTest::keyClick(Target, Qt::Key_Escape);
      OpenAfterEscape = AWindow->isVisible();
      // Looking the button up by object name lets one step serve both dialog types.
      if (auto *Ok = AWindow->findChild<QPushButton *>(QStringLiteral("BtnOk"))) QTest::mouseClick(Ok, Qt::LeftButton);
    };
    bool Returned = false;
    if (GotoLine) {
      TFrmGotoLine Dialog(nullptr);
      int Value = 3;
      QVERIFY(Answered(EscapeThenOk, [&] { Returned = Dialog.Execute(Value, 10); }));
    } else {
      TFrmBookmark Dialog(nullptr);
      QString Name;
      QVERIFY(Answered(EscapeThenOk, [&] { Returned = Dialog.Execute(Name, QString()); }));
    }
    QVERIFY(OpenAfterEscape);
    QVERIFY(Returned);
  }

  void GotoLine_data() {
    QTest::addColumn<int>("Line");
    QTest::newRow("first line") << 1;
    QTest::newRow("line 7") << 7;
    QTest::newRow("last line") << 120;
  }
  void GotoLine() {
    QFETCH(int, Line);

    auto Editor = NewEditor(120);
    // Start from a selection on another line: going to a line drops it.
    Editor->Memo->SetSelStart(2, 60);
    Editor->Memo->SetSelEnd(5, 61);
    Editor->GotoLine(Line);
    QCOMPARE(Editor->Memo->CurY(), Line - 1);
    QCOMPARE(Editor->Memo->CurX(), 0);
    QVERIFY(!HasSelection(Editor->Memo));
  }

  // Rows give the starting name, the text offered as the current line, the keys typed, whether the
  // link is clicked, the button, the return value and the final name.
  void BookmarkDialog_data() {
    QTest::addColumn<QString>("Start");
    QTest::addColumn<QString>("CurrentLine");
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<bool>("ClickLink");
    QTest::addColumn<bool>("PressOk");
    QTest::addColumn<bool>("Result");
    QTest::addColumn<QString>("Name");

    // Sixty characters, of which the edit accepts only the first 50.
    const QString Long = QStringLiteral("abcdefghij").repeated(6);
    QTest::newRow("typed name") << "" << "x" << "Setup" << false << true << true << "Setup";
    QTest::newRow("empty name accepted") << "" << "x" << "" << false << true << true << "";
    QTest::newRow("at most 50 characters") << "" << "" << Long << false << true << true << Long.left(50);
    QTest::newRow("cancel keeps the variable") << "keep" << "x" << "other" << false << false << false << "keep";
    QTest::newRow("link takes the trimmed line") << "" << "   word  " << "" << true << true << true << "word";
    // Tab, \x01, \x1f and \r are all stripped from the ends while the inner spaces stay.
    QTest::newRow("link trims control characters")
        << "" << QStringLiteral("\t\x01 call Foo( a ) \x1f\r") << "" << true << true << true << "call Foo( a )";
    // Clicking the link after typing "abc" replaces it with "Main".
    QTest::newRow("link replaces the typed name") << "" << " Main " << "abc" << true << true << true << "Main";
  }
  void BookmarkDialog() {
    QFETCH(QString, Start);
    QFETCH(QString, CurrentLine);
    QFETCH(QString, Typed);
    QFETCH(bool, ClickLink);
    QFETCH(bool, PressOk);
    QFETCH(bool, Result);
    QFETCH(QString, Name);

    TFrmBookmark Dialog(nullptr);
    QString Value = Start;
    bool FocusInName = false;
    bool Returned = false;
    QVERIFY(Answered(
        [&](QWidget *AWindow) {
          auto *Form = qobject_cast<TFrmBookmark *>(AWindow);
          if (!Form) return;
          FocusInName = Form->focusWidget() == Form->EdtName;
          QTest::keyClicks(Form->EdtName, Typed);
          if (ClickLink) QTest::mouseClick(Form->LnkGetCurrentLine, Qt::LeftButton);
          QTest::mouseClick(PressOk ? Form->BtnOk : Form->BtnCancel, Qt::LeftButton);
        },
        [&] { Returned = Dialog.Execute(Value, CurrentLine); }));
    QVERIFY(FocusInName);
    QCOMPARE(Returned, Result);
    QCOMPARE(Value, Name);
  }

  // A second save on row 9 renames the existing bookmark instead of adding one; bookmarks never
  // mark the document modified.
  void SavingOnTheSameLineRenames() {
    auto Editor = NewEditor(20);
    Editor->GotoLine(10);
    Editor->SaveBookmark(QStringLiteral("A"));
    // Another column of the same line still means the same line.
    Editor->Memo->SetCursor(4, 9);
    Editor->SaveBookmark(QStringLiteral("B"));
    QCOMPARE(Editor->Memo->MarkerCount(), 1);
    QCOMPARE(Editor->Memo->MarkerDisplayName(0), QStringLiteral("B"));
    QCOMPARE(Editor->Memo->MarkerLine(0), 9);
    QVERIFY(!Editor->Memo->Modified());
  }

  // Markers are indexed by creation order, not by line: saving at 30, 5 and 12 gives rows 29, 4
  // and 11 at indices 0, 1 and 2.
  void BookmarksKeepCreationOrder() {
    auto Editor = NewEditor(40);
    const QList<int> Lines = {30, 5, 12};
    for (int Line : Lines) {
      Editor->GotoLine(Line);
      Editor->SaveBookmark(QStringLiteral("at %1").arg(Line));
    }
    QCOMPARE(Editor->Memo->MarkerCount(), Lines.size());
    for (int Index = 0; Index < Lines.size(); ++Index) {
      QCOMPARE(Editor->Memo->MarkerDisplayName(Index), QStringLiteral("at %1").arg(Lines[Index]));
      QCOMPARE(Editor->Memo->MarkerLine(Index), Lines[Index] - 1);
    }
  }

  // The names and lines of an editor's bookmarks, in their order.
  static QStringList Bookmarks(const TFrmEditor &AEditor) {
    QStringList Result;
    for (int Marker = 0; Marker < AEditor.Memo->MarkerCount(); ++Marker)
      Result.append(AEditor.Memo->MarkerDisplayName(Marker) + u'@' + QString::number(AEditor.Memo->MarkerLine(Marker)));
    return Result;
  }

  void EmptyNameRemovesTheLinesBookmark() {
    auto Editor = NewEditor(20);
    const std::pair<int, const char *> Marks[] = {{3, "A"}, {8, "B"}, {12, "C"}};
    for (const auto &[Line, Name] : Marks) {
      Editor->GotoLine(Line);
      Editor->SaveBookmark(QString::fromLatin1(Name));
    }
    // Column 5 of row 7, the row holding B, so the empty name removes B and leaves A and C.
    Editor->Memo->SetCursor(5, 7);
    Editor->SaveBookmark(QString());
    QCOMPARE(Bookmarks(*Editor), QStringList({"A@2", "C@11"}));
    // A line without a bookmark gets an unnamed one, named by its place in the list.
    Editor->GotoLine(1);
    Editor->SaveBookmark(QString());
    // The unnamed bookmark becomes the third entry, hence "Bookmark 3", on row 0.
    QCOMPARE(Bookmarks(*Editor), QStringList({"A@2", "C@11", "Bookmark 3@0"}));
    QVERIFY(!Editor->Memo->Modified());
    // The line lost its marker too: a new bookmark may be set there.
    Editor->GotoLine(8);
    Editor->SaveBookmark(QStringLiteral("again"));
    QCOMPARE(Bookmarks(*Editor), QStringList({"A@2", "C@11", "Bookmark 3@0", "again@7"}));
  }

  // After ClearBookmarks no marker remains, MarkerAtLine reports -1 for row 3 that had one, and a
  // new bookmark there is the only entry.
  void ClearBookmarksRemovesEveryOne() {
    auto Editor = NewEditor(20);
    for (const int Line : {4, 9}) {
      Editor->GotoLine(Line);
      Editor->SaveBookmark(QStringLiteral("x"));
    }
    Editor->ClearBookmarks();
    QCOMPARE(Editor->Memo->MarkerCount(), 0);
    QCOMPARE(Editor->Memo->MarkerAtLine(3), -1);
    QVERIFY(!Editor->Memo->Modified());
    Editor->GotoLine(4);
    Editor->SaveBookmark(QStringLiteral("new"));
    QCOMPARE(Bookmarks(*Editor), QStringList({"new@3"}));
  }

  // Undoing an edit made while a bookmark existed does not bring back the removed bookmark.
  void RemovedBookmarkStaysRemovedThroughUndo() {
    auto Editor = NewEditor(10);
    Editor->GotoLine(3);
    Editor->SaveBookmark(QStringLiteral("gone"));
    Editor->GotoLine(5);
    Editor->SaveBookmark(QStringLiteral("kept"));
    // Selects from the start of row 1 to the start of row 6, taking in both bookmarked rows before
    // the indent.
    Editor->Memo->SetSelStart(0, 1);
    Editor->Memo->SetSelEnd(0, 6);
    Editor->IndentIncrease();
    Editor->GotoLine(3);
    Editor->SaveBookmark(QString());
    Editor->Undo();
    QCOMPARE(Editor->Memo->Line(2), QStringLiteral("line 3"));
    QCOMPARE(Bookmarks(*Editor), QStringList({"kept@4"}));
    Editor->Redo();
    QCOMPARE(Bookmarks(*Editor), QStringList({"kept@4"}));
  }

  // Inserting three lines before line InsertAt moves only bookmarks at or below it: with InsertAt
  // 15 the first stays on 10 and the second moves from 20 to 23.
  void BookmarksFollowTheirLines_data() {
    QTest::addColumn<int>("InsertAt");
    QTest::addColumn<int>("FirstLine");
    QTest::addColumn<int>("SecondLine");
    // Bookmarks start on lines 10 and 20 (from 1); three lines are inserted before line InsertAt.
    QTest::newRow("above both") << 1 << 13 << 23;
    QTest::newRow("between them") << 15 << 10 << 23;
    QTest::newRow("below both") << 25 << 10 << 20;
  }
  void BookmarksFollowTheirLines() {
    QFETCH(int, InsertAt);
    QFETCH(int, FirstLine);
    QFETCH(int, SecondLine);

    auto Editor = NewEditor(30);
    Editor->GotoLine(10);
    Editor->SaveBookmark(QStringLiteral("first"));
    Editor->GotoLine(20);
    Editor->SaveBookmark(QStringLiteral("second"));
    // Three complete CRLF-terminated lines go in at column 0 of row InsertAt-1, so every following
    // row shifts by exactly 3.
    Editor->Memo->InsertTextAtXY(QStringLiteral("a\r\nb\r\nc\r\n"), 0, InsertAt - 1);

    const QList<int> Expected = {FirstLine, SecondLine};
    for (int Index = 0; Index < Expected.size(); ++Index) {
      // A fresh selection from row 0 to column 3 of row 1 before each load proves LoadBookmark
      // drops it.
      Editor->Memo->SetSelStart(0, 0);
      Editor->Memo->SetSelEnd(3, 1);
      Editor->LoadBookmark(Index);
      QCOMPARE(Editor->Memo->CurY(), Expected[Index] - 1);
      QCOMPARE(Editor->Memo->CurX(), 0);
      QVERIFY(!HasSelection(Editor->Memo));
      // The text check shows the bookmark followed its content, not its old row number.
      QCOMPARE(Editor->Memo->Line(Editor->Memo->CurY()), QStringLiteral("line %1").arg(Index == 0 ? 10 : 20));
    }
  }

  // A jump by the program lands where the user can see it: on a line that no fold hides, with the
  // column Up and Down keep to taken from the new place.
  void JumpsLandOnAVisibleLineAndColumn_data() {
    QTest::addColumn<bool>("ByBookmark");
    QTest::newRow("go to line") << false;
    QTest::newRow("go to bookmark") << true;
  }
  void JumpsLandOnAVisibleLineAndColumn() {
    QFETCH(bool, ByBookmark);
    // The editor is shown and exposed so key clicks reach a laid-out, visible view.
    TFrmEditor Editor(nullptr);
    Editor.resize(500, 300);
    Editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Editor));
    TCodeMemo *Memo = Editor.Memo;
    Memo->LoadLines({"program Main()", "  var a := 1;", "  var b := 2;", "endprogram", "var after_the_block := 3;"});
    // Styling the whole document (0 to -1) lets the lexer set fold levels; without them
    // SCI_FOLDLINE would have no block to contract.
    Memo->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0ul, -1l);
    // Column 0 of row 2, inside the program block that gets folded.
    Memo->SetCursor(0, 2);
    if (ByBookmark) Editor.SaveBookmark(QStringLiteral("inside"));
    // Contracting the fold at row 0 hides rows 1 to 3, including row 2.
    Memo->SendScintilla(QsciScintillaBase::SCI_FOLDLINE, 0ul, long(QsciScintillaBase::SC_FOLDACTION_CONTRACT));
    QVERIFY(!Memo->SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, 2ul));
    // The user's last column is far to the right, on the line after the block.
    Memo->setFocus();
    QTest::keyClick(Memo, Qt::Key_End);
    QTest::keyClick(Memo, Qt::Key_Down);
    QCOMPARE(Memo->CurY(), 4);

    // Both jumps target row 2: GotoLine counts from 1, and the bookmark was saved on row 2.
    if (ByBookmark)
      Editor.LoadBookmark(0);
    else
      Editor.GotoLine(3);
    QVERIFY(Memo->SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, 2ul));
    // Typing lands at column 0 of row 2, proving both the position and that the memo kept focus.
    QTest::keyClick(Memo, Qt::Key_X);
    QCOMPARE(Memo->Line(2), QStringLiteral("x  var b := 2;"));
    QTest::keyClick(Memo, Qt::Key_Down);
    // Down keeps column 1, taken from the new place after typing, not the far-right column
    // remembered before the jump.
    QCOMPARE(QPoint(Memo->CurX(), Memo->CurY()), QPoint(1, 3));
    QTest::keyClick(Memo, Qt::Key_Down, Qt::ShiftModifier);
    // Shift+Down from column 1 of row 3 selects to column 1 of row 4, across the CRLF line end.
    QCOMPARE(Memo->Selection(), QStringLiteral("ndprogram\r\nv"));
  }

  // The outline lists the declarations in file order, follows the caret, jumps (unfolding) when
  // an entry is chosen, follows typing, and is gone for a config file.
  void Outline() {
    TFrmEditor Editor(nullptr);
    Editor.resize(600, 300);
    Editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Editor));
    TCodeMemo *Memo = Editor.Memo;
    Memo->LoadLines({"use uo;", "include \"util\";", "program Main(who)", "  const MAX := 3;", "endprogram",
                     "function Hit(who,", "             amount)", "  var x;", "endfunction"});
    // Styling gives the outline and the fold levels something to work from.
    Memo->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0ul, -1l);
    // Reads the outline combo's texts in item order.
    const auto Entries = [&Editor] {
      QStringList Texts;
      for (int Index = 0; Index < Editor.Outline->count(); ++Index) Texts << Editor.Outline->itemText(Index);
      return Texts;
    };
    // Trailing semicolons are dropped, the two-line function header is joined into one line, the
    // end keywords are not listed, and neither is the var inside the function.
    const QStringList Expected{"use uo", "include \"util\"", "program Main(who)", "const MAX := 3",
                               "function Hit(who, amount)"};
    // QTRY_COMPARE polls until the list matches or times out, since the outline may fill after
    // loading.
    QTRY_COMPARE(Entries(), Expected);
    QVERIFY(Editor.Outline->isVisible());
    // Row 7 sits inside the function, so the fifth entry, index 4, is current; row 0 selects the
    // first.
    Memo->SetCursor(0, 7);
    QCOMPARE(Editor.Outline->currentIndex(), 4);
    Memo->SetCursor(0, 0);
    QCOMPARE(Editor.Outline->currentIndex(), 0);

    // Folding at the program line hides row 3, where MAX is declared.
    Memo->SendScintilla(QsciScintillaBase::SCI_FOLDLINE, 2ul, long(QsciScintillaBase::SC_FOLDACTION_CONTRACT));
    QVERIFY(!Memo->SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, 3ul));
    // Emitting activated stands in for the user choosing entry 3, the MAX declaration on row 3.
    emit Editor.Outline->activated(3);
    QCOMPARE(Memo->CurY(), 3);
    QVERIFY(Memo->SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, 3ul));
    QTRY_VERIFY(Memo->hasFocus());

    // A declaration added at the top makes six entries, listed first because entries follow file
    // order.
    Memo->insertAt(QStringLiteral("const ADDED := 1;\n"), 0, 0);
    QTRY_COMPARE(Entries().size(), 6);
    QCOMPARE(Entries().first(), QStringLiteral("const ADDED := 1"));

    // Switching to a config file type hides the outline.
    Editor.SetFileType(pftConfig);
    QVERIFY(!Editor.Outline->isVisible());
  }
};

// QTEST_MAIN creates the application and runs every private slot in order; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TTestNavigation)
#include "test_navigation.moc"
