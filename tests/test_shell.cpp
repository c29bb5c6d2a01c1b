/*
 * Runs the main window end to end, each test against its own temporary application folder. init
 * points the program at a new QTemporaryDir, and cleanup detaches it and puts the default skin
 * back, so no settings, word lists or look carry over from one test to the next. A test usually
 * seeds the Config folder through WriteSettings or raw files, starts a window with StartWindow,
 * then checks the widgets, the bytes left in Config and the texts gathered by a
 * TMessageBoxAnswerer. Layout tests close a first window and start a second one, so what the first
 * wrote is what the second applies.
 */
#include "common/uApplication.h"
#include "common/uCommon.h"
#include "controls/uCodeMemo.h"
#include "controls/uIniFile.h"
#include "controls/uRibbon.h"
#include "controls/uShellTree.h"
#include "controls/uSkins.h"
#include "controls/uStatusBar.h"
#include "controls/uTokenizer.h"
#include "common/uTextFile.h"
#include "editor/uEditor.h"
#include "settings/uSettings.h"
#include "shell/uEditorPage.h"
#include "shell/uPrincipal.h"
#include "tests/uTestHelpers.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Each private slot runs as one test. A slot ending in _data fills rows for the slot of the same
// name, which then runs once per row, with init before and cleanup after every run.
class TTestShell : public QObject {
  Q_OBJECT

private:
  // Made in init and dropped in cleanup, so ConfigPath and WriteSettings only work while a test is
  // running, and every path they give lies in a folder belonging to that test alone.
  std::unique_ptr<QTemporaryDir> FDir;

  // The configuration folder itself, or a file in it.
  QString ConfigPath(const QString &AName = {}) const {
    // FDir->filePath joins onto the temporary path: ConfigPath() gives <temp>/Config, and
    // ConfigPath(SettingsFileName) gives <temp>/Config/ followed by that file name.
    return FDir->filePath(AName.isEmpty() ? QStringLiteral("Config") : "Config/" + AName);
  }
  // A fresh temporary folder has no Config, so it is made first. A failing QVERIFY here only
  // leaves this helper; the calling test then goes on with its own checks.
  void WriteSettings(const QByteArray &ABytes) {
    QVERIFY(QDir(FDir->path()).mkpath("Config"));
    QVERIFY(WriteBytes(ConfigPath(SettingsFileName), ABytes));
  }
  // The returned pointer owns the window, so the window is destroyed when the test's variable
  // leaves scope. Tests that need a closed and freed window keep it in an inner block.
  static std::unique_ptr<TFrmPrincipal> StartWindow() {
    auto Window = std::make_unique<TFrmPrincipal>();
    Window->ShowStored();
    return Window;
  }

private slots:
  void init() {
    FDir = std::make_unique<QTemporaryDir>();
    // Set before any window exists, so the Config folder the window reads and writes is the one
    // inside this test's folder.
    SetAppDir(FDir->path());
  }
  void cleanup() {
    // The application folder is cleared before the temporary folder is deleted. The skin is
    // applied to the whole application (StoredSkin checks QApplication::palette), so it is reset
    // here; otherwise a skin from one test would be the starting look of the next.
    SetAppDir(QString());
    FDir.reset();
    TSkins::ApplySkin(TSkins::DefaultSkinName());
  }

  void FirstStartInAnEmptyFolder();
  void ExistingWordListsAreLeftAlone();
  void FirstScriptIsColoured();
  void CloseStoresTheLayoutAndTheNextStartAppliesIt_data();
  void CloseStoresTheLayoutAndTheNextStartAppliesIt();
  void UnknownWindowStateIsNormal_data();
  void UnknownWindowStateIsNormal();
  void StoredSkin_data();
  void StoredSkin();
  void DeletedRootReportsOnceAndFallsBack();
  void UnmakableConfigFolderIsToldOnce();
  void ExitClosesLikeTheCloseBox();
  void FilesHandedToTheProgramOpenInTabs();
  void FailedLayoutSaveIsShownAndTheWindowStillCloses();
};

void TTestShell::FirstStartInAnEmptyFolder() {
  // Made before the window, so any message shown during start-up lands in Texts.
  const TMessageBoxAnswerer Answerer;
  const auto Window = StartWindow();
  QVERIFY(Answerer.Texts.isEmpty());

  // Every word list exists after the first start, even though none was there before.
  for (const QString &Name : WordListFileNames()) QVERIFY2(QFileInfo(ConfigPath(Name)).isFile(), qPrintable(Name));
  // Each list holds its style's design words, one a line ended by CR LF, so a first script is
  // coloured; the design function names have no signature, so the functions list is empty.
  QCOMPARE(ReadBytes(ConfigPath(FunctionsFileName)), QByteArray());
  QCOMPARE(ReadBytes(ConfigPath(MembersFileName)), QByteArray("sendpacket\r\nsetint16\r\nsetint32\r\nsetint8\r\n"));
  // Maps each design style to its list file. A style outside this chain gives an empty name, and
  // its comparison is skipped.
  for (const TStyleWords &Design : DesignWords()) {
    const QString Name = Design.Style == tsIdentifier ? IdentifiersFileName
                         : Design.Style == tsKeyword  ? KeywordsFileName
                         : Design.Style == tsConstant ? ConstantsFileName
                         : Design.Style == tsModule   ? ModulesFileName
                         : Design.Style == tsMember   ? MembersFileName
                                                      : QString();
    if (!Name.isEmpty()) QCOMPARE(ReadTextLines(ConfigPath(Name)), Design.Words);
  }
  QVERIFY(ReadTextLines(ConfigPath(KeywordsFileName)).contains(QStringLiteral("endwhile")));
  // Settings are written when the window closes, not when it starts, so none exist yet.
  QVERIFY(!QFileInfo::exists(ConfigPath(SettingsFileName)));

  QCOMPARE(Window->windowTitle(), QStringLiteral("VEK Scripter"));
  // 0 is the normal state, as in the rows of CloseStoresTheLayoutAndTheNextStartAppliesIt, where
  // 0, 1 and 2 are normal, minimized and maximized.
  QCOMPARE(Window->StoredWindowState(), 0);
  QCOMPARE(TSkins::CurrentSkinName(), QStringLiteral("Darkroom"));
  QCOMPARE(Window->MainRibbon->ColorSchemeName(), QStringLiteral("Darkroom"));
  QCOMPARE(Window->TreeFileExplorer->RootPath(), QString());
  // QTRY_COMPARE polls because the panel widths settle only once the layout has run in the event
  // loop. 210 is the width both panels get when there are no settings.
  QTRY_COMPARE(Window->PnlExplorer->width(), 210);
  QCOMPARE(Window->PnlCodeBlocks->width(), 210);
  QCOMPARE(Window->MainPages->count(), 0);

  QCOMPARE(Window->MainRibbon->TabCaption(), QStringLiteral("Actions"));
  QStringList Groups;
  for (const TRibbonGroup *Group : Window->MainRibbon->Groups()) Groups.append(Group->Caption());
  QCOMPARE(Groups, QStringList({"File", "Edit", "Search", "Code", "Tools"}));
  QCOMPARE(Window->MainRibbon->ApplicationMenu()->ExtraPaneHeader(), QStringLiteral("Recent Files"));

  // Line and column are shown as four zero-padded digits each, and the Modified panel keeps its
  // text while hidden.
  QCOMPARE(Window->MainStatusBar->Panel(0)->Text(), QStringLiteral("L: 0000"));
  QCOMPARE(Window->MainStatusBar->Panel(1)->Text(), QStringLiteral("C: 0000"));
  QCOMPARE(Window->MainStatusBar->Panel(2)->Text(), QStringLiteral("Modified"));
  QVERIFY(Window->MainStatusBar->Panel(2)->isHidden());
  QCOMPARE(Window->MainStatusBar->Panel(3)->Text(), QString());
  // With no document open, the save and clipboard actions are off, while paste at current position
  // stays on.
  for (const QAction *Action : {Window->BtnFileSave, Window->BtnEditCut, Window->BtnEditCopy, Window->BtnEditDelete,
                                Window->BtnEditPaste})
    QVERIFY2(!Action->isEnabled(), qPrintable(Action->objectName()));
  QVERIFY(Window->BtnEditPasteAtCurrentPosition->isEnabled());
  QCOMPARE(Window->PnlFileExplorer->title(), QStringLiteral("File Explorer"));
  QVERIFY(Window->PnlFileExplorer->font().bold());
  QCOMPARE(Window->CodeBlocks->title(), QStringLiteral("Code Snippets"));
}

void TTestShell::ExistingWordListsAreLeftAlone() {
  QVERIFY(QDir(FDir->path()).mkpath("Config"));
  // The keywords end without a line break and hold bytes that are not valid UTF-8, and the
  // functions file uses LF alone, so any rewrite of these files would change the bytes compared
  // below.
  const QByteArray Keywords = "program\r\nendprogram\r\n\xE9t\xE9";
  const QByteArray Functions = "Print(text)\n";
  QVERIFY(WriteBytes(ConfigPath(KeywordsFileName), Keywords));
  QVERIFY(WriteBytes(ConfigPath(FunctionsFileName), Functions));
  // An empty list is the user's choice too, and stays empty.
  QVERIFY(WriteBytes(ConfigPath(MembersFileName), QByteArray()));
  const auto Window = StartWindow();
  QCOMPARE(ReadBytes(ConfigPath(KeywordsFileName)), Keywords);
  QCOMPARE(ReadBytes(ConfigPath(FunctionsFileName)), Functions);
  QCOMPARE(ReadBytes(ConfigPath(MembersFileName)), QByteArray());
  // Only the missing lists are created, with their design words.
  QCOMPARE(ReadTextLines(ConfigPath(ModulesFileName)).first(), QStringLiteral("attributes"));
  for (const QString &Name : {ConstantsFileName, IdentifiersFileName, ModulesFileName})
    QVERIFY2(QFileInfo(ConfigPath(Name)).size() > 0, qPrintable(Name));
}

void TTestShell::FirstScriptIsColoured() {
  const auto Window = StartWindow();
  Window->EditorNew(pftScript);
  TCodeMemo *Memo = Window->CurrentEditor()->Memo;
  // On the middle line, column 2 is "if", 9 is "uo", 12 is "SendPacket", 23 is "DAMAGE_FIRE" and
  // 37 is "endif". The members list holds "sendpacket" in lower case, so matching ignores case.
  Memo->LoadLines({"program Main()", "  if (x) uo.SendPacket(DAMAGE_FIRE); endif", "endprogram"});
  // Styles the whole text at once, so the styles can be read back without a repaint.
  Memo->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0ul, -1l);
  // Takes the column first and the line second.
  const auto StyleAt = [Memo](int AX, int AY) {
    return int(Memo->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT,
                                   static_cast<unsigned long>(Memo->positionFromLineIndex(AY, AX))));
  };
  QCOMPARE(StyleAt(0, 0), int(tsIdentifier));
  QCOMPARE(StyleAt(2, 1), int(tsKeyword));
  QCOMPARE(StyleAt(9, 1), int(tsModule));
  QCOMPARE(StyleAt(12, 1), int(tsMember));
  QCOMPARE(StyleAt(23, 1), int(tsConstant));
  QCOMPARE(StyleAt(37, 1), int(tsKeyword));
}

void TTestShell::CloseStoresTheLayoutAndTheNextStartAppliesIt_data() {
  QTest::addColumn<int>("state");
  QTest::newRow("normal") << 0;
  QTest::newRow("minimized") << 1;
  QTest::newRow("maximized") << 2;
}

void TTestShell::CloseStoresTheLayoutAndTheNextStartAppliesIt() {
  QFETCH(int, state);
  // The row's number indexes this array, so the stored integer is the position of the Qt state in
  // it.
  const Qt::WindowState States[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};
  QVERIFY(QDir(FDir->path()).mkpath("scripts"));
  const QString Root = FDir->filePath("scripts");
  {
    const auto Window = StartWindow();
    Window->TreeFileExplorer->SetRootPath(Root);
    Window->SetPanelWidths(150, 260);
    Window->setWindowState(States[state]);
    QTRY_COMPARE(Window->PnlExplorer->width(), 150);
    QCOMPARE(Window->PnlCodeBlocks->width(), 260);
    QVERIFY(Window->close());
  }
  // Each default differs from the expected value, so a missing key fails the comparison instead of
  // passing by chance.
  const TIniFile Ini(ConfigPath(SettingsFileName));
  QCOMPARE(Ini.ReadString("SYSTEM", "ExplorerRoot", "?"), Root);
  QCOMPARE(Ini.ReadInteger("SYSTEM", "ExplorerWidth", 0), 150);
  QCOMPARE(Ini.ReadInteger("SYSTEM", "CodeBlocksWidth", 0), 260);
  QCOMPARE(Ini.ReadInteger("SYSTEM", "MainWindowState", -1), state);
  QCOMPARE(Ini.ReadString("SYSTEM", "Appearance", ""), QStringLiteral("Darkroom"));

  const auto Next = StartWindow();
  QCOMPARE(Next->TreeFileExplorer->RootPath(), Root);
  // Checks the tree's shown root as well as the stored path, so the folder is really opened on the
  // next start.
  QCOMPARE(Next->TreeFileExplorer->FolderOf(Next->TreeFileExplorer->rootIndex()).PathName, Root);
  QCOMPARE(Next->StoredWindowState(), state);
  QTRY_COMPARE(Next->PnlExplorer->width(), 150);
  QCOMPARE(Next->PnlCodeBlocks->width(), 260);
}

void TTestShell::UnknownWindowStateIsNormal_data() {
  QTest::addColumn<QByteArray>("value");
  QTest::newRow("three") << QByteArray("3");
  QTest::newRow("negative") << QByteArray("-1");
  QTest::newRow("not a number") << QByteArray("big");
}

void TTestShell::UnknownWindowStateIsNormal() {
  QFETCH(QByteArray, value);
  // Settings are plain INI text with CR LF line ends. "3", "-1" and "big" all lie outside the
  // three known states.
  WriteSettings("[SYSTEM]\r\nMainWindowState=" + value + "\r\n");
  const auto Window = StartWindow();
  QCOMPARE(Window->StoredWindowState(), 0);
  QVERIFY(!Window->isMinimized() && !Window->isMaximized());
}

void TTestShell::StoredSkin_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("applied");
  QTest::newRow("known") << "Pumpkin" << "Pumpkin";
  QTest::newRow("another known") << "Office2007Blue" << "Office2007Blue";
  QTest::newRow("unknown keeps the look") << "NoSuchSkin" << "Darkroom";
}

void TTestShell::StoredSkin() {
  QFETCH(QString, stored);
  QFETCH(QString, applied);
  WriteSettings("[SYSTEM]\r\nAppearance=" + stored.toUtf8() + "\r\n");
  const auto Window = StartWindow();
  // The ribbon keeps the stored name even when no skin has it, while the applied skin stays
  // Darkroom. The application palette must match the palette of the skin actually applied.
  QCOMPARE(Window->MainRibbon->ColorSchemeName(), stored);
  QCOMPARE(TSkins::CurrentSkinName(), applied);
  QCOMPARE(QApplication::palette().color(QPalette::Window), TSkins::Palette(applied).color(QPalette::Window));
}

void TTestShell::DeletedRootReportsOnceAndFallsBack() {
  // Never created, so the stored root does not exist at start-up.
  const QString Gone = FDir->filePath("gone");
  WriteSettings("[SYSTEM]\r\nAppearance=Silver\r\nExplorerRoot=" + Gone.toUtf8() +
                "\r\nExplorerWidth=300\r\nCodeBlocksWidth=90\r\nMainWindowState=2\r\n");
  {
    const TMessageBoxAnswerer Answerer;
    const auto Window = StartWindow();
    // Exactly one message, and it names the missing folder.
    QCOMPARE(Answerer.Texts.size(), 1);
    QVERIFY2(Answerer.Texts.first().contains(Gone), qPrintable(Answerer.Texts.first()));
    // The skin came before the root; widths and state after it keep their designed values.
    QCOMPARE(TSkins::CurrentSkinName(), QStringLiteral("Silver"));
    QCOMPARE(Window->TreeFileExplorer->RootPath(), QString());
    // State 2 and widths 300 and 90 are stored, yet the defaults are expected once the root fails.
    QCOMPARE(Window->StoredWindowState(), 0);
    QTRY_COMPARE(Window->PnlExplorer->width(), 210);
    QCOMPARE(Window->PnlCodeBlocks->width(), 210);
    QVERIFY(Window->close());
  }
  // Closing writes the root back as empty, so the missing folder is not reported again.
  QCOMPARE(TIniFile(ConfigPath(SettingsFileName)).ReadString("SYSTEM", "ExplorerRoot", "?"), QString());

  // A second start on the rewritten settings must show no message at all.
  const TMessageBoxAnswerer Answerer;
  const auto Window = StartWindow();
  QVERIFY(Answerer.Texts.isEmpty());
}

void TTestShell::FilesHandedToTheProgramOpenInTabs() {
  QVERIFY(WriteBytes(FDir->filePath("first.src"), "program first\r\n"));
  QVERIFY(WriteBytes(FDir->filePath("second.inc"), "second\r\n"));
  const auto Window = StartWindow();
  // Made after the window starts, so only messages from OpenFiles are counted.
  const TMessageBoxAnswerer Answerer;
  // A name relative to the folder the program was started in, as a shell hands it over.
  const QString OldCurrent = QDir::currentPath();
  QVERIFY(QDir::setCurrent(FDir->path()));
  // An absolute name that exists, an absolute name that does not, and a name relative to the
  // current folder set just above.
  Window->OpenFiles({FDir->filePath("first.src"), FDir->filePath("gone.src"), "second.inc"});
  QDir::setCurrent(OldCurrent);

  // The missing file gives one message naming it, and the other two still open.
  QCOMPARE(Answerer.Texts.size(), 1);
  QVERIFY2(Answerer.Texts.first().contains(FDir->filePath("gone.src")), qPrintable(Answerer.Texts.first()));
  QCOMPARE(Window->MainPages->count(), 2);
  QStringList Names;
  for (int Index = 0; Index < Window->MainPages->count(); ++Index)
    Names.append(qobject_cast<TEditorPage *>(Window->MainPages->widget(Index))->EditorForm->EditorFileName());
  // The relative name comes back as an absolute path under the temporary folder, and the tabs keep
  // the order in which the names were given.
  QCOMPARE(Names, QStringList({FDir->filePath("first.src"), FDir->filePath("second.inc")}));
  // The last file opened becomes the current tab.
  QCOMPARE(Window->MainPages->currentIndex(), 1);
}

void TTestShell::UnmakableConfigFolderIsToldOnce() {
  // A file where the folder should be: nothing of the folder can be written.
  QVERIFY(WriteBytes(ConfigPath(), "not a folder"));
  const TMessageBoxAnswerer Answerer;
  auto Window = StartWindow();
  // Start-up gives a single message naming the blocked folder and its cause.
  QCOMPARE(Answerer.Texts.size(), 1);
  QVERIFY2(Answerer.Texts.first().startsWith(
               QStringLiteral("The configuration folder \"%1\" cannot be created: ").arg(ConfigPath())),
           qPrintable(Answerer.Texts.first()));
  QVERIFY(Answerer.Texts.first().contains("neither settings nor word lists can be saved"));
  // The window starts on the default settings.
  QCOMPARE(ReadBytes(FDir->filePath("Config")), QByteArray("not a folder"));
  QCOMPARE(Window->StoredWindowState(), 0);
  QCOMPARE(Window->MainRibbon->ColorSchemeName(), QStringLiteral("Darkroom"));
  QTRY_COMPARE(Window->PnlExplorer->width(), 210);
  // Documents have no word lists then and say nothing of it; closing saves nothing.
  Window->EditorNew(pftScript);
  Window->EditorNew(pftInclude);
  QCOMPARE(Window->MainPages->count(), 2);
  QVERIFY(Window->close());
  // Making documents and closing add no message to the one from start-up.
  QCOMPARE(Answerer.Texts.size(), 1);
  QCOMPARE(ReadBytes(ConfigPath()), QByteArray("not a folder"));
}

void TTestShell::ExitClosesLikeTheCloseBox() {
  const auto Window = StartWindow();
  // Waits until the window is on screen, so the exit action acts on a shown window.
  QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  Window->BtnExit->trigger();
  // Polled because the close may finish only through the event loop.
  QTRY_VERIFY(!Window->isVisible());
  QVERIFY(QFileInfo(ConfigPath(SettingsFileName)).isFile());
  // Exit saves the layout the same way a close does: the settings file now exists with the default
  // width.
  QCOMPARE(TIniFile(ConfigPath(SettingsFileName)).ReadInteger("SYSTEM", "ExplorerWidth", 0), 210);
}

void TTestShell::FailedLayoutSaveIsShownAndTheWindowStillCloses() {
  WriteSettings("[SYSTEM]\r\nExplorerWidth=180\r\n");
  const auto Window = StartWindow();
  // The width comes from the seeded settings.
  QTRY_COMPARE(Window->PnlExplorer->width(), 180);
  // Changed so that a save that went through would differ from the seeded file.
  Window->SetPanelWidths(120, 210);
  const TMessageBoxAnswerer Answerer;
  {
    // The limit is held only while exit runs, so only the save on close meets it.
    const TFileSizeLimit Limit;
    Window->BtnExit->trigger();
  }
  QTRY_VERIFY(!Window->isVisible());
  // Exactly one message, naming the settings file, and the window still closes.
  QCOMPARE(Answerer.Texts, QStringList({QStringLiteral("Unable to write to %1").arg(ConfigPath(SettingsFileName))}));
  // The failed save leaves the old file unchanged, byte for byte.
  QCOMPARE(ReadBytes(ConfigPath(SettingsFileName)), QByteArray("[SYSTEM]\r\nExplorerWidth=180\r\n"));
}

int main(int argc, char *argv[]) {
  // The application object must exist before any widget is made. qExec receives argc and argv so
  // that test and row names can be picked on the command line.
  TApplication Application(argc, argv);
  TTestShell Test;
  return QTest::qExec(&Test, argc, argv);
}

#include "test_shell.moc"
