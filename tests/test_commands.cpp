/*
 * Tests that the main window's document commands reach the active editor, whether they come from
 * an action, a ribbon button, a shortcut or the context menu. Also covered: how the edit commands'
 * enabled states follow the selection and the clipboard, and that a failing save leaves the window
 * usable. The dialog-driven commands are checked too: go to line and bookmarks. Each test gets a
 * fresh window from the fixture through init and cleanup. The program runs under a plain
 * QApplication, so any error that escapes a command ends the run.
 */
#include "common/uCommon.h"
#include "controls/uCodeMemo.h"
#include "controls/uStatusBar.h"
#include "editor/uEditor.h"
#include "settings/uSettings.h"
#include "shell/uEditorPage.h"
#include "controls/uRibbon.h"
#include "shell/uPrincipal.h"
#include "tests/uTestHelpers.h"
#include "tests/uWindowFixture.h"

#include <QAction>
#include <QClipboard>
#include <functional>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class TTestCommands : public QObject {
  Q_OBJECT

private:
  // FWindow comes from FFixture and is valid only between init and cleanup.
  TWindowFixture FFixture;
  TFrmPrincipal *FWindow = nullptr;

  // The new document becomes the active page, which the tests below rely on when they trigger
  // commands right after opening one.
  TFrmEditor *NewEditor(const QStringList &ALines) { return FFixture.NewEditor(ALines); }
  // A separator comes out as "|", so the expected lists show where the menu's groups split;
  // captions are taken as stored, "&&" escapes included.
  static QStringList Captions(const QMenu *AMenu) {
    QStringList Texts;
    for (const QAction *Action : AMenu->actions()) Texts.append(Action->isSeparator() ? QStringLiteral("|") : Action->text());
    return Texts;
  }

private slots:
  // QVERIFY here fails the test when the window cannot start, so no test body runs against a null
  // FWindow.
  void init() {
    QVERIFY(FFixture.Start());
    FWindow = FFixture.Window();
  }
  void cleanup() { FFixture.Stop(); }

  void DocumentCommandsReachTheActiveEditor_data();
  void DocumentCommandsReachTheActiveEditor();
  void HelpPageMakesDocumentCommandsSilent();
  void SelectionEnablesCutCopyDelete();
  void PasteFollowsTheClipboardAtTheNextReport();
  void ContextMenuHoldsTheCommandItems();
  void ShortcutReachesTheCommandFromTheText();
  void ShortcutAndButtonDoTheSame_data();
  void ShortcutAndButtonDoTheSame();
  void FailedCommandShowsItsErrorAndTheWindowGoesOn();
  void GoToLineMovesTheCaret();
  void BookmarksListFollowsTheActiveEditor();
  void BookmarksAreRemovedByEmptyNameAndClear();
};

// Each row's item is an action's object name, found with findChild; the expected lines hold for
// "abc"/"def" with the caret at the start and "x" on the clipboard. Indent adds eight blanks, the
// tab size.
void TTestCommands::DocumentCommandsReachTheActiveEditor_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<QStringList>("expected");
  QTest::newRow("comment") << "BtnCodeComment" << QStringList({"//abc", "def"});
  QTest::newRow("uppercase") << "BtnCodeUppercase" << QStringList({"ABC", "def"});
  QTest::newRow("indent") << "BtnCodeIndentIncrease" << QStringList({"        abc", "def"});
  QTest::newRow("paste at end") << "BtnEditPasteEnd" << QStringList({"abc", "def", "x"});
  QTest::newRow("paste at begin") << "BtnEditPasteBegin" << QStringList({"xabc", "def"});
}

void TTestCommands::DocumentCommandsReachTheActiveEditor() {
  QFETCH(QString, item);
  QFETCH(QStringList, expected);
  // Set before any editor opens, so both paste rows see text on the clipboard.
  QGuiApplication::clipboard()->setText("x");
  // This first document must stay unchanged, which shows that the command reaches only the active
  // one.
  NewEditor({"other"});
  TFrmEditor *Editor = NewEditor({"abc", "def"});
  FWindow->findChild<QAction *>(item)->trigger();
  QCOMPARE(Editor->Memo->Lines(), expected);
  FWindow->MainPages->setCurrentIndex(0);
  QCOMPARE(FWindow->CurrentEditor()->Memo->Lines(), QStringList({"other"}));
}

// The Help button makes a page with no editor current, so each document command must do nothing
// rather than act on the hidden document: its text, selection and markers all stay as they were.
void TTestCommands::HelpPageMakesDocumentCommandsSilent() {
  TFrmEditor *Editor = NewEditor({"abc"});
  FWindow->MainRibbonHelpButtonClick();
  for (QAction *Action : {FWindow->BtnCodeComment, FWindow->BtnEditSelectAll, FWindow->BtnEditPasteEnd,
                          FWindow->BtnCodeUppercase, FWindow->BtnSearchGoToLine, FWindow->BtnSearchSaveBookmark})
    Action->trigger();
  QCOMPARE(Editor->Memo->Lines(), QStringList({"abc"}));
  QVERIFY(!Editor->Memo->hasSelectedText());
  QCOMPARE(Editor->Memo->MarkerCount(), 0);
}

// Arguments are column then line: this selects "abc". Collapsing the selection to a caret must
// disable all three commands again.
void TTestCommands::SelectionEnablesCutCopyDelete() {
  TFrmEditor *Editor = NewEditor({"abc def"});
  Editor->Memo->SetSelStart(0, 0);
  Editor->Memo->SetSelEnd(3, 0);
  for (const QAction *Action : {FWindow->BtnEditCut, FWindow->BtnEditCopy, FWindow->BtnEditDelete})
    QVERIFY2(Action->isEnabled(), qPrintable(Action->objectName()));
  Editor->Memo->SetCursor(1, 0);
  for (const QAction *Action : {FWindow->BtnEditCut, FWindow->BtnEditCopy, FWindow->BtnEditDelete})
    QVERIFY2(!Action->isEnabled(), qPrintable(Action->objectName()));
}

// Paste's enabled state is refreshed only when the editor reports a change, here a caret move, so
// a clipboard change alone leaves it stale.
void TTestCommands::PasteFollowsTheClipboardAtTheNextReport() {
  QGuiApplication::clipboard()->clear();
  TFrmEditor *Editor = NewEditor({"abc def"});
  Editor->Memo->SetCursor(1, 0);
  QVERIFY(!FWindow->BtnEditPaste->isEnabled());
  // A copy does not report by itself; the editor's next report does.
  QGuiApplication::clipboard()->setText("x");
  QVERIFY(!FWindow->BtnEditPaste->isEnabled());
  Editor->Memo->SetCursor(2, 0);
  QVERIFY(FWindow->BtnEditPaste->isEnabled());
  QVERIFY(FWindow->BtnEditPasteAtCurrentPosition->isEnabled());
  // A picture is no text.
  QImage Picture(4, 4, QImage::Format_RGB32);
  Picture.fill(Qt::red);
  QGuiApplication::clipboard()->setImage(Picture);
  Editor->Memo->SetCursor(3, 0);
  QVERIFY(!FWindow->BtnEditPaste->isEnabled());
}

void TTestCommands::ContextMenuHoldsTheCommandItems() {
  const TFrmEditor *Editor = NewEditor({"abc"});
  QCOMPARE(Captions(Editor->PopupEditor),
           QStringList({"Select all", "|", "Cut", "Copy", "Paste", "Delete", "|", "Increase indent",
                        "Decrease indent", "Reindent", "|", "Uppercase", "Lowercase", "Capitalize", "|",
                        "Comment lines", "Remove comments", "|", "Go to line", "Set bookmark", "Go to bookmark",
                        "Clear bookmarks", "Go to definition", "Go back", "|", "Color palette", "Number conversor"}));
  // The menu's "Paste" is the paste-at-caret action, not BtnEditPaste.
  QCOMPARE(Editor->PopupEditor->actions().at(4), FWindow->BtnEditPasteAtCurrentPosition);
}

// Keys go to the text control with focus on it: Ctrl+U removes the eight leading blanks and
// Ctrl+Alt+C comments the line.
void TTestCommands::ShortcutReachesTheCommandFromTheText() {
  TFrmEditor *Editor = NewEditor({"        abc"});
  Editor->Memo->setFocus();
  QTest::keyClick(Editor->Memo, Qt::Key_U, Qt::ControlModifier);
  QCOMPARE(Editor->Memo->Lines(), QStringList({"abc"}));
  QTest::keyClick(Editor->Memo, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
  QCOMPARE(Editor->Memo->Lines(), QStringList({"//abc"}));
}

// An empty key means the row has no shortcut; an empty item means it has no command. Pasting over
// "bc deF"/"  g" leaves "    A" + "x" + eight blanks + "y" + "Hi". Decrease indent strips the four
// and the two blanks, both under eight.
void TTestCommands::ShortcutAndButtonDoTheSame_data() {
  QTest::addColumn<QKeyCombination>("key");
  QTest::addColumn<QString>("item");
  QTest::addColumn<QStringList>("expected");
  // Each starts on "    Abc deF" / "  gHi" with "bc deF" / "  g" selected and "x<tab>y" on the
  // clipboard; the tab size is 8.
  const QStringList Pasted = {"    Ax        yHi"};
  QTest::newRow("Delete") << QKeyCombination(Qt::Key_Delete) << "BtnEditDelete" << QStringList({"    AHi"});
  QTest::newRow("Ctrl+X") << (Qt::CTRL | Qt::Key_X) << "BtnEditCut" << QStringList({"    AHi"});
  QTest::newRow("Shift+Del") << (Qt::SHIFT | Qt::Key_Delete) << "BtnEditCut" << QStringList({"    AHi"});
  QTest::newRow("Ctrl+V") << (Qt::CTRL | Qt::Key_V) << "BtnEditPasteAtCurrentPosition" << Pasted;
  QTest::newRow("Shift+Ins") << (Qt::SHIFT | Qt::Key_Insert) << "BtnEditPasteAtCurrentPosition" << Pasted;
  QTest::newRow("Increase indent") << (Qt::CTRL | Qt::Key_I) << "BtnCodeIndentIncrease"
                                   << QStringList({"            Abc deF", "          gHi"});
  QTest::newRow("Decrease indent") << (Qt::CTRL | Qt::Key_U) << "BtnCodeIndentDecrease"
                                   << QStringList({"Abc deF", "gHi"});
  // The case commands have no key, and the control's own case keys are gone.
  QTest::newRow("Ctrl+Shift+U") << (Qt::CTRL | Qt::SHIFT | Qt::Key_U) << "" << QStringList({"    Abc deF", "  gHi"});
  QTest::newRow("Uppercase") << QKeyCombination() << "BtnCodeUppercase" << QStringList({"    ABC DEF", "  GHI"});
  QTest::newRow("Lowercase") << QKeyCombination() << "BtnCodeLowercase" << QStringList({"    abc def", "  ghi"});
  QTest::newRow("Capitalize") << QKeyCombination() << "BtnCodeCapitalize" << QStringList({"    Abc Def", "  Ghi"});
}

void TTestCommands::ShortcutAndButtonDoTheSame() {
  QFETCH(QKeyCombination, key);
  QFETCH(QString, item);
  QFETCH(QStringList, expected);
  struct TOutcome {
    QStringList Lines;
    QString Selection;
    QPoint Caret;
  };
  // Each run opens a fresh editor with the same text, selection and clipboard, so the key path and
  // the button path start from equal states.
  const auto Run = [&](const std::function<void(TFrmEditor *)> &APress) {
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ty"));
    TFrmEditor *Editor = NewEditor({"    Abc deF", "  gHi"});
    Editor->Memo->SetSelStart(5, 0);
    Editor->Memo->SetSelEnd(3, 1);
    Editor->Memo->setFocus();
    APress(Editor);
    return TOutcome{Editor->Memo->Lines(), Editor->Memo->Selection(), {Editor->Memo->CurX(), Editor->Memo->CurY()}};
  };
  // A default-constructed combination is the "no key" mark that the rows use.
  const bool HasKey = key != QKeyCombination();
  TOutcome ByKey;
  if (HasKey) {
    ByKey = Run([key](TFrmEditor *AEditor) { QTest::keyClick(AEditor->Memo, key.key(), key.keyboardModifiers()); });
    QCOMPARE(ByKey.Lines, expected);
  }
  if (item.isEmpty()) return;
  // The command's own button: in the ribbon where it has one, its item otherwise.
  QAction *Action = FWindow->findChild<QAction *>(item);
  // The last visible ribbon button bound to the action is clicked, as a user would; when the
  // current ribbon tab does not show it, the action is triggered directly.
  const TOutcome ByButton = Run([this, Action](TFrmEditor *) {
    QToolButton *Button = nullptr;
    for (QToolButton *Candidate : FWindow->MainRibbon->findChildren<QToolButton *>())
      if (Candidate->defaultAction() == Action && Candidate->isVisible()) Button = Candidate;
    if (Button)
      QTest::mouseClick(Button, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    else
      Action->trigger();
  });
  QCOMPARE(ByButton.Lines, expected);
  if (!HasKey) return;
  // When both paths ran, they must also agree on the selection and the caret, not only on the
  // lines.
  QCOMPARE(ByKey.Selection, ByButton.Selection);
  QCOMPARE(ByKey.Caret, ByButton.Caret);
}

// While Full lives, the save fails. Exactly one message must appear, and it must name the file.
// The document stays modified, Save stays enabled, the button is not left pressed, and the CRLF
// content on disk is kept.
void TTestCommands::FailedCommandShowsItsErrorAndTheWindowGoesOn() {
  const QString FileName = FFixture.Path("full.src");
  QVERIFY(WriteBytes(FileName, "old\r\n"));
  FWindow->EditorOpen(FileName);
  TFrmEditor *Editor = FWindow->CurrentEditor();
  Editor->Memo->setFocus();
  QTest::keyClicks(Editor->Memo, "new text that does not fit on the disk ");
  QToolButton *SaveButton = nullptr;
  for (QToolButton *Candidate : FWindow->MainRibbon->findChildren<QToolButton *>())
    if (Candidate->defaultAction() == FWindow->BtnFileSave && Candidate->isVisible()) SaveButton = Candidate;
  QVERIFY(SaveButton);
  {
    // The block bounds both the limit and the message answerer, so the second click below saves
    // with room on the disk.
    TFileSizeLimit Full;
    TMessageBoxAnswerer Answerer;
    // An error crossing Qt's dispatch would end this test program: it runs without the
    // application's last-resort handler.
    QTest::mouseClick(SaveButton, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QCOMPARE(Answerer.Texts.size(), 1);
    QVERIFY2(Answerer.Texts.constFirst().contains(FileName), qPrintable(Answerer.Texts.constFirst()));
  }
  QVERIFY(Editor->Memo->Modified());
  QVERIFY(FWindow->BtnFileSave->isEnabled());
  QVERIFY(!SaveButton->isDown());
  QCOMPARE(ReadBytes(FileName), QByteArray("old\r\n"));
  // The window goes on: the same button saves once the disk has room.
  QTest::mouseClick(SaveButton, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
  QVERIFY(!Editor->Memo->Modified());
  QVERIFY(ReadBytes(FileName).startsWith("new text"));
}

// The dialog's number counts from 1, so 30 puts the caret on line index 29 at column 0;
// TModalScript runs its step once the modal dialog opens, and Done confirms it ran.
void TTestCommands::GoToLineMovesTheCaret() {
  QStringList Lines;
  for (int I = 0; I < 50; ++I) Lines.append(QString::number(I));
  TFrmEditor *Editor = NewEditor(Lines);
  TModalScript Script;
  Script.Then([](QWidget *AWindow) {
    AWindow->findChild<QSpinBox *>("EdtLineNumber")->setValue(30);
    AWindow->findChild<QAbstractButton *>("BtnOk")->click();
  });
  FWindow->BtnSearchGoToLine->trigger();
  QVERIFY(Script.Done());
  QCOMPARE(Editor->Memo->CurY(), 29);
  QCOMPARE(Editor->Memo->CurX(), 0);
}

void TTestCommands::BookmarksListFollowsTheActiveEditor() {
  QStringList Lines;
  for (int I = 0; I < 40; ++I) Lines.append(QStringLiteral("  line %1  ").arg(I));
  TFrmEditor *Editor = NewEditor(Lines);
  for (const int Line : {30, 5, 12}) {
    Editor->Memo->SetCursor(0, Line);
    TModalScript Script;
    Script.Then([](QWidget *AWindow) {
      QWidget *Link = AWindow->findChild<QWidget *>("LnkGetCurrentLine");
      QTest::mouseClick(Link, Qt::LeftButton, Qt::NoModifier, QPoint(2, Link->height() / 2));
      AWindow->findChild<QAbstractButton *>("BtnOk")->click();
    });
    FWindow->BtnSearchSaveBookmark->trigger();
    QVERIFY(Script.Done());
  }
  FWindow->BtnSearchBookmarksGetData();
  // Each name with its line as the user counts it.
  QCOMPARE(Captions(FWindow->BtnSearchGoToBookmark),
           QStringList({"line 30\tLine 31", "line 5\tLine 6", "line 12\tLine 13"}));
  FWindow->BtnSearchGoToBookmark->actions().at(1)->trigger();
  QCOMPARE(Editor->Memo->CurY(), 5);

  // Another document has none of them.
  NewEditor({"x"});
  FWindow->BtnSearchBookmarksGetData();
  QVERIFY(FWindow->BtnSearchGoToBookmark->actions().isEmpty());
}

void TTestCommands::BookmarksAreRemovedByEmptyNameAndClear() {
  TFrmEditor *Editor = NewEditor({"a", "b", "c", "d"});
  Editor->Memo->SetCursor(0, 1);
  // Saving directly skips the dialog; the "&" in the name tests how the menu escapes it.
  Editor->SaveBookmark(QStringLiteral("R&D"));
  Editor->Memo->SetCursor(0, 3);
  Editor->SaveBookmark(QStringLiteral("end"));
  FWindow->BtnSearchBookmarksGetData();
  // "&&" shows as the "&" the name holds.
  QCOMPARE(Captions(FWindow->BtnSearchGoToBookmark), QStringList({"R&&D\tLine 2", "end\tLine 4"}));

  // Ok with the name left empty on the bookmarked line takes its bookmark away.
  Editor->Memo->SetCursor(1, 1);
  TModalScript Script;
  Script.Then([](QWidget *AWindow) {
    QCOMPARE(AWindow->findChild<QLineEdit *>("EdtName")->text(), QString());
    AWindow->findChild<QAbstractButton *>("BtnOk")->click();
  });
  FWindow->BtnSearchSaveBookmark->trigger();
  QVERIFY(Script.Done());
  FWindow->BtnSearchBookmarksGetData();
  QCOMPARE(Captions(FWindow->BtnSearchGoToBookmark), QStringList({"end\tLine 4"}));

  // The context menu offers Clear bookmarks while the document has one.
  emit Editor->PopupEditor->aboutToShow();
  QVERIFY(FWindow->BtnSearchClearBookmarks->isEnabled());
  FWindow->BtnSearchClearBookmarks->trigger();
  QCOMPARE(Editor->Memo->MarkerCount(), 0);
  FWindow->BtnSearchBookmarksGetData();
  QVERIFY(FWindow->BtnSearchGoToBookmark->actions().isEmpty());
  emit Editor->PopupEditor->aboutToShow();
  QVERIFY(!FWindow->BtnSearchClearBookmarks->isEnabled());
  // Setting, removing and clearing bookmarks must not mark the document as modified.
  QVERIFY(!Editor->Memo->Modified());
}

int main(int argc, char *argv[]) {
  // Without the application's last-resort handler: every command must stop its own errors.
  QApplication Application(argc, argv);
  TTestCommands Test;
  return QTest::qExec(&Test, argc, argv);
}

#include "test_commands.moc"
