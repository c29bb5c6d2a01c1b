// The search commands in the main window: the find and replace dialogs, Find next and previous,
// Find selection, the matches marked in view, and find in files with its results panel.

#include "common/uCommon.h"
#include "controls/uCodeMemo.h"
#include "controls/uStatusBar.h"
#include "controls/uToolStrip.h"
#include "editor/uEditor.h"
#include "editor/uFindText.h"
#include "shell/uFindInFiles.h"
#include "shell/uPrincipal.h"
#include "tests/uTestHelpers.h"
#include "tests/uWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

namespace {

// The exact message box text a failed search shows; the tests compare it whole.
const QString CNotFound = QStringLiteral("Finished searching the document. The search item was not found.");
// The indicator number that SCI_INDICATORVALUEAT is asked about to tell whether a position is
// marked as a match; if it differs from the one the editor paints, the marking test fails.
constexpr int CMatchIndicator = 9;

}  // namespace

// Each slot gets a fresh main window from the fixture, opens editors with given lines, drives the
// search commands through their actions and dialog buttons, and checks the outcome through the
// selection rendered as text.
class TTestFind : public QObject {
  Q_OBJECT

private:
  // Started in init and stopped in cleanup, so no window, editor or dialog carries over from one
  // test to the next.
  TWindowFixture FFixture;
  // Set only after Start succeeds, and valid only until cleanup.
  TFrmPrincipal *FWindow = nullptr;

  TFrmEditor *NewEditor(const QStringList &ALines) { return FFixture.NewEditor(ALines); }
  // Opens the find (or replace) dialog with the command and fills it in.
  TFrmFindText *Dialog(bool AReplace, const QString &AText, bool AMatchCase = false, bool AWholeWords = false,
                       bool AExpression = false, bool ADown = true) {
    (AReplace ? FWindow->dxBarLargeButton18 : FWindow->dxBarLargeButton17)->trigger();
    // Null when the command made no dialog, for example while the help page is shown; callers must
    // check before use.
    TFrmFindText *Result = AReplace ? FWindow->FrmReplaceText : FWindow->FrmFindText;
    if (!Result) return nullptr;
    Result->EdtFindText->setText(AText);
    Result->ChkMatchCase->setChecked(AMatchCase);
    Result->ChkWholeWords->setChecked(AWholeWords);
    Result->ChkRegularExpression->setChecked(AExpression);
    (ADown ? Result->RbSearchDown : Result->RbSearchUp)->setChecked(true);
    return Result;
  }
  // The selection as "line:column-line:column", counted from 0.
  static QString Selected(const TCodeMemo *AMemo) {
    return QStringLiteral("%1:%2-%3:%4").arg(AMemo->SelStartY()).arg(AMemo->SelStartX()).arg(AMemo->SelEndY()).arg(AMemo->SelEndX());
  }

private slots:
  void init() {
    QVERIFY(FFixture.Start());
    FWindow = FFixture.Window();
  }
  void cleanup() { FFixture.Stop(); }

  void FindTextDialog_data() {
    QTest::addColumn<QString>("Text");
    QTest::addColumn<bool>("MatchCase");
    QTest::addColumn<bool>("WholeWords");
    QTest::addColumn<bool>("Down");
    QTest::addColumn<QString>("Selection");
    // The caret stands at line 1, column 2 ("Go|ld gold").
    QTest::newRow("down") << "gold" << false << false << true << "1:5-1:9";
    QTest::newRow("down, match case") << "Gold" << true << false << true << "3:0-3:4";
    QTest::newRow("down, whole words") << "gold" << false << true << true << "1:5-1:9";
    QTest::newRow("down, whole words skips golden") << "golden" << false << true << true << "2:0-2:6";
    QTest::newRow("up") << "gold" << false << false << false << "0:4-0:8";
    QTest::newRow("up, match case") << "Gold" << true << false << false << "3:0-3:4";
  }

  void FindTextDialog() {
    QFETCH(QString, Text);
    QFETCH(bool, MatchCase);
    QFETCH(bool, WholeWords);
    QFETCH(bool, Down);
    QFETCH(QString, Selection);
    TFrmEditor *Editor = NewEditor({"old gold", "Gold gold", "golden", "Gold"});
    // SetCursor takes the column first, then the line.
    Editor->Memo->SetCursor(2, 1);
    TFrmFindText *Find = Dialog(false, Text, MatchCase, WholeWords, false, Down);
    QVERIFY(Find && Find->isVisible());
    QCOMPARE(Find->windowTitle(), QStringLiteral("Find Text"));
    QCOMPARE(Find->BtnStart->text(), QStringLiteral("Start"));
    // Modeless: the window stays in reach.
    QVERIFY(!Find->isModal());
    Find->BtnStart->click();
    QCOMPARE(Selected(Editor->Memo), Selection);
  }

  void DialogStartsWithTheWordAtTheCaretOrTheSelection() {
    TFrmEditor *Editor = NewEditor({"alpha beta", "gamma"});
    Editor->Memo->SetCursor(7, 0);
    FWindow->dxBarLargeButton17->trigger();
    QCOMPARE(FWindow->FrmFindText->EdtFindText->text(), QStringLiteral("beta"));
    FWindow->FrmFindText->hide();
    Editor->Memo->SetSelStart(1, 0);
    Editor->Memo->SetSelEnd(4, 0);
    FWindow->dxBarLargeButton17->trigger();
    // A selection wins over the word at the caret: columns 1 to 4 of "alpha" give "lph".
    QCOMPARE(FWindow->FrmFindText->EdtFindText->text(), QStringLiteral("lph"));
  }

  void ReturnStartsAndEscapeCloses() {
    TFrmEditor *Editor = NewEditor({"one two", "two"});
    TFrmFindText *Find = Dialog(false, "two");
    QTest::keyClick(Find->EdtFindText, Qt::Key_Return);
    QCOMPARE(Selected(Editor->Memo), QStringLiteral("0:4-0:7"));
    QTest::keyClick(Find->EdtFindText, Qt::Key_Escape);
    QVERIFY(!Find->isVisible());
  }

  void NotFoundSaysSoAndLeavesTheCaret() {
    TFrmEditor *Editor = NewEditor({"abc", "def"});
    Editor->Memo->SetCursor(1, 1);
    TFrmFindText *Find = Dialog(false, "xyz");
    // Made before the click, so it catches the message box the failed search shows.
    TMessageBoxAnswerer Answerer;
    Find->BtnStart->click();
    QCOMPARE(Answerer.Texts, QStringList({CNotFound}));
    QCOMPARE(Selected(Editor->Memo), QStringLiteral("1:1-1:1"));
  }

  void GoesRoundTheEndAndSaysSo() {
    TFrmEditor *Editor = NewEditor({"key one", "two", "key three"});
    Editor->Memo->SetCursor(5, 2);
    TFrmFindText *Find = Dialog(false, "key");
    Find->BtnStart->click();
    QCOMPARE(Selected(Editor->Memo), QStringLiteral("0:0-0:3"));
    QVERIFY(FWindow->MainStatusBar->Panel(3)->Text().contains("end of the document"));
    // The next search finds the one below without going round.
    Find->BtnStart->click();
    QCOMPARE(Selected(Editor->Memo), QStringLiteral("2:0-2:3"));
    QVERIFY(FWindow->MainStatusBar->Panel(3)->Text().isEmpty());
  }

  void InvalidExpressionSaysWhyAndSearchesNothing() {
    TFrmEditor *Editor = NewEditor({"a(b", "a(b"});
    // "a(b" has an unbalanced parenthesis, so with regular expressions on it cannot be compiled.
    TFrmFindText *Find = Dialog(false, "a(b", false, false, true);
    TMessageBoxAnswerer Answerer;
    Find->BtnStart->click();
    QVERIFY(Find->LblError->isVisible());
    QVERIFY2(Find->LblError->text().contains("regular expression"), qPrintable(Find->LblError->text()));
    QVERIFY(Answerer.Texts.isEmpty());
    QCOMPARE(Selected(Editor->Memo), QStringLiteral("0:0-0:0"));
    // Made valid, it searches again and the reason goes.
    Find->EdtFindText->setText("a\\(b");
    Find->BtnStart->click();
    QVERIFY(!Find->LblError->isVisible());
    QCOMPARE(Selected(Editor->Memo), QStringLiteral("0:0-0:3"));
  }

  void ReplaceAllIsOneUndoStep() {
    TFrmEditor *Editor = NewEditor({"foo bar", "Foo", "food foo", "end"});
    // Bookmarks stay on their lines, replaced or not.
    Editor->Memo->AddMarker(1);
    Editor->Memo->AddMarker(3);
    TFrmFindText *Replace = Dialog(true, "foo", false, true);
    QCOMPARE(Replace->windowTitle(), QStringLiteral("Replace Text"));
    Replace->EdtReplaceText->setText("baz");
    TMessageBoxAnswerer Answerer;
    Replace->BtnReplaceAll->click();
    QCOMPARE(Answerer.Texts, QStringList({"3 occurrences were replaced."}));
    QCOMPARE(Editor->Memo->Lines(), QStringList({"baz bar", "baz", "food baz", "end"}));
    QVERIFY(Editor->Memo->LineModified(1));
    QVERIFY(!Editor->Memo->LineModified(3));
    QCOMPARE(Editor->Memo->MarkerLine(0), 1);
    QCOMPARE(Editor->Memo->MarkerLine(1), 3);
    // A single Undo and a single Redo restore all three replacements together.
    Editor->Memo->Undo();
    QCOMPARE(Editor->Memo->Lines(), QStringList({"foo bar", "Foo", "food foo", "end"}));
    Editor->Memo->Redo();
    QCOMPARE(Editor->Memo->Lines(), QStringList({"baz bar", "baz", "food baz", "end"}));
  }

  void ReplaceAllInASelectionOfSeveralLines() {
    TFrmEditor *Editor = NewEditor({"x x", "x x", "x x", "x x"});
    Editor->Memo->SetSelStart(2, 1);
    Editor->Memo->SetSelEnd(1, 2);
    TFrmFindText *Replace = Dialog(true, "x");
    Replace->EdtReplaceText->setText("yy");
    TMessageBoxAnswerer Answerer;
    Replace->BtnReplaceAll->click();
    QCOMPARE(Answerer.Texts, QStringList({"2 occurrences were replaced."}));
    QCOMPARE(Editor->Memo->Lines(), QStringList({"x x", "x yy", "yy x", "x x"}));
    // The selection holds what it held, replaced.
    QCOMPARE(Selected(Editor->Memo), QStringLiteral("1:2-2:2"));
  }

  void ReplaceWithGroups() {
    TFrmEditor *Editor = NewEditor({"set(a, 1);", "set(b, 2);"});
    // Two groups capture the name and the number; \1 and \2 in the replacement put them back.
    // "set(a, 1)" is nine characters long, hence the selection 0:0-0:9.
    TFrmFindText *Replace = Dialog(true, "set\\((\\w+), (\\d+)\\)", true, false, true);
    Replace->EdtReplaceText->setText("\\1 := \\2");
    // The first press selects the first match, the next replaces it and selects the one after.
    Replace->BtnStart->click();
    QCOMPARE(Selected(Editor->Memo), QStringLiteral("0:0-0:9"));
    Replace->BtnReplace->click();
    QCOMPARE(Editor->Memo->Lines(), QStringList({"a := 1;", "set(b, 2);"}));
    QCOMPARE(Selected(Editor->Memo), QStringLiteral("1:0-1:9"));
  }

  void FindSelectionFindsTheSelectedWord() {
    TFrmEditor *Editor = NewEditor({"beta alpha Beta", "beta"});
    Editor->Memo->SetSelStart(0, 0);
    Editor->Memo->SetSelEnd(4, 0);
    FWindow->dxBarLargeButton19->trigger();
    QCOMPARE(Selected(Editor->Memo), QStringLiteral("0:11-0:15"));
    // The letter case last chosen: matching case now skips "Beta".
    TMessageBoxAnswerer Answerer;
    // This search finds nothing, and the answerer made above takes the resulting message box. Its
    // only purpose is to make match case the last letter case chosen.
    TFrmFindText *Find = Dialog(false, "zzz", true);
    Find->BtnStart->click();
    Find->hide();
    Editor->Memo->SetSelStart(0, 0);
    Editor->Memo->SetSelEnd(4, 0);
    FWindow->dxBarLargeButton19->trigger();
    QCOMPARE(Selected(Editor->Memo), QStringLiteral("1:0-1:4"));
  }

  void FindNextAndPreviousRepeatTheLastSearch() {
    TFrmEditor *Editor = NewEditor({"one", "two one", "one"});
    TFrmFindText *Find = Dialog(false, "one");
    Find->BtnStart->click();
    Find->BtnCancel->click();
    QVERIFY(!Find->isVisible());
    QCOMPARE(Selected(Editor->Memo), QStringLiteral("0:0-0:3"));
    // Button 21 finds the next match, and button 20 below finds the previous one; both repeat
    // "one" with the last options and leave the dialog hidden.
    FWindow->dxBarLargeButton21->trigger();
    QCOMPARE(Selected(Editor->Memo), QStringLiteral("1:4-1:7"));
    FWindow->dxBarLargeButton21->trigger();
    QCOMPARE(Selected(Editor->Memo), QStringLiteral("2:0-2:3"));
    FWindow->dxBarLargeButton20->trigger();
    QCOMPARE(Selected(Editor->Memo), QStringLiteral("1:4-1:7"));
    QVERIFY(!Find->isVisible());
  }

  void FindNextBeforeAnySearchOpensTheDialog() {
    NewEditor({"abc"});
    FWindow->dxBarLargeButton21->trigger();
    QVERIFY(FWindow->FrmFindText && FWindow->FrmFindText->isVisible());
  }

  void MatchInsideAFoldedBlockIsUnfolded() {
    TFrmEditor *Editor = NewEditor({"program Main()", "  var hidden := 1;", "endprogram"});
    TCodeMemo *Memo = Editor->Memo;
    Memo->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    Memo->SendScintilla(QsciScintillaBase::SCI_FOLDALL, QsciScintillaBase::SC_FOLDACTION_CONTRACT);
    QVERIFY(!Memo->SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, 1));
    Dialog(false, "hidden")->BtnStart->click();
    // "hidden" starts at column 6, after two spaces and "var ".
    QCOMPARE(Selected(Memo), QStringLiteral("1:6-1:12"));
    QVERIFY(Memo->SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, 1));
  }

  void MatchesInViewAreMarkedWhileADialogIsOpen() {
    TFrmEditor *Editor = NewEditor({"ab ab", "xab"});
    TCodeMemo *Memo = Editor->Memo;
    const auto Marked = [Memo](long APosition) {
      return Memo->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, CMatchIndicator, APosition) != 0;
    };
    TFrmFindText *Find = Dialog(false, "ab");
    QVERIFY(Marked(0) && Marked(1) && !Marked(2) && Marked(3) && Marked(7));
    Find->ChkWholeWords->setChecked(true);
    QVERIFY(Marked(0) && !Marked(7));
    // An edit marks the new text.
    Memo->InsertTextAtXY("ab ", 0, 1);
    QVERIFY(Marked(6));
    Find->BtnCancel->click();
    QVERIFY(!Marked(0) && !Marked(3));
  }

  void HelpPageMakesSearchCommandsSilent() {
    TFrmEditor *Editor = NewEditor({"abc abc"});
    // While the help page is shown, every search command below is triggered and must neither
    // create a dialog nor move the selection.
    FWindow->MainRibbonHelpButtonClick();
    for (QAction *Action : {FWindow->dxBarLargeButton17, FWindow->dxBarLargeButton19, FWindow->dxBarLargeButton20,
                            FWindow->dxBarLargeButton21, FWindow->dxBarLargeButton18})
      Action->trigger();
    QVERIFY(!FWindow->FrmFindText && !FWindow->FrmReplaceText);
    QCOMPARE(Selected(Editor->Memo), QStringLiteral("0:0-0:0"));
  }

  void FindInFilesIsInTheSearchGroupAndTheExplorerToolbar() {
    QCOMPARE(FWindow->BtnSearchFindInFiles->shortcut(), QKeySequence("Ctrl+Shift+F"));
    QVERIFY(FWindow->dxBarDockControl1->actions().contains(FWindow->BtnSearchFindInFiles));
  }

  void FindInFilesDialogSaysWhyItCannotSearch() {
    QTemporaryDir Dir;
    QString Shown;
    TModalScript Script;
    // The script acts on the window that opens modally inside trigger(); qobject_cast skips any
    // other window. Shown is read only after trigger() has run.
    Script.Then([&Dir, &Shown](QWidget *AWindow) {
      auto *Find = qobject_cast<TFrmFindInFiles *>(AWindow);
      if (!Find) return;
      Find->EdtFindText->setText("x");
      // A folder that does not exist makes OK refuse and keep the dialog open, with the reason in
      // LblError.
      Find->EdtFolder->setText(Dir.filePath("none"));
      Find->BtnOk->click();
      // Still open, saying why.
      Shown = Find->isVisible() ? Find->LblError->text() : QString();
      Find->BtnCancel->click();
    });
    FWindow->BtnSearchFindInFiles->trigger();
    QVERIFY(Script.Done());
    QCOMPARE(Shown, QStringLiteral("The folder \"%1\" does not exist.").arg(Dir.filePath("none")));
    QVERIFY(!FWindow->PnlFindResults->isVisible());
  }

  void FindInFilesListsMatchesAndOpensThem() {
    QTemporaryDir Dir;
    QVERIFY(WriteBytes(Dir.filePath("one.src"), "var a;\r\nvar needle;\r\n"));
    QVERIFY(QDir(Dir.path()).mkdir("sub"));
    // The match in sub/two.inc is found, so the search goes into subfolders; three.txt is left out
    // of the results.
    QVERIFY(WriteBytes(Dir.filePath("sub/two.inc"), "needle\r\n"));
    QVERIFY(WriteBytes(Dir.filePath("three.txt"), "needle\r\n"));
    TModalScript Script;
    Script.Then([&Dir](QWidget *AWindow) {
      auto *Find = qobject_cast<TFrmFindInFiles *>(AWindow);
      if (!Find) return;
      Find->EdtFindText->setText("needle");
      Find->EdtFolder->setText(Dir.path());
      Find->BtnOk->click();
    });
    // Without any document.
    FWindow->BtnSearchFindInFiles->trigger();
    QVERIFY(Script.Done());
    TFindResults *Results = FWindow->PnlFindResults;
    QVERIFY(Results->isVisible());
    // The search runs in the background, so the test waits for it to stop before it counts rows.
    QTRY_VERIFY(!Results->Running());
    QCOMPARE(Results->Results->rowCount(), 2);
    QCOMPARE(Results->Results->index(0, 0).data().toString(), QStringLiteral("one.src"));
    QCOMPARE(Results->Results->index(0, 1).data().toInt(), 2);
    QCOMPARE(Results->Results->index(0, 2).data().toString(), QStringLiteral("var needle;"));
    // Column 4 is where "needle" starts in "var needle;", and 6 is its length.
    QCOMPARE(Results->Results->index(0, 2).data(TFileMatchModel::MatchRangeRole).toPoint(), QPoint(4, 6));
    QVERIFY(Results->LblStatus->text().startsWith("2 matches in 2 files"));

    emit Results->ListResults->activated(Results->Results->index(0, 2));
    QVERIFY(FWindow->ActiveEditor());
    QCOMPARE(FWindow->CurrentEditor()->EditorFileName(), Dir.filePath("one.src"));
    // Lines count from 0, so 1 is the second line, "var needle;".
    QCOMPARE(FWindow->CurrentEditor()->Memo->CurY(), 1);
    // Its page again, not a second one.
    FWindow->EditorNew(pftScript);
    // With a second page now current, activating the result again switches back to the page of
    // one.src instead of opening a third.
    emit Results->ListResults->activated(Results->Results->index(0, 2));
    QCOMPARE(FWindow->MainPages->count(), 2);
    QCOMPARE(FWindow->CurrentEditor()->EditorFileName(), Dir.filePath("one.src"));
  }
};

// QTEST_MAIN instead of a GUI-less main, since the tests show windows and dialogs.
QTEST_MAIN(TTestFind)
#include "test_find.moc"
