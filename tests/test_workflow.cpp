// Everyday work in the main window: the standard keys, files from the command line and from a
// second start, one tab per file, the window's place, recent files, files changed by other
// programs, the tab menu, the editor's right click and About.

#include "common/uCommon.h"
#include "controls/uCodeMemo.h"
#include "controls/uIniFile.h"
#include "controls/uRibbon.h"
#include "editor/uEditor.h"
#include "settings/uRecentFiles.h"
#include "settings/uSettings.h"
#include "shell/uEditorPage.h"
#include "shell/uInstance.h"
#include "shell/uPrincipal.h"
#include "shell/uWindowPlacement.h"
#include "tests/uTestHelpers.h"
#include "tests/uWindowFixture.h"

#include <Qsci/qsciglobal.h>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMenu>
#include <QProcess>
#include <QSaveFile>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Closes every modal window that opens while it lives without confirming it (a save question is
// cancelled).
class TModalCloser : public QObject {
public:
  // Ends each modal dialog that appears while the object lives. The timer keeps firing inside a
  // dialog's own exec() loop, so a key or action that opens a dialog still returns to the test.
  // Only QDialog subclasses are ended, and done(Rejected) makes their exec() return Rejected.
  TModalCloser() {
    connect(&FTimer, &QTimer::timeout, this, [this] {
      if (auto *Dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
        // Not reject(): the program's own dialogs do not close on Escape.
        Dialog->done(QDialog::Rejected);
      }
    });
    // A 5 ms interval ends a dialog almost at once, so a test does not sit waiting on it.
    FTimer.start(5);
  }

private:
  // As a member, the timer stops when the closer is destroyed, so dialogs are only ended within
  // the closer's scope in the test.
  QTimer FTimer;
};

// A socket file that nobody listens on, as a program that crashed leaves it.
bool MakeStaleSocket(const QString &APath) {
  // Binds a Unix socket to the path and closes it without listen(). This leaves the socket file
  // behind with no process accepting on it. False means no such file could be made.
  const int Socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (Socket < 0) return false;
  sockaddr_un Address{};
  Address.sun_family = AF_UNIX;
  const QByteArray Path = QFile::encodeName(APath);
  // The path must leave at least one byte of sun_path free, so that the zero-initialised Address
  // keeps it terminated.
  if (Path.size() >= qsizetype(sizeof(Address.sun_path))) return false;
  std::copy(Path.begin(), Path.end(), Address.sun_path);
  // Binding to a path name creates the socket file. Closing the descriptor does not remove that
  // file, and the exists check below relies on this.
  const bool Bound = ::bind(Socket, reinterpret_cast<sockaddr *>(&Address), sizeof(Address)) == 0;
  ::close(Socket);
  return Bound && QFileInfo::exists(APath);
}

// Returns the menu's captions in order, with "|" for each separator, so one list compare checks
// both the entries and their grouping.
QStringList Captions(const QMenu *AMenu) {
  QStringList Texts;
  for (const QAction *Action : AMenu->actions()) Texts.append(Action->isSeparator() ? QStringLiteral("|") : Action->text());
  return Texts;
}

}  // namespace

// Each private slot runs against a fresh main window. init starts the fixture before every test
// and cleanup stops it after, so no tab or watcher carries over from one test to the next.
class TTestWorkflow : public QObject {
  Q_OBJECT

private:
  TWindowFixture FFixture;
  // Set in init from the fixture, and only valid between init and cleanup.
  TFrmPrincipal *FWindow = nullptr;

  QString Path(const QString &AName) const { return FFixture.Path(AName); }
  TFrmEditor *Editor(int AIndex) const { return FFixture.Page(AIndex)->EditorForm; }
  // Writes the bytes, opens the file and returns whichever editor is current afterwards. A failed
  // write yields nullptr, so QVERIFY(Open(...)) fails at once rather than later on a missing file.
  TFrmEditor *Open(const QString &AName, const QByteArray &ABytes) {
    if (!WriteBytes(Path(AName), ABytes)) return nullptr;
    FWindow->EditorOpen(Path(AName));
    return FWindow->CurrentEditor();
  }
  // Returns the file names in tab order, as each page's editor reports them.
  QStringList TabFiles() const {
    QStringList Files;
    for (int Index = 0; Index < FWindow->MainPages->count(); ++Index)
      Files.append(Editor(Index)->EditorFileName());
    return Files;
  }
  // Another program writes the file: in place, or as a new file renamed over it.
  static bool WriteElsewhere(const QString &AFileName, const QByteArray &ABytes, bool ARename) {
    // Writing in place keeps the same file. QSaveFile writes a temporary file and renames it over
    // the path on commit, so afterwards the path names a new file. The rows of
    // UnmodifiedDocumentFollowsItsFile run both ways.
    if (!ARename) return WriteBytes(AFileName, ABytes);
    QSaveFile File(AFileName);
    // A short write or a failed commit returns false. Because of the && chain, commit is only
    // reached after a full write.
    return File.open(QIODevice::WriteOnly) && File.write(ABytes) == ABytes.size() && File.commit();
  }

private slots:
  void init() {
    // A failed start fails the test before its body runs.
    QVERIFY(FFixture.Start());
    FWindow = FFixture.Window();
  }
  void cleanup() { FFixture.Stop(); }

  void KeysReachTheirCommandsFromTheText_data();
  void KeysReachTheirCommandsFromTheText();
  void PageKeysMoveRoundAndClose();
  void SaveKeyWritesTheFile();
  void CommandLineOpensEachFile();
  void SecondStartHandsItsFilesOver();
  void StaleSocketIsReplacedAndALiveOneKept();
  void OneTabPerFile();
  void PlaceOnScreens_data();
  void PlaceOnScreens();
  void BoundsText_data();
  void BoundsText();
  void ClosingStoresTheWindowPlace();
  void WindowPlaceComesBack_data();
  void WindowPlaceComesBack();
  void RecentFilesNewestFirstOnceAndTen();
  void RecentFilesThroughTheWindow();
  void UnmodifiedDocumentFollowsItsFile_data();
  void UnmodifiedDocumentFollowsItsFile();
  void ModifiedDocumentAsks_data();
  void ModifiedDocumentAsks();
  void DeletedFileLeavesTheDocumentModified();
  void OwnSaveIsNoChange();
  void TabMenuActsOnTheClickedTab();
  void MiddleClickClosesATab();
  void RightClickMovesTheCaretOutsideTheSelection();
  void AboutNamesTheVersions();
};

// Each row gives a key, the object name of the action it must trigger, and the tooltip that must
// name that key. This keeps a shortcut and the text that shows it from drifting apart. Ctrl+F4 is
// a second key for Close, whose tip names only Ctrl+W.
void TTestWorkflow::KeysReachTheirCommandsFromTheText_data() {
  QTest::addColumn<QKeyCombination>("key");
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("tip");
  QTest::newRow("Ctrl+N") << (Qt::CTRL | Qt::Key_N) << "BtnFileNew" << "New (Ctrl+N)";
  QTest::newRow("Ctrl+O") << (Qt::CTRL | Qt::Key_O) << "BtnFileOpen" << "Open (Ctrl+O)";
  QTest::newRow("Ctrl+S") << (Qt::CTRL | Qt::Key_S) << "BtnFileSave" << "Save (Ctrl+S)";
  QTest::newRow("Ctrl+Shift+S") << (Qt::CTRL | Qt::SHIFT | Qt::Key_S) << "BtnFileSaveAs" << "Save as.. (Ctrl+Shift+S)";
  QTest::newRow("Ctrl+W") << (Qt::CTRL | Qt::Key_W) << "BtnFileClose" << "Close (Ctrl+W)";
  QTest::newRow("Ctrl+F4") << (Qt::CTRL | Qt::Key_F4) << "BtnFileClose" << "Close (Ctrl+W)";
  QTest::newRow("Ctrl+Tab") << (Qt::CTRL | Qt::Key_Tab) << "BtnPageNext" << "Next page (Ctrl+Tab)";
  QTest::newRow("Ctrl+Shift+Tab") << (Qt::CTRL | Qt::SHIFT | Qt::Key_Tab) << "BtnPagePrevious"
                                  << "Previous page (Ctrl+Shift+Tab)";
  // What an X11 keyboard sends for Ctrl+Shift+Tab.
  QTest::newRow("Ctrl+Shift+Backtab") << (Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab) << "BtnPagePrevious"
                                      << "Previous page (Ctrl+Shift+Tab)";
  QTest::newRow("Ctrl+G") << (Qt::CTRL | Qt::Key_G) << "BtnSearchGoToLine" << "Go to line (Ctrl+G)";
  QTest::newRow("Ctrl+B") << (Qt::CTRL | Qt::Key_B) << "BtnSearchSaveBookmark" << "Set bookmark (Ctrl+B)";
  QTest::newRow("Ctrl+Q") << (Qt::CTRL | Qt::Key_Q) << "BtnExit" << "Exit (Ctrl+Q)";
}

// Keys are sent to the focused text control, the widget that would swallow them first. The spy
// must count exactly one trigger: 0 means the key never reached the action, and 2 means it fired
// twice.
void TTestWorkflow::KeysReachTheirCommandsFromTheText() {
  QFETCH(QKeyCombination, key);
  QFETCH(QString, item);
  QFETCH(QString, tip);
  QAction *Action = FWindow->findChild<QAction *>(item);
  QVERIFY(Action);
  QCOMPARE(Action->toolTip(), tip);

  FWindow->EditorNew(pftScript);
  TFrmEditor *Document = FWindow->CurrentEditor();
  Document->Memo->setFocus();
  // A change, so that Save is live.
  QTest::keyClick(Document->Memo, Qt::Key_A);
  // The spy is made after typing "a", so only the key under test is counted.
  QSignalSpy Triggered(Action, &QAction::triggered);
  // keyClick would block in any dialog the command opens; the closer ends it. A cancelled save
  // question also keeps Document alive for the check below.
  const TModalCloser Closer;
  // The QKeyCombination is split into the key and its modifiers, as keyClick takes them.
  QTest::keyClick(Document->Memo, key.key(), key.keyboardModifiers());
  QCOMPARE(Triggered.count(), 1);
  // The text control kept nothing of the key for itself.
  QCOMPARE(Document->Memo->Lines(), QStringList({"a"}));
}

void TTestWorkflow::PageKeysMoveRoundAndClose() {
  for (const char *Name : {"one.src", "two.src", "three.src"}) QVERIFY(Open(Name, "x\r\n"));
  QWidget *Keys = FWindow->CurrentEditor()->Memo;
  const auto Active = [this] { return QFileInfo(FWindow->CurrentEditor()->EditorFileName()).fileName(); };
  // After opening, three.src is current. Ctrl+Tab from the last tab wraps round to the first.
  QTest::keyClick(Keys, Qt::Key_Tab, Qt::ControlModifier);
  QCOMPARE(Active(), QStringLiteral("one.src"));
  // After a page change the focus is on another editor, so later keys go to
  // QApplication::focusWidget(). Backtab wraps from the first tab to the last, then steps back to
  // two.src.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(Active(), QStringLiteral("three.src"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(Active(), QStringLiteral("two.src"));
  // Closing two.src at index 1 makes three.src, the tab to its right, active. Ctrl+F4 then closes
  // three.src, and one.src is left.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
  QCOMPARE(FWindow->MainPages->count(), 2);
  QCOMPARE(Active(), QStringLiteral("three.src"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
  QCOMPARE(FWindow->MainPages->count(), 1);
  QCOMPARE(Active(), QStringLiteral("one.src"));
}

void TTestWorkflow::SaveKeyWritesTheFile() {
  TFrmEditor *Document = Open("keys.src", "abc\r\n");
  QVERIFY(Document);
  Document->Memo->setFocus();
  // After opening, the caret sits at the start, so Z gives "zabc". The file keeps its CRLF ending,
  // and saving clears the modified flag.
  QTest::keyClick(Document->Memo, Qt::Key_Z);
  QTest::keyClick(Document->Memo, Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(ReadBytes(Path("keys.src")), QByteArray("zabc\r\n"));
  QVERIFY(!Document->Memo->Modified());

  // The script answers the Save as chooser with copy.src, and Done() checks that every step was
  // used.
  TModalScript Script;
  Script.Then(Script.Choose(Path("copy.src")));
  QTest::keyClick(Document->Memo, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  QVERIFY(Script.Done());
  QCOMPARE(ReadBytes(Path("copy.src")), QByteArray("zabc\r\n"));
}

// A missing file in the middle of the list is reported in exactly one message that names it. The
// files around it still open, in the order given.
void TTestWorkflow::CommandLineOpensEachFile() {
  QVERIFY(WriteBytes(Path("a.src"), "a\r\n"));
  QVERIFY(WriteBytes(Path("b.inc"), "b\r\n"));
  TMessageBoxAnswerer Answerer;
  FWindow->OpenFiles({Path("a.src"), Path("missing.src"), Path("b.inc")});
  QCOMPARE(TabFiles(), QStringList({Path("a.src"), Path("b.inc")}));
  QCOMPARE(Answerer.Texts.size(), 1);
  QVERIFY2(Answerer.Texts.constFirst().contains(Path("missing.src")), qPrintable(Answerer.Texts.constFirst()));
}

// The second start runs in work with relative names. Tabs holding absolute paths under work show
// the names were resolved against that directory before being handed over.
void TTestWorkflow::SecondStartHandsItsFilesOver() {
  QVERIFY(QDir(Path("")).mkpath("work/sub"));
  QVERIFY(WriteBytes(Path("work/a.src"), "a\r\n"));
  QVERIFY(WriteBytes(Path("work/sub/b.inc"), "b\r\n"));
  const QString Name = Path("instance");
  TInstanceServer Server;
  QVERIFY(Server.Listen(Name));
  connect(&Server, &TInstanceServer::FilesReceived, FWindow, &TFrmPrincipal::OpenHandedOverFiles);

  QProcess Second;
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  // VEK_INSTANCE_NAME is set to the name this server listens on, inside the test's directory. The
  // offscreen platform lets the process start without a display.
  Environment.insert("VEK_INSTANCE_NAME", Name);
  Environment.insert("QT_QPA_PLATFORM", "offscreen");
  Second.setProcessEnvironment(Environment);
  Second.setWorkingDirectory(Path("work"));
  Second.start(QStringLiteral(VEK_PROGRAM), {"a.src", "sub/b.inc"});
  QVERIFY(Second.waitForStarted());
  // The second start ends as soon as this window has its files; this loop answers it meanwhile.
  QTRY_VERIFY_WITH_TIMEOUT(Second.state() == QProcess::NotRunning, 20000);
  // The process is killed only after the timeout, so no process outlives a failed test. Exit
  // status and code then show whether it ended by itself with 0.
  if (Second.state() != QProcess::NotRunning) Second.kill();
  QCOMPARE(Second.exitStatus(), QProcess::NormalExit);
  QCOMPARE(Second.exitCode(), 0);
  // QTRY is used because the files arrive through FilesReceived, which can be handled after the
  // process has already ended.
  QTRY_COMPARE(TabFiles(), QStringList({Path("work/a.src"), Path("work/sub/b.inc")}));
}

// The socket file exists but nothing accepts on it, so HandOver fails, yet Listen must still
// succeed on that name. A live server on the same name is left alone: the second Listen fails and
// the file stays.
void TTestWorkflow::StaleSocketIsReplacedAndALiveOneKept() {
  const QString Name = Path("crashed");
  QVERIFY(MakeStaleSocket(Name));
  QVERIFY(!TInstanceServer::HandOver(Name, {Path("a.src")}));
  TInstanceServer Server;
  QVERIFY(Server.Listen(Name));
  QLocalSocket Client;
  Client.connectToServer(Name);
  // A connected client shows the new server really accepts on the name.
  QVERIFY(Client.waitForConnected(2000));
  // A program that answers keeps its name.
  TInstanceServer Another;
  QVERIFY(!Another.Listen(Name));
  QVERIFY(QFileInfo::exists(Name));
}

// Opens a.src under three spellings: the same path, a path through sub/.. (sub must exist for it
// to resolve) and a symbolic link. Each time b.src is made current first. A current index of 0 and
// a count of 2 then show the existing tab was chosen, not a new one opened.
void TTestWorkflow::OneTabPerFile() {
  QVERIFY(QDir(Path("")).mkpath("sub"));
  QVERIFY(Open("a.src", "a\r\n"));
  QVERIFY(Open("b.src", "b\r\n"));
  QVERIFY(QFile::link(Path("a.src"), Path("link.src")));
  // An in-memory change to b.src that any rereading would lose.
  FWindow->CurrentEditor()->Memo->LoadLines({"b changed"});
  for (const QString &Name : {Path("a.src"), Path("sub/../a.src"), Path("link.src")}) {
    FWindow->MainPages->setCurrentIndex(1);
    FWindow->EditorOpen(Name);
    QCOMPARE(FWindow->MainPages->count(), 2);
    QCOMPARE(FWindow->MainPages->currentIndex(), 0);
  }
  // Each document keeps its own text: nothing was read again.
  QCOMPARE(Editor(1)->Memo->Lines(), QStringList({"b changed"}));
  // After adding an unnamed document, b.src is still found at index 1 among three tabs. The
  // unnamed tab matches no file.
  FWindow->EditorNew(pftScript);
  FWindow->EditorOpen(Path("b.src"));
  QCOMPARE(FWindow->MainPages->count(), 3);
  QCOMPARE(FWindow->MainPages->currentIndex(), 1);
}

void TTestWorkflow::PlaceOnScreens_data() {
  QTest::addColumn<QRect>("bounds");
  QTest::addColumn<QRect>("expected");
  // Two screens side by side: 0..999 and 1000..2599 wide, the second one taller.
  QTest::newRow("inside the first") << QRect(100, 100, 600, 400) << QRect(100, 100, 600, 400);
  QTest::newRow("inside the second") << QRect(1200, 700, 600, 400) << QRect(1200, 700, 600, 400);
  // 900..1500 overlaps the first screen by 100 px and the second by 500, so the window moves onto
  // the second with x 1000.
  QTest::newRow("across both, mostly the second") << QRect(900, 100, 600, 400) << QRect(1000, 100, 600, 400);
  // Starting at x 5000, the window ends at x 400, its right edge on the first screen's 1000; y is
  // kept.
  QTest::newRow("off every screen") << QRect(5000, 100, 600, 400) << QRect(400, 100, 600, 400);
  QTest::newRow("above all") << QRect(100, -3000, 600, 400) << QRect(100, 0, 600, 400);
  // A 1500x900 window starting on the first screen shrinks to that screen, 1000x800 at its corner.
  // A 4000x3000 window covers both screens and takes the second, larger one whole.
  QTest::newRow("larger than its screen") << QRect(50, 50, 1500, 900) << QRect(0, 0, 1000, 800);
  QTest::newRow("larger than any") << QRect(-20, -20, 4000, 3000) << QRect(1000, 0, 1600, 1200);
}

// Every row also round-trips through the text form, so any place, even one off every screen, is
// stored unchanged.
void TTestWorkflow::PlaceOnScreens() {
  QFETCH(QRect, bounds);
  QFETCH(QRect, expected);
  QCOMPARE(::PlaceOnScreens(bounds, {QRect(0, 0, 1000, 800), QRect(1000, 0, 1600, 1200)}), expected);
  QCOMPARE(BoundsFromText(BoundsToText(bounds)), std::optional<QRect>(bounds));
}

// Valid text is exactly four comma-separated integers, with blanks allowed around them and a
// positive width and height. Anything else gives no place at all.
void TTestWorkflow::BoundsText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QRect>("expected");
  QTest::newRow("a place") << "-10,20,300,200" << QRect(-10, 20, 300, 200);
  QTest::newRow("blanks") << " 1, 2 ,3,4" << QRect(1, 2, 3, 4);
  QTest::newRow("empty") << "" << QRect();
  QTest::newRow("three numbers") << "1,2,3" << QRect();
  QTest::newRow("five numbers") << "1,2,3,4,5" << QRect();
  QTest::newRow("a word") << "1,two,3,4" << QRect();
  QTest::newRow("no width") << "1,2,0,4" << QRect();
  QTest::newRow("negative height") << "1,2,3,-4" << QRect();
}

void TTestWorkflow::BoundsText() {
  QFETCH(QString, text);
  QFETCH(QRect, expected);
  // value_or maps the empty optional to a null QRect, so rejected rows compare against QRect().
  QCOMPARE(BoundsFromText(text).value_or(QRect()), expected);
}

void TTestWorkflow::ClosingStoresTheWindowPlace() {
  FWindow->setGeometry(40, 50, 700, 650);
  // The normal window's place, also while it is maximised.
  FWindow->setWindowState(Qt::WindowMaximized);
  // Maximising changes geometry(). The test waits until it has, so the stored "40,50,700,650" can
  // only come from the normal place.
  QTRY_VERIFY(FWindow->geometry() != QRect(40, 50, 700, 650));
  QVERIFY(FWindow->close());
  // The place is stored as x,y,width,height under SYSTEM/WindowBounds in the settings file.
  QCOMPARE(TIniFile(TSettings::FilePath()).ReadString("SYSTEM", "WindowBounds", ""), QStringLiteral("40,50,700,650"));
  // The settings store keeps the key when it writes the file.
  TSettings Settings;
  Settings.EditorTabSize = 4;
  Settings.Save();
  QCOMPARE(TIniFile(TSettings::FilePath()).ReadString("SYSTEM", "WindowBounds", ""), QStringLiteral("40,50,700,650"));
}

void TTestWorkflow::WindowPlaceComesBack_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<bool>("asStored");
  // Each no smaller than the window can be.
  QTest::newRow("on the screen") << "40,50,700,650" << true;
  QTest::newRow("off every screen") << "9000,7000,700,650" << false;
  QTest::newRow("larger than the screen") << "0,0,9000,7000" << false;
}

void TTestWorkflow::WindowPlaceComesBack() {
  QFETCH(QString, stored);
  QFETCH(bool, asStored);
  TIniFile Ini(TSettings::FilePath());
  // The stored text is written to the settings file before the window is made, so that ShowStored
  // finds it there.
  Ini.WriteString("SYSTEM", "WindowBounds", stored);
  Ini.UpdateFile();

  TFrmPrincipal Next;
  Next.ShowStored();
  QVERIFY(QTest::qWaitForWindowExposed(&Next));
  const QRect Screen = Next.screen()->availableGeometry();
  // On the screen, and no larger than it, whatever frame the system draws around it.
  const QRect Placed = Next.geometry();
  QVERIFY2(Screen.contains(Placed.topLeft()) && Placed.width() <= Screen.width() && Placed.height() <= Screen.height(),
           qPrintable(BoundsToText(Placed)));
  // Only the row on the screen must come back exactly. The others only need to fit the screen the
  // window ended on.
  if (asStored) QCOMPARE(Next.geometry(), *BoundsFromText(stored));
}

void TTestWorkflow::RecentFilesNewestFirstOnceAndTen() {
  TRecentFiles Recent;
  QStringList Added;
  // Each name goes to the front of Added as it is added, so Added reads newest first: f11, f10 …
  // f0. The list must equal its first MaxCount entries.
  for (int Index = 0; Index < 12; ++Index) {
    Added.prepend(Path(QStringLiteral("f%1.src").arg(Index)));
    Recent.Add(Added.constFirst());
  }
  QCOMPARE(Recent.Files(), Added.mid(0, TRecentFiles::MaxCount));
  // Adding f5 again moves it to the front instead of adding a copy, and the length stays at
  // MaxCount.
  Recent.Add(Path("f5.src"));
  QCOMPARE(Recent.Files().mid(0, 3), QStringList({Path("f5.src"), Path("f11.src"), Path("f10.src")}));
  QCOMPARE(Recent.Files().count(Path("f5.src")), 1);
  QCOMPARE(Recent.Files().size(), TRecentFiles::MaxCount);
  // One file under two names is one entry.
  QVERIFY(WriteBytes(Path("real.src"), "x"));
  QVERIFY(QFile::link(Path("real.src"), Path("alias.src")));
  // real.src and alias.src lead to one file, so the second Add replaces the first entry. The entry
  // keeps the name added last.
  Recent.Add(Path("real.src"));
  Recent.Add(Path("alias.src"));
  QCOMPARE(Recent.Files().mid(0, 2), QStringList({Path("alias.src"), Path("f5.src")}));

  TIniFile Ini(Path("recent.ini"));
  // UpdateFile writes the INI to disk. Loaded reads a new TIniFile on the same path, so the
  // compare covers the file, not an in-memory copy.
  Recent.Save(Ini);
  Ini.UpdateFile();
  TRecentFiles Loaded;
  Loaded.Load(TIniFile(Path("recent.ini")));
  QCOMPARE(Loaded.Files(), Recent.Files());
  // Removing by the real name also drops the entry stored as alias.src.
  Recent.Remove(Path("real.src"));
  QVERIFY(!Recent.Files().contains(Path("alias.src")));
}

void TTestWorkflow::RecentFilesThroughTheWindow() {
  QVERIFY(Open("a.src", "a\r\n"));
  QVERIFY(Open("b.src", "b\r\n"));
  // a.src, b.src and then c.inc, saved from a new include document, enter the list. Opening a.src
  // again while its tab is open still moves it to the front: a, c, b.
  FWindow->EditorNew(pftInclude);
  TModalScript Script;
  Script.Then(Script.Choose(Path("c.inc")));
  FWindow->BtnFileSaveAs->trigger();
  QVERIFY(Script.Done());
  FWindow->EditorOpen(Path("a.src"));
  const QStringList Expected = {Path("a.src"), Path("c.inc"), Path("b.src")};
  QCOMPARE(FWindow->RecentFiles().Files(), Expected);

  // The menu's pane lists them, newest first.
  TRibbonApplicationMenu *Menu = FWindow->MainRibbon->ApplicationMenu();
  // The pane's entries are read after Popup and show file names only, without their folders.
  Menu->Popup(FWindow->mapToGlobal(QPoint(0, 0)));
  QStringList Shown;
  for (const QToolButton *Entry : Menu->ExtraPaneEntries()) Shown.append(Entry->text());
  QCOMPARE(Shown, QStringList({"a.src", "c.inc", "b.src"}));
  Menu->close();

  QVERIFY(FWindow->close());
  // Closing the first window stores the list, and a new window reads it back.
  TFrmPrincipal Next;
  QCOMPARE(Next.RecentFiles().Files(), Expected);

  // A file that is gone says so, and leaves the list.
  QVERIFY(QFile::remove(Path("c.inc")));
  // BtnRecentFilesGetData fills the pane without opening the menu, so entry 1 is c.inc.
  Next.BtnRecentFilesGetData();
  TMessageBoxAnswerer Answerer;
  Next.MainRibbon->ApplicationMenu()->ExtraPaneEntries().at(1)->click();
  QCOMPARE(Answerer.Texts.size(), 1);
  QVERIFY2(Answerer.Texts.constFirst().contains(Path("c.inc")), qPrintable(Answerer.Texts.constFirst()));
  QCOMPARE(Next.RecentFiles().Files(), QStringList({Path("a.src"), Path("b.src")}));
  QCOMPARE(Next.MainPages->count(), 0);
  // One that is there opens.
  Next.MainRibbon->ApplicationMenu()->Popup(QPoint(0, 0));
  Next.MainRibbon->ApplicationMenu()->ExtraPaneEntries().at(1)->click();
  QCOMPARE(Next.MainPages->count(), 1);
  QCOMPARE(Next.RecentFiles().Files(), QStringList({Path("b.src"), Path("a.src")}));
}

void TTestWorkflow::UnmodifiedDocumentFollowsItsFile_data() {
  QTest::addColumn<bool>("rename");
  QTest::newRow("written in place") << false;
  QTest::newRow("renamed over") << true;
}

void TTestWorkflow::UnmodifiedDocumentFollowsItsFile() {
  QFETCH(bool, rename);
  TFrmEditor *Document = Open("watched.src", "one\r\ntwo\r\nthree\r\nfour\r\n");
  QVERIFY(Document);
  Document->Memo->SetCursor(2, 2);
  const TMessageBoxAnswerer Answerer;
  QVERIFY(WriteElsewhere(Path("watched.src"), "ONE\r\nTWO\r\nTHREE\r\nFOUR\r\nFIVE\r\n", rename));
  QTRY_COMPARE(Document->Memo->Lines(), QStringList({"ONE", "TWO", "THREE", "FOUR", "FIVE"}));
  QCOMPARE(Document->Memo->CurY(), 2);
  QVERIFY(!Document->Memo->Modified());
  // Still watched after the first change.
  QVERIFY(WriteElsewhere(Path("watched.src"), "again\r\n", rename));
  QTRY_COMPARE(Document->Memo->Lines(), QStringList({"again"}));
  QCOMPARE(Document->Memo->CurY(), 0);
  QVERIFY(Answerer.Texts.isEmpty());
}

void TTestWorkflow::ModifiedDocumentAsks_data() {
  QTest::addColumn<QMessageBox::StandardButton>("answer");
  QTest::addColumn<QStringList>("expected");
  QTest::newRow("reload") << QMessageBox::Yes << QStringList({"from disk"});
  QTest::newRow("keep the text") << QMessageBox::No << QStringList({"mine"});
}

void TTestWorkflow::ModifiedDocumentAsks() {
  QFETCH(QMessageBox::StandardButton, answer);
  QFETCH(QStringList, expected);
  TFrmEditor *Document = Open("both.src", "old\r\n");
  QVERIFY(Document);
  // SetText makes the document modified, so the outside write must ask. With Yes, the text becomes
  // "from disk" and the modified flag clears; with No, "mine" stays and the document stays
  // modified.
  Document->Memo->SetText("mine");
  TMessageBoxAnswerer Answerer(answer);
  QVERIFY(WriteBytes(Path("both.src"), "from disk\r\n"));
  QTRY_COMPARE(Answerer.Texts.size(), 1);
  QVERIFY2(Answerer.Texts.constFirst().contains(Path("both.src")), qPrintable(Answerer.Texts.constFirst()));
  QTRY_COMPARE(Document->Memo->Lines(), expected);
  QCOMPARE(Document->Memo->Modified(), answer == QMessageBox::No);
  // Kept text is the user's to save: the same change is not asked about again.
  FWindow->BtnFileSave->trigger();
  // Expects the first line plus CRLF, for example "mine\r\n" after No.
  QCOMPARE(ReadBytes(Path("both.src")), expected.constFirst().toLatin1() + "\r\n");
  // 400 ms gives the watcher time to report the save. A count still at 1 shows the program's own
  // write raised no question.
  QTest::qWait(400);
  QCOMPARE(Answerer.Texts.size(), 1);
}

void TTestWorkflow::DeletedFileLeavesTheDocumentModified() {
  TFrmEditor *Document = Open("gone.src", "kept\r\n");
  QVERIFY(Document);
  // An unmodified document has Save off. Removing its file marks it modified and turns Save on
  // while the text stays, so saving writes the text back.
  QVERIFY(!FWindow->BtnFileSave->isEnabled());
  QVERIFY(QFile::remove(Path("gone.src")));
  QTRY_VERIFY(Document->Memo->Modified());
  QVERIFY(FWindow->BtnFileSave->isEnabled());
  QCOMPARE(Document->Memo->Lines(), QStringList({"kept"}));
  FWindow->BtnFileSave->trigger();
  QCOMPARE(ReadBytes(Path("gone.src")), QByteArray("kept\r\n"));
  // Made again by another program: read again.
  QVERIFY(WriteBytes(Path("gone.src"), "back\r\n"));
  QTRY_COMPARE(Document->Memo->Lines(), QStringList({"back"}));
}

void TTestWorkflow::OwnSaveIsNoChange() {
  TFrmEditor *Document = Open("own.src", "old\r\n");
  QVERIFY(Document);
  const TMessageBoxAnswerer Answerer(QMessageBox::No);
  // Each save is followed at once by an edit. If the watcher took a save for an outside change, it
  // would find a modified document and ask. The answerer's No would keep "typing", so only the
  // empty Texts shows no question was asked.
  for (const char *Text : {"first", "second"}) {
    Document->Memo->SetText(QString::fromLatin1(Text));
    FWindow->BtnFileSave->trigger();
    // Typed on right after the save, before the watcher could tell anything.
    Document->Memo->SetText(QStringLiteral("typing"));
  }
  // 600 ms covers the notifications from both saves.
  QTest::qWait(600);
  QVERIFY(Answerer.Texts.isEmpty());
  QCOMPARE(Document->Memo->Lines(), QStringList({"typing"}));
  QVERIFY(Document->Memo->Modified());
}

void TTestWorkflow::TabMenuActsOnTheClickedTab() {
  // Separators show as "|" in the expected captions.
  QCOMPARE(Captions(FWindow->PopupTab),
           QStringList({"Save", "Save as..", "|", "Close", "Close others", "|", "Copy full path"}));
  QVERIFY(Open("a.src", "a\r\n"));
  QVERIFY(Open("b.src", "b\r\n"));
  FWindow->EditorNew(pftScript);
  QTabBar *Tabs = FWindow->MainPages->tabBar();
  // Sends a context-menu event straight to the tab bar at the tab's centre, as a right mouse click
  // would. The menu may show later, hence QTRY.
  const auto RightClick = [Tabs](int AIndex) {
    const QPoint At = Tabs->tabRect(AIndex).center();
    QContextMenuEvent Event(QContextMenuEvent::Mouse, At, Tabs->mapToGlobal(At));
    QApplication::sendEvent(Tabs, &Event);
  };
  RightClick(1);
  QTRY_VERIFY(FWindow->PopupTab->isVisible());
  // The clicked tab becomes current, so the menu's actions act on it, also when triggered after
  // the menu has closed.
  QCOMPARE(FWindow->MainPages->currentIndex(), 1);
  QVERIFY(FWindow->BtnPageCopyPath->isEnabled());
  FWindow->PopupTab->close();
  FWindow->BtnPageCopyPath->trigger();
  // The path is copied with native separators.
  QCOMPARE(QGuiApplication::clipboard()->text(), QDir::toNativeSeparators(Path("b.src")));

  // A new document has no path to copy.
  RightClick(2);
  QTRY_VERIFY(FWindow->PopupTab->isVisible());
  QVERIFY(!FWindow->BtnPageCopyPath->isEnabled());
  FWindow->PopupTab->close();

  RightClick(0);
  QTRY_VERIFY(FWindow->PopupTab->isVisible());
  FWindow->PopupTab->close();
  // Close others on a.src also closes b.src and the unnamed tab. None of them is modified, so
  // nothing asks.
  FWindow->BtnPageCloseOthers->trigger();
  QCOMPARE(TabFiles(), QStringList({Path("a.src")}));
  RightClick(0);
  QTRY_VERIFY(FWindow->PopupTab->isVisible());
  // With one tab left, Close others is off.
  QVERIFY(!FWindow->BtnPageCloseOthers->isEnabled());
  FWindow->PopupTab->close();
  FWindow->BtnFileClose->trigger();
  QCOMPARE(FWindow->MainPages->count(), 0);
}

void TTestWorkflow::MiddleClickClosesATab() {
  QVERIFY(Open("a.src", "a\r\n"));
  TFrmEditor *Modified = Open("b.src", "b\r\n");
  // b.src is modified, so middle-clicking its tab asks. Cancel keeps all three tabs; No closes it
  // without saving.
  Modified->Memo->SetText("changed");
  QVERIFY(Open("c.src", "c\r\n"));
  QTabBar *Tabs = FWindow->MainPages->tabBar();
  {
    TModalScript Script;
    Script.Then(Script.Press(QMessageBox::Cancel));
    QTest::mouseClick(Tabs, Qt::MiddleButton, Qt::NoModifier, Tabs->tabRect(1).center());
    QVERIFY(Script.Done());
    QCOMPARE(FWindow->MainPages->count(), 3);
  }
  {
    TModalScript Script;
    Script.Then(Script.Press(QMessageBox::No));
    QTest::mouseClick(Tabs, Qt::MiddleButton, Qt::NoModifier, Tabs->tabRect(1).center());
    QVERIFY(Script.Done());
  }
  QCOMPARE(TabFiles(), QStringList({Path("a.src"), Path("c.src")}));
  // The active page stays the active page.
  QCOMPARE(FWindow->MainPages->currentIndex(), 1);
  // a.src is unmodified, so its middle click closes it without a question.
  QTest::mouseClick(Tabs, Qt::MiddleButton, Qt::NoModifier, Tabs->tabRect(0).center());
  QCOMPARE(TabFiles(), QStringList({Path("c.src")}));
}

void TTestWorkflow::RightClickMovesTheCaretOutsideTheSelection() {
  FWindow->EditorNew(pftScript);
  TFrmEditor *Document = FWindow->CurrentEditor();
  Document->Memo->LoadLines({"alpha", "beta", "gamma", "delta"});
  Document->Memo->SetSelStart(0, 0);
  Document->Memo->SetSelEnd(3, 1);
  // Maps a column and line to a viewport point through Scintilla's position messages. The +1 and
  // +3 pixels move the point from the returned corner into the character.
  const auto PointOf = [Document](int AX, int AY) {
    const long Position = Document->Memo->positionFromLineIndex(AY, AX);
    return QPoint(int(Document->Memo->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, Position)) + 1,
                  int(Document->Memo->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, Position)) + 3);
  };
  QWidget *Text = Document->Memo->viewport();
  // On the selection: it stays for the menu's commands.
  QTest::mouseClick(Text, Qt::RightButton, Qt::NoModifier, PointOf(2, 0));
  QTRY_VERIFY(Document->PopupEditor->isVisible());
  Document->PopupEditor->close();
  QCOMPARE(Document->Memo->Selection(), QStringLiteral("alpha\r\nbet"));

  // Beside it: the caret goes there, and the menu's command acts on that line.
  QTest::mouseClick(Text, Qt::RightButton, Qt::NoModifier, PointOf(2, 2));
  QTRY_VERIFY(Document->PopupEditor->isVisible());
  QVERIFY(!Document->Memo->hasSelectedText());
  QCOMPARE(Document->Memo->CurY(), 2);
  QCOMPARE(Document->Memo->CurX(), 2);
  // Comment acts on the caret's line, turning "gamma" into "//gamma".
  FWindow->BtnCodeComment->trigger();
  Document->PopupEditor->close();
  QCOMPARE(Document->Memo->Lines(), QStringList({"alpha", "beta", "//gamma", "delta"}));
}

void TTestWorkflow::AboutNamesTheVersions() {
  // The About action must sit behind a button in the application menu. Its text must start with
  // the program name and version. It must then name the Qt version in use at run time, from
  // qVersion(), and the QScintilla version built in, from QSCINTILLA_VERSION_STR.
  bool InMenu = false;
  for (const QToolButton *Entry : FWindow->MainRibbon->ApplicationMenu()->findChildren<QToolButton *>())
    InMenu = InMenu || Entry->defaultAction() == FWindow->BtnAbout;
  QVERIFY(InMenu);
  TModalScript Script;
  Script.Then(Script.Press(QMessageBox::Ok));
  FWindow->BtnAbout->trigger();
  QVERIFY(Script.Done());
  // value(0) gives an empty string when no text was collected, so startsWith then fails with a
  // message.
  const QString Text = Script.Texts.value(0);
  QVERIFY2(Text.startsWith("VEK Scripter\nVersion "), qPrintable(Text));
  QVERIFY2(Text.contains(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())), qPrintable(Text));
  QVERIFY2(Text.contains(QStringLiteral("QScintilla " QSCINTILLA_VERSION_STR)), qPrintable(Text));
}

// QTEST_MAIN makes the application object and runs every private slot. The moc include below is
// needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TTestWorkflow)

#include "test_workflow.moc"
