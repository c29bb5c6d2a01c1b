// The file explorer beside the document tabs and the code snippets on the other side.

#include "common/uCommon.h"
#include "controls/uCodeMemo.h"
#include "controls/uCursors.h"
#include "controls/uShellTree.h"
#include "controls/uTextBox.h"
#include "controls/uToolStrip.h"
#include "editor/uEditor.h"
#include "shell/uPrincipal.h"
#include "tests/uTestHelpers.h"
#include "tests/uWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

// Qt Test class for the explorer tree and the snippet panel. Each test slot runs between init,
// which starts the fixture and caches its window and tree, and cleanup, which stops it, so FWindow
// and FTree are usable only inside a test slot.
class TTestExplorer : public QObject {
  Q_OBJECT

private:
  // Provides the folder that tests create files under, through Path, and the main window; init and
  // cleanup restart it for every test and every data row.
  TWindowFixture FFixture;
  TFrmPrincipal *FWindow = nullptr;
  TShellTree *FTree = nullptr;

  // A folder of the fixture holding the given files (empty) and folders (names ending in "/").
  QString MakeFolder(const QString &AName, const QStringList &AItems) {
    // Callers list a folder item such as "sub/" before the files inside it, as in {"sub/",
    // "sub/a.src"}, because items are made in the order given.
    const QString Folder = FFixture.Path(AName);
    // A null string stands for any failure. Callers pass the result straight to ShowFolder or to
    // path building, and their QVERIFY then fails.
    if (!QDir().mkpath(Folder)) return QString();
    for (const QString &Item : AItems) {
      const QString Path = Folder + "/" + Item;
      // A trailing slash picks a folder; anything else becomes a zero-byte file. For example,
      // "sub/" calls mkpath on Folder + "/sub/", and "a.src" writes an empty a.src.
      if (Item.endsWith('/') ? !QDir().mkpath(Path) : !WriteBytes(Path, QByteArray())) return QString();
    }
    return Folder;
  }
  // Roots the tree at AFolder and waits until the file system has delivered its items.
  bool ShowFolder(const QString &AFolder) {
    // The spy is connected before SetRootPath, so a directoryLoaded emitted during that call is
    // still recorded.
    QSignalSpy Loaded(FTree->Model(), &QFileSystemModel::directoryLoaded);
    FTree->SetRootPath(AFolder);
    // qWaitFor keeps processing events until the lambda returns true or its default timeout runs
    // out. directoryLoaded also fires for other folders, so only the signal for AFolder itself
    // ends the wait.
    return QTest::qWaitFor([&] {
      // Each entry in the spy is the argument list of one emission; argument 0 is the path that
      // finished loading.
      for (const QList<QVariant> &Arguments : Loaded)
        if (Arguments.value(0).toString() == AFolder) return true;
      return false;
    });
  }
  // The names the tree lists in a folder, sorted.
  QStringList Listed(const QString &AFolder) const {
    // Reads the view's own model(), which is what the user sees after the kind toggles apply,
    // rather than the file-system model returned by Model().
    const QModelIndex Folder = FTree->IndexOf(AFolder);
    QStringList Names;
    for (int Row = 0; Row < FTree->model()->rowCount(Folder); ++Row)
      Names.append(FTree->model()->index(Row, 0, Folder).data().toString());
    // Sorting makes the comparison independent of the tree's display order.
    Names.sort();
    return Names;
  }
  // A double-click as the window system delivers it: press, release, double-click, release.
  static void DoubleClick(QWidget *AWidget, QPoint APos = QPoint(10, 10)) {
    QTest::mouseClick(AWidget, Qt::LeftButton, {}, APos);
    QTest::mouseDClick(AWidget, Qt::LeftButton, {}, APos);
    // The closing release leaves the button up, so later mouse events do not find it still
    // pressed.
    QTest::mouseRelease(AWidget, Qt::LeftButton, {}, APos);
  }
  // A QVERIFY failure here returns only from this helper. The failure is recorded, but the calling
  // test keeps running its next lines.
  void DoubleClickItem(const QString &APath) {
    const QModelIndex Item = FTree->IndexOf(APath);
    QVERIFY(Item.isValid());
    // Scrolling first makes visualRect describe an on-screen rectangle. An item outside the
    // viewport would give a point the click misses.
    FTree->scrollTo(Item);
    DoubleClick(FTree->viewport(), FTree->visualRect(Item).center());
  }
  void Select(const QString &APath) {
    const QModelIndex Item = FTree->IndexOf(APath);
    QVERIFY(Item.isValid());
    FTree->setCurrentIndex(Item);
  }
  // findChild searches every descendant by object name and returns nullptr when no box has that
  // name.
  TTextBox *Snippet(const QString &AName) const { return FWindow->CodeBlocks->findChild<TTextBox *>(AName); }

private slots:
  // As the program's entry does.
  void initTestCase() { RegisterCursor(crHandPoint, Qt::PointingHandCursor); }
  // Qt Test calls this before every test function and every data row, so each row gets a fresh
  // window and tree.
  void init() {
    QVERIFY(FFixture.Start());
    FWindow = FFixture.Window();
    FTree = FWindow->TreeFileExplorer;
  }
  void cleanup() { FFixture.Stop(); }

  void ListsFoldersAndTheThreeKinds();
  void NeverReadsAFileToListIt();
  // A _data slot supplies rows for the test of the same name, which reads them with QFETCH.
  void ListingRule_data();
  void ListingRule();
  void ToggleHidesAndShowsAKindAtOnce();
  void ToggleHidesAFileThatAppearsLater();
  void DoubleClickOpensFilesInTabs();
  void FolderNamedLikeAScriptOnlyOpensAndCloses();
  void MakeRootSurvivesARestart();
  void MakeRootOn_data();
  void MakeRootOn();
  void RestoreRootShowsTheTop();
  void RightClickSelects();
  void TipShowsPathAndSize();
  void ExpandAllStopsAtLinksAndKeepsTheWindowAnswering();
  void ExpandAllFromTheSelectedFolder();
  void CollapseAllClosesEverything();
  void ToolbarWrapsWhenNarrow();
  void SnippetInsertsItsText_data();
  void SnippetInsertsItsText();
  void SnippetDoesNothingWithoutAnEditor();
  void NarrowWindowKeepsTheDocumentsInSight();
  void SnippetsScrollInAShortWindow();
};

void TTestExplorer::ListsFoldersAndTheThreeKinds() {
  const QString Folder = MakeFolder("scripts", {"a.src", "b.INC", "c.cfg", "d.txt", "e", ".hidden.src", "sub/"});
  QVERIFY(ShowFolder(Folder));
  // Worked through the list: d.txt is another kind, e has no extension, and .hidden.src is dropped
  // even though its extension qualifies. b.INC shows that case is ignored, and the folder sub is
  // listed without any extension.
  QCOMPARE(Listed(Folder), (QStringList{"a.src", "b.INC", "c.cfg", "sub"}));
  // Not a tab stop; the toggles are down at start.
  QVERIFY(!(FTree->focusPolicy() & Qt::TabFocus));
  // The tree's indentation per level, in pixels.
  QCOMPARE(FTree->indentation(), 19);
  for (const QAction *Toggle : {FWindow->BtnExplorerShowSRC, FWindow->BtnExplorerShowINC, FWindow->BtnExplorerShowCFG})
    QVERIFY(Toggle->isChecked());
}

void TTestExplorer::NeverReadsAFileToListIt() {
  // Reading a file to tell its kind waits for ever on one that never delivers (/proc/kmsg, a hung
  // share); a file whose bytes say "PNG picture" shows what only reading could have told.
  const QString Folder = MakeFolder("scripts", {"a.src"});
  // A file without an extension and a .src file get the same header bytes. If the model read
  // contents to find a type, its type string would name that format.
  QVERIFY(WriteBytes(Folder + "/picture", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, '\0')));
  QVERIFY(WriteBytes(Folder + "/b.src", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, '\0')));
  QVERIFY(ShowFolder(Folder));
  for (const char *Name : {"picture", "b.src", "a.src"}) {
    const QModelIndex Item = FTree->Model()->index(Folder + "/" + Name);
    // The type string can arrive after loading, so the check retries until it is filled.
    QTRY_VERIFY(!FTree->Model()->type(Item).isEmpty());
    // On failure the message prints the type the model actually reported.
    QVERIFY2(!FTree->Model()->type(Item).contains("PNG"), qPrintable(FTree->Model()->type(Item)));
  }
}

void TTestExplorer::ListingRule_data() {
  QTest::addColumn<QString>("Name");
  QTest::addColumn<bool>("IsFolder");
  // Each letter raises, that is unchecks, one toggle. An empty string leaves all three down.
  QTest::addColumn<QString>("Raised");  // the toggles raised: S, I, C
  QTest::addColumn<bool>("Listed");
  QTest::newRow("script") << "x.src" << false << "" << true;
  QTest::newRow("upper-case config") << "X.CFG" << false << "" << true;
  QTest::newRow("mixed-case include") << "x.Inc" << false << "" << true;
  // Only the text after the last dot decides the kind: "x.src.bak" ends in "bak", so it is not
  // listed.
  QTest::newRow("last dot counts") << "x.src.bak" << false << "" << false;
  // The file is "readme"; the ".src" belongs to a folder on its path and does not count.
  QTest::newRow("dot in a folder of the path") << "dir.src/readme" << false << "" << false;
  QTest::newRow("no extension") << "makefile" << false << "" << false;
  QTest::newRow("other kind") << "notes.txt" << false << "" << false;
  QTest::newRow("script with scripts raised") << "x.src" << false << "S" << false;
  QTest::newRow("include with scripts raised") << "x.inc" << false << "S" << true;
  QTest::newRow("config with config raised") << "x.cfg" << false << "C" << false;
  QTest::newRow("folder") << "sub" << true << "" << true;
  // Folders are listed whatever the toggles say, even when their name ends in a raised kind.
  QTest::newRow("folder named like a script, scripts raised") << "old.src" << true << "S" << true;
  QTest::newRow("folder with every kind raised") << "sub" << true << "SIC" << true;
}

void TTestExplorer::ListingRule() {
  QFETCH(QString, Name);
  QFETCH(bool, IsFolder);
  QFETCH(QString, Raised);
  QFETCH(bool, Listed);
  // A raised toggle is unchecked. For Raised "S", scripts are unchecked while includes and config
  // stay checked.
  FWindow->BtnExplorerShowSRC->setChecked(!Raised.contains('S'));
  FWindow->BtnExplorerShowINC->setChecked(!Raised.contains('I'));
  FWindow->BtnExplorerShowCFG->setChecked(!Raised.contains('C'));
  // CanAdd starts as the opposite of the expected answer, so the test fails unless the call
  // actually writes to it.
  bool CanAdd = !Listed;
  // The filter callback is called directly with a built TShellFolder. No tree or loaded folder is
  // involved.
  FWindow->TreeFileExplorerAddFolder(TShellFolder{FFixture.Path(Name), IsFolder}, CanAdd);
  QCOMPARE(CanAdd, Listed);
}

void TTestExplorer::ToggleHidesAndShowsAKindAtOnce() {
  const QString Folder = MakeFolder("scripts", {"a.src", "b.INC", "c.cfg", "d.txt", "sub/"});
  QVERIFY(ShowFolder(Folder));
  // trigger flips the checkable action and emits triggered, just as a click on it would.
  FWindow->BtnExplorerShowINC->trigger();
  QVERIFY(!FWindow->BtnExplorerShowINC->isChecked());
  // Compared at once, without QTRY: hiding a kind must take effect before control returns.
  QCOMPARE(Listed(Folder), (QStringList{"a.src", "c.cfg", "sub"}));
  FWindow->BtnExplorerShowINC->trigger();
  QCOMPARE(Listed(Folder), (QStringList{"a.src", "b.INC", "c.cfg", "sub"}));
  // The toolbar's own button does the same.
  QTest::mouseClick(FWindow->dxBarDockControl1->ButtonOf(FWindow->BtnExplorerShowSRC), Qt::LeftButton);
  QCOMPARE(Listed(Folder), (QStringList{"b.INC", "c.cfg", "sub"}));
}

void TTestExplorer::ToggleHidesAFileThatAppearsLater() {
  // The tree follows the file system, through the filter.
  const QString Folder = MakeFolder("scripts", {"a.src"});
  QVERIFY(ShowFolder(Folder));
  // Config is hidden before the files appear, so late.cfg never shows while the toggle is up.
  FWindow->BtnExplorerShowCFG->trigger();
  QVERIFY(WriteBytes(Folder + "/late.cfg", QByteArray()));
  QVERIFY(WriteBytes(Folder + "/late.src", QByteArray()));
  // QTRY waits for the file-system watcher to report the new files; late.src appears while
  // late.cfg stays filtered out.
  QTRY_COMPARE(Listed(Folder), (QStringList{"a.src", "late.src"}));
  FWindow->BtnExplorerShowCFG->trigger();
  QCOMPARE(Listed(Folder), (QStringList{"a.src", "late.cfg", "late.src"}));
  QVERIFY(QFile::remove(Folder + "/a.src"));
  QTRY_COMPARE(Listed(Folder), (QStringList{"late.cfg", "late.src"}));
}

void TTestExplorer::DoubleClickOpensFilesInTabs() {
  const QString Folder = MakeFolder("scripts", {"a.src", "b.INC"});
  // Gives b.INC one CRLF-ended line so its content can be checked in the editor.
  QVERIFY(WriteBytes(Folder + "/b.INC", "include me\r\n"));
  QVERIFY(ShowFolder(Folder));
  DoubleClickItem(Folder + "/b.INC");
  QCOMPARE(FWindow->MainPages->count(), 1);
  QCOMPARE(FWindow->MainPages->tabText(0), QStringLiteral("b.INC"));
  QVERIFY(FWindow->ActiveEditor());
  // Line(0) returns the line without its CRLF.
  QCOMPARE(FWindow->CurrentEditor()->Memo->Line(0), QStringLiteral("include me"));
  // A file already open is not opened twice: its tab comes to the front again.
  DoubleClickItem(Folder + "/a.src");
  QCOMPARE(FWindow->MainPages->count(), 2);
  DoubleClickItem(Folder + "/b.INC");
  QCOMPARE(FWindow->MainPages->count(), 2);
  // b.INC was opened first, in tab 0; the second double-click brings that tab back to the front
  // instead of adding a third.
  QCOMPARE(FWindow->MainPages->currentIndex(), 0);
}

void TTestExplorer::FolderNamedLikeAScriptOnlyOpensAndCloses() {
  const QString Folder = MakeFolder("scripts", {"old.src/", "old.src/inner.src"});
  QVERIFY(ShowFolder(Folder));
  // Texts must stay empty at the end. Any message box raised by double-clicking the folder fails
  // the test.
  const TMessageBoxAnswerer Answerer;
  const QString Old = Folder + "/old.src";
  DoubleClickItem(Old);
  // The first double-click only expands the folder; no tab is opened for it.
  QVERIFY(FTree->isExpanded(FTree->IndexOf(Old)));
  // The folder's children load asynchronously, so the test waits for inner.src to get an index.
  QTRY_VERIFY(FTree->IndexOf(Old + "/inner.src").isValid());
  DoubleClickItem(Old);
  QVERIFY(!FTree->isExpanded(FTree->IndexOf(Old)));
  QCOMPARE(FWindow->MainPages->count(), 0);
  QCOMPARE(Answerer.Texts, QStringList());
}

void TTestExplorer::MakeRootSurvivesARestart() {
  const QString Folder = MakeFolder("scripts", {"sub/", "sub/a.src"});
  // The tree is rooted at the parent, so that Folder is an item that can be selected.
  QVERIFY(ShowFolder(QFileInfo(Folder).absolutePath()));
  Select(Folder);
  FWindow->BtnExplorerMakeRoot->trigger();
  QCOMPARE(FTree->RootPath(), Folder);
  // The root index must resolve to the same path, not just the stored string.
  QCOMPARE(FTree->FolderOf(FTree->rootIndex()).PathName, Folder);
  // close must succeed; it is what saves the root that a new window reads.
  QVERIFY(FWindow->close());

  // A second window built from scratch must start at the saved root.
  TFrmPrincipal Next;
  QCOMPARE(Next.TreeFileExplorer->RootPath(), Folder);
  QCOMPARE(Next.TreeFileExplorer->FolderOf(Next.TreeFileExplorer->rootIndex()).PathName, Folder);
}

void TTestExplorer::MakeRootOn_data() {
  QTest::addColumn<QString>("Selected");  // relative to the fixture; null for no selection
  QTest::addColumn<QString>("Root");
  QTest::newRow("a folder") << "scripts/sub" << "scripts/sub";
  // With a file selected, its containing folder becomes the root.
  QTest::newRow("a file: its folder") << "scripts/sub/a.src" << "scripts/sub";
  QTest::newRow("nothing selected: the top") << QString() << QString();
}

void TTestExplorer::MakeRootOn() {
  QFETCH(QString, Selected);
  QFETCH(QString, Root);
  const QString Folder = MakeFolder("scripts", {"sub/", "sub/a.src"});
  // Visiting sub and coming back loads sub's items, so a.src has an index to select; the tree ends
  // rooted at Folder.
  QVERIFY(ShowFolder(Folder));
  QVERIFY(ShowFolder(Folder + "/sub"));
  QVERIFY(ShowFolder(Folder));
  // A null Selected means no selection at all; clearing makes MakeRoot fall back to the top.
  if (Selected.isNull())
    FTree->selectionModel()->clear();
  else
    Select(FFixture.Path(Selected));
  FWindow->BtnExplorerMakeRoot->trigger();
  QCOMPARE(FTree->RootPath(), Root.isNull() ? QString() : FFixture.Path(Root));
}

void TTestExplorer::RestoreRootShowsTheTop() {
  const QString Folder = MakeFolder("scripts", {"a.src"});
  QVERIFY(ShowFolder(Folder));
  // Restoring leaves an empty root path and an invalid root index, which shows the top of the file
  // system.
  FWindow->BtnExplorerRestoreRoot->trigger();
  QCOMPARE(FTree->RootPath(), QString());
  QVERIFY(!FTree->rootIndex().isValid());
  // The top level loads asynchronously.
  QTRY_VERIFY(FTree->model()->rowCount() > 0);
  // The first top-level item is the file-system root, for example "/" on Unix.
  QCOMPARE(FTree->FolderOf(FTree->model()->index(0, 0)).PathName, QDir::rootPath());
  QVERIFY(FWindow->close());
  // The empty root is also what gets saved.
  QCOMPARE(TSettings().ExplorerRoot, QString());
}

void TTestExplorer::RightClickSelects() {
  const QString Folder = MakeFolder("scripts", {"a.src", "b.src"});
  QVERIFY(ShowFolder(Folder));
  Select(Folder + "/a.src");
  const QModelIndex Item = FTree->IndexOf(Folder + "/b.src");
  // A right click on b.src must move the selection away from a.src, so context actions work on the
  // clicked item.
  QTest::mouseClick(FTree->viewport(), Qt::RightButton, {}, FTree->visualRect(Item).center());
  QCOMPARE(FTree->SelectedFolder().PathName, Folder + "/b.src");
}

void TTestExplorer::TipShowsPathAndSize() {
  const QString Folder = MakeFolder("scripts", {"sub/"});
  QVERIFY(WriteBytes(Folder + "/a.src", QByteArray(2048, 'x')));
  QVERIFY(ShowFolder(Folder));
  const QString FileTip = FTree->IndexOf(Folder + "/a.src").data(Qt::ToolTipRole).toString();
  QVERIFY2(FileTip.contains(Folder + "/a.src"), qPrintable(FileTip));
  // The size uses the locale's data size format, for example "2.00 KiB" for 2048 bytes.
  QVERIFY2(FileTip.contains(QLocale().formattedDataSize(2048)), qPrintable(FileTip));
  // A folder's tip is its path alone, with no size.
  QCOMPARE(FTree->IndexOf(Folder + "/sub").data(Qt::ToolTipRole).toString(), Folder + "/sub");
}

void TTestExplorer::ExpandAllStopsAtLinksAndKeepsTheWindowAnswering() {
  // A chain of folders deeper than Expand all reaches, each holding a link back to its parent
  // and one to itself.
  QString Chain = QStringLiteral("tree");
  QStringList Folders;
  // Builds tree/d0/d1/... with ExpandDepth + 3 folders, so for ExpandDepth 4 that is d0 to d6.
  for (int Depth = 0; Depth <= TShellTree::ExpandDepth + 2; ++Depth) {
    Chain += QStringLiteral("/d%1").arg(Depth);
    Folders.append(FFixture.Path(Chain));
    QVERIFY(QDir().mkpath(Folders.constLast()));
    // "up" and "self" are symbolic links that form cycles. An expand that followed links would
    // never reach an end.
    QVERIFY(QFile::link(QStringLiteral(".."), Folders.constLast() + "/up"));
    QVERIFY(QFile::link(QStringLiteral("."), Folders.constLast() + "/self"));
  }
  QVERIFY(ShowFolder(FFixture.Path("tree")));
  // The spy is connected before the trigger, so a finish during trigger is still counted.
  QSignalSpy Finished(FTree, &TShellTree::ExpandAllFinished);
  FWindow->BtnExplorerExpand->trigger();
  bool AnsweredWhileExpanding = false;
  // The zero-delay timer runs on the next pass of the event loop. If Expand all blocked the loop
  // until done, Expanding() would already be false there.
  QTimer::singleShot(0, this, [&] { AnsweredWhileExpanding = FTree->Expanding(); });
  QTRY_COMPARE(Finished.count(), 1);
  QVERIFY(AnsweredWhileExpanding);
  QVERIFY(!FTree->Expanding());

  // Folders are opened down to the depth Expand all reaches, links never.
  for (int Depth = 0; Depth < Folders.size(); ++Depth) {
    const QModelIndex Folder = FTree->IndexOf(Folders[Depth]);
    // Only folders with Depth < ExpandDepth - 1 are open. With ExpandDepth 4, d0 to d2 are
    // expanded and d3 onward stay closed.
    QCOMPARE(FTree->isExpanded(Folder), Depth < TShellTree::ExpandDepth - 1);
    if (Depth < TShellTree::ExpandDepth - 1) {
      // The links are listed as items but never expanded.
      QVERIFY(FTree->IndexOf(Folders[Depth] + "/up").isValid());
      QVERIFY(!FTree->isExpanded(FTree->IndexOf(Folders[Depth] + "/up")));
      QVERIFY(!FTree->isExpanded(FTree->IndexOf(Folders[Depth] + "/self")));
    }
  }
}

void TTestExplorer::ExpandAllFromTheSelectedFolder() {
  const QString Folder = MakeFolder("scripts", {"one/", "one/inner/", "one/inner/a.src", "two/", "two/inner/"});
  QVERIFY(ShowFolder(Folder));
  Select(Folder + "/one");
  QSignalSpy Finished(FTree, &TShellTree::ExpandAllFinished);
  FWindow->BtnExplorerExpand->trigger();
  QTRY_COMPARE(Finished.count(), 1);
  QVERIFY(FTree->isExpanded(FTree->IndexOf(Folder + "/one")));
  QVERIFY(FTree->isExpanded(FTree->IndexOf(Folder + "/one/inner")));
  QVERIFY(FTree->IndexOf(Folder + "/one/inner/a.src").isValid());
  // A selected folder limits Expand all to that branch; its sibling two stays closed.
  QVERIFY(!FTree->isExpanded(FTree->IndexOf(Folder + "/two")));
}

void TTestExplorer::CollapseAllClosesEverything() {
  const QString Folder = MakeFolder("scripts", {"one/", "one/inner/", "two/"});
  QVERIFY(ShowFolder(Folder));
  QSignalSpy Finished(FTree, &TShellTree::ExpandAllFinished);
  // No item is selected in a fresh window, so Expand all starts from the root.
  FWindow->BtnExplorerExpand->trigger();
  QTRY_COMPARE(Finished.count(), 1);
  QVERIFY(FTree->isExpanded(FTree->IndexOf(Folder + "/one/inner")));
  FWindow->BtnExplorerCollapse->trigger();
  for (const char *Name : {"one", "one/inner", "two"})
    QVERIFY2(!FTree->isExpanded(FTree->IndexOf(Folder + "/" + Name)), Name);
}

void TTestExplorer::ToolbarWrapsWhenNarrow() {
  TToolStrip *Strip = FWindow->dxBarDockControl1;
  const QList<QAction *> Order = {FWindow->BtnExplorerExpand,     FWindow->BtnExplorerCollapse,
                                  FWindow->BtnExplorerMakeRoot,   FWindow->BtnExplorerRestoreRoot,
                                  FWindow->BtnExplorerShowSRC,    FWindow->BtnExplorerShowINC,
                                  FWindow->BtnExplorerShowCFG,    FWindow->BtnSearchFindInFiles};
  QList<QAction *> Shown;
  for (QAction *Action : Strip->actions())
    if (!Action->isSeparator()) Shown.append(Action);
  // Separators are skipped, so only the buttons' order is compared.
  QCOMPARE(Shown, Order);

  // Waits for the layout to give the explorer its width of 210 pixels.
  QTRY_COMPARE(FWindow->PnlExplorer->width(), 210);
  // The height of one row of buttons, measured while all of them still fit on one line.
  const int OneLine = Strip->ButtonOf(Order.first())->height();
  FWindow->SetPanelWidths(70, 210);
  QTRY_COMPARE(FWindow->PnlExplorer->width(), 70);
  // At 70 pixels the eight buttons need at least three rows.
  QTRY_VERIFY(Strip->height() >= 3 * OneLine);
  // Every button is there to be pressed, inside the strip and clear of the others.
  QList<QRect> Taken;
  // Each button is checked against every button placed before it, so no two overlap.
  for (QAction *Action : Order) {
    const QToolButton *Button = Strip->ButtonOf(Action);
    QVERIFY(Button->isVisible());
    QVERIFY(Strip->rect().contains(Button->geometry()));
    for (const QRect &Other : Taken) QVERIFY(!Other.intersects(Button->geometry()));
    Taken.append(Button->geometry());
  }
  // The tree starts below the last line of buttons.
  QVERIFY(FTree->geometry().top() >= Strip->geometry().bottom());
}

void TTestExplorer::SnippetInsertsItsText_data() {
  QTest::addColumn<QString>("Box");
  QTest::addColumn<QString>("Text");
  // Each row pairs a box's object name with its exact text. Every text has a blank middle line and
  // ends with CRLF.
  QTest::newRow("program") << "cxMemo2" << "program Name(parameters)\r\n\r\nendprogram\r\n";
  QTest::newRow("function") << "cxMemo8" << "function Name(parameters)\r\n\r\nendfunction\r\n";
  QTest::newRow("if") << "cxMemo7" << "if(condition)\r\n\r\nendif\r\n";
  QTest::newRow("case") << "cxMemo6" << "case(statements)\r\n\r\nendcase\r\n";
  QTest::newRow("for") << "cxMemo5" << "for(variable; loop-condition; increment)\r\n\r\nendfor\r\n";
  QTest::newRow("foreach") << "cxMemo4" << "foreach entry in entries\r\n\r\nendforeach\r\n";
  QTest::newRow("while") << "cxMemo3" << "while(condition)\r\n\r\nendwhile\r\n";
  QTest::newRow("repeat") << "cxMemo9" << "repeat\r\n\r\nuntil(expression)\r\n";
  QTest::newRow("do") << "cxMemo1" << "do\r\n\r\ndowhile(expression)\r\n";
}

void TTestExplorer::SnippetInsertsItsText() {
  QFETCH(QString, Box);
  QFETCH(QString, Text);
  TTextBox *Snippet = this->Snippet(Box);
  QVERIFY(Snippet);
  QVERIFY(Snippet->isReadOnly());
  QCOMPARE(Snippet->lineWrapMode(), QPlainTextEdit::NoWrap);
  // 48 is the box height that the panel size checks at the end build on.
  QCOMPARE(Snippet->height(), 48);
  QCOMPARE(Snippet->font().family(), QStringLiteral("Tahoma"));
  QCOMPARE(Snippet->font().pointSize(), 8);
  QCOMPARE(Snippet->toolTip(), QStringLiteral("Double-click to insert a code block"));
  // The cursor is checked on the viewport, where the mouse actually is; initTestCase mapped
  // crHandPoint to this shape.
  QCOMPARE(Snippet->viewport()->cursor().shape(), Qt::PointingHandCursor);

  FWindow->EditorNew(pftScript);
  FWindow->CurrentEditor()->Memo->SetText("first\r\nlast");
  // Puts the caret at the start of the second line, so the block goes in between the two lines.
  // Text() ends every line with CRLF, including "last".
  FWindow->CurrentEditor()->Memo->SetCursor(0, 1);
  // Scrolls the box into view so the double-click lands on it.
  FWindow->CodeBlocks->findChild<QScrollArea *>()->ensureWidgetVisible(Snippet);
  DoubleClick(Snippet->viewport());
  QCOMPARE(FWindow->CurrentEditor()->Memo->Text(), "first\r\n" + Text + "last\r\n");
  // The box itself never changes.
  QCOMPARE(Snippet->LinesText(), Text);
}

void TTestExplorer::SnippetDoesNothingWithoutAnEditor() {
  const TMessageBoxAnswerer Answerer;
  TTextBox *Repeat = Snippet("cxMemo9");
  // With no editor open, a double-click must neither create a tab nor raise a message box.
  DoubleClick(Repeat->viewport());
  QCOMPARE(FWindow->MainPages->count(), 0);

  FWindow->EditorNew(pftScript);
  TFrmEditor *Editor = FWindow->CurrentEditor();
  // Help becomes the active page while an editor is open.
  FWindow->MainRibbonHelpButtonClick();
  QVERIFY(FWindow->ActiveHelp());
  DoubleClick(Repeat->viewport());
  // The editor keeps the single empty line of a new document and stays unmodified; the snippet
  // does not reach a page that is not active.
  QCOMPARE(Editor->Memo->Text(), QStringLiteral("\r\n"));
  QVERIFY(!Editor->Memo->Modified());
  QVERIFY(FWindow->ActiveHelp());
  QCOMPARE(Answerer.Texts, QStringList());
}

void TTestExplorer::NarrowWindowKeepsTheDocumentsInSight() {
  FWindow->EditorNew(pftScript);
  FWindow->resize(420, FWindow->height());
  // The window may keep a minimum width, so up to 430 pixels is accepted.
  QTRY_VERIFY(FWindow->width() <= 430);
  QTRY_VERIFY(FWindow->MainPages->width() >= 150);
  // Both side panels together must leave more than 150 of the 420 pixels for the document tabs.
  QVERIFY(FWindow->PnlExplorer->width() + FWindow->PnlCodeBlocks->width() < 420 - 150);
}

void TTestExplorer::SnippetsScrollInAShortWindow() {
  // All nine boxes once needed a window over 600 pixels high; the panel now asks for a fraction.
  QVERIFY(FWindow->PnlCodeBlocks->minimumSizeHint().height() < 9 * 48 / 3);
  FWindow->resize(FWindow->width(), 420);
  QTRY_VERIFY(FWindow->PnlCodeBlocks->height() < 9 * 48);
  auto *Scroller = FWindow->CodeBlocks->findChild<QScrollArea *>();
  QTRY_VERIFY(Scroller->verticalScrollBar()->isVisible());
  // The wheel over a box scrolls the panel.
  TTextBox *First = Snippet("cxMemo2");
  const QPoint Inside(10, 10);
  // An angle delta of -120 is one wheel notch toward the user, which scrolls down.
  QWheelEvent Wheel(Inside, First->viewport()->mapToGlobal(Inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // As the window system delivers it, so that a widget that cannot scroll passes it on.
  QSpontaneKeyEvent::setSpontaneous(&Wheel);
  // notify is the path a real event takes, so a wheel event the box ignores moves up to the scroll
  // area.
  qApp->notify(First->viewport(), &Wheel);
  QVERIFY(Scroller->verticalScrollBar()->value() > 0);
  // Nor does Ctrl with the wheel make a box's text larger.
  QWheelEvent Zoom(Inside, First->viewport()->mapToGlobal(Inside), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&Zoom);
  qApp->notify(First->viewport(), &Zoom);
  QCOMPARE(First->font().pointSize(), 8);
  TTextBox *Last = Snippet("cxMemo1");
  Scroller->ensureWidgetVisible(Last);
  // The box's rectangle in the scroll area's viewport coordinates.
  const QRect Shown(Last->mapTo(Scroller->viewport(), QPoint(0, 0)), Last->size());
  QVERIFY(Scroller->viewport()->rect().contains(Shown));
  // The boxes take the panel's width, without a scroll bar of their own.
  QVERIFY(Last->width() > Scroller->viewport()->width() - 10);
}

QTEST_MAIN(TTestExplorer)
#include "test_explorer.moc"
