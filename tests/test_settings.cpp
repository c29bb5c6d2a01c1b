/*
 * Checks how TSettings reads and writes Config/settings.ini below an application folder, which
 * init points at a fresh temporary folder for every test and data row and cleanup resets
 * afterwards. Constructing TSettings reads the file or falls back to defaults, and Save writes
 * back in a fixed table order while keeping lines it does not own in place. The tests cover the
 * default file byte for byte, round trips, how numbers, hex, flags and out-of-range values read,
 * letter case in names, and saves that fail without damage. They also cover the block on saving
 * that TSettings::SavingBlocked reports once the file could not be read, and that a new folder
 * given to SetAppDir starts without it.
 */
#include "common/uCommon.h"
#include "controls/uIniFile.h"
#include "settings/uSettings.h"
#include "tests/uTestHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// The file a save of the defaults writes into a folder that has none.
const QByteArray CDefaultFile =
    "[SYSTEM]\r\nAppearance=Darkroom\r\nExplorerRoot=\r\nExplorerWidth=210\r\nCodeBlocksWidth=210\r\n"
    "FullNameAtTabs=0\r\nMainWindowState=0\r\n"
    "[COLORS]\r\nBackground=0\r\nDefaultText=14803425\r\nSymbols=255\r\nNumbers=16711935\r\nStrings=65535\r\n"
    "Identifiers=255\r\nKeywords=16776960\r\nFunctions=65280\r\nConstants=26367\r\nModules=16744448\r\n"
    "Members=32768\r\nComments=3355443\r\nGutter=3355443\r\nModified=65535\r\nLineNumber=8421504\r\n"
    "CodeFolding=3355443\r\n"
    "[EDITOR]\r\nLHTextColor=16777215\r\nLHBackColor=1644825\r\nTabSize=8\r\nLineHighlight=1\r\n"
    "CodeCompletion=1\r\nEnhacedHomeKey=1\r\nVisibleGutter=1\r\nAutoIndent=1\r\nSmartTabs=1\r\n"
    "Intellisense=1\r\nAntialiasing=1\r\nShowCodeBlocks=1\r\nFontName=Courier New\r\nFontSize=10\r\n";

}  // namespace

// Every test works in the folder that init makes, so none sees a file left by another.
class TTestSettings : public QObject {
  Q_OBJECT

private:
  // Owned here: made new in init and deleted in cleanup, so its folder and everything in it are
  // removed after each test or data row.
  QTemporaryDir *FDir = nullptr;
  QString IniPath() const { return FDir->filePath("Config/settings.ini"); }
  // Makes the Config folder first, since reading and saving do not create it, then writes the raw
  // bytes; a failed step fails the test.
  void WriteIni(const QByteArray &ABytes) {
    QVERIFY(QDir(FDir->path()).mkpath("Config"));
    QVERIFY(WriteBytes(IniPath(), ABytes));
  }

private slots:
  void init() {
    FDir = new QTemporaryDir;
    SetAppDir(FDir->path());
  }
  void cleanup() {
    // The application folder is cleared before the temporary folder is deleted.
    SetAppDir(QString());
    delete FDir;
  }

  void FileNames();
  void DefaultsWithoutAFile();
  void SaveCreatesTheFileInTableOrder();
  void SaveThenReloadKeepsEveryField();
  void ValueForms_data();
  void ValueForms();
  void NamesIgnoreLetterCase();
  void SystemColourWrittenAsRgb();
  void ForeignLinesStayInPlace();
  void FailedSaveLeavesFileUnchanged();
  void LineBreakInValueKeepsStructure();

  void IniLongStringsAreCut();

  void NumbersOutsideTheirRangeReadAsDefaults_data();
  void NumbersOutsideTheirRangeReadAsDefaults();
  void UnreadableFileIsNeverOverwritten_data();
  void UnreadableFileIsNeverOverwritten();
  void LargeFileIsParsedOnce();
};

void TTestSettings::FileNames() {
  QCOMPARE(WordListFileNames(), QStringList({"constants.txt", "functions.txt", "identifiers.txt", "keywords.txt",
                                              "modules.txt", "members.txt"}));
  // The settings path follows the folder given to SetAppDir in init.
  QCOMPARE(TSettings::FilePath(), FDir->path() + "/Config/settings.ini");
}

void TTestSettings::DefaultsWithoutAFile() {
  const TSettings Settings;
  QCOMPARE(Settings.ApplicationSkin, QStringLiteral("Darkroom"));
  QCOMPARE(Settings.FullNameAtTabs, false);
  QCOMPARE(Settings.ExplorerRoot, QString());
  QCOMPARE(Settings.ExplorerWidth, 210);
  QCOMPARE(Settings.CodeBlocksWidth, 210);
  QCOMPARE(Settings.MainWindowState, 0);
  QCOMPARE(Settings.ColorBackground, 0);
  QCOMPARE(Settings.ColorDefaultText, RGBToColor(225, 225, 225));
  // A colour packs red in the lowest byte: RGBToColor(255, 102, 0) is 255 + 102 * 256 = 26367, the
  // Constants value in CDefaultFile.
  QCOMPARE(Settings.ColorConstants, RGBToColor(255, 102, 0));
  QCOMPARE(Settings.ColorModules, RGBToColor(0, 128, 255));
  QCOMPARE(Settings.ColorCodeFolding, 3355443);
  QCOMPARE(Settings.EditorLHTextColor, 16777215);
  QCOMPARE(Settings.EditorLHBackColor, 1644825);
  QCOMPARE(Settings.EditorLineHighlight, true);
  QCOMPARE(Settings.EditorShowCodeBlocks, true);
  QCOMPARE(Settings.EditorTabSize, 8);
  QCOMPARE(Settings.EditorFontName, QStringLiteral("Courier New"));
  QCOMPARE(Settings.EditorFontSize, 10);
  // Reading creates nothing, not even the folder.
  QVERIFY(QDir(FDir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

void TTestSettings::SaveCreatesTheFileInTableOrder() {
  // Save does not create the Config folder (see FailedSaveLeavesFileUnchanged), so the test makes
  // it.
  QVERIFY(QDir(FDir->path()).mkpath("Config"));
  // A fresh TSettings holds the defaults, so the file must equal CDefaultFile: CR LF endings,
  // sections SYSTEM, COLORS and EDITOR in that order, and colours as decimal integers.
  TSettings().Save();
  QCOMPARE(ReadBytes(IniPath()), CDefaultFile);
}

void TTestSettings::SaveThenReloadKeepsEveryField() {
  QVERIFY(QDir(FDir->path()).mkpath("Config"));
  TSettings Settings;
  Settings.ApplicationSkin = "Pumpkin";
  Settings.FullNameAtTabs = true;
  // The root holds é and an = between blanks, so the round trip shows that such a value comes back
  // whole.
  Settings.ExplorerRoot = QString::fromUtf8("/home/us\xc3\xa9r/scripts = old");
  Settings.ExplorerWidth = 17;
  Settings.MainWindowState = 2;
  Settings.ColorComments = RGBToColor(1, 2, 3);
  Settings.EditorLHBackColor = RGBToColor(4, 5, 6);
  Settings.EditorSmartTabs = false;
  Settings.EditorTabSize = 2;
  Settings.EditorFontName = "DejaVu Sans Mono";
  Settings.EditorFontSize = 14;
  Settings.EditorAntialiasing = false;
  Settings.Save();

  TSettings Loaded;
  QCOMPARE(Loaded.ApplicationSkin, Settings.ApplicationSkin);
  QCOMPARE(Loaded.FullNameAtTabs, true);
  QCOMPARE(Loaded.ExplorerRoot, Settings.ExplorerRoot);
  QCOMPARE(Loaded.ExplorerWidth, 17);
  QCOMPARE(Loaded.MainWindowState, 2);
  QCOMPARE(Loaded.ColorComments, RGBToColor(1, 2, 3));
  QCOMPARE(Loaded.EditorLHBackColor, RGBToColor(4, 5, 6));
  QCOMPARE(Loaded.EditorSmartTabs, false);
  QCOMPARE(Loaded.EditorTabSize, 2);
  QCOMPARE(Loaded.EditorFontName, Settings.EditorFontName);
  QCOMPARE(Loaded.EditorFontSize, 14);
  QCOMPARE(Loaded.EditorAntialiasing, false);

  // Reload overwrites what the fields held in memory.
  Loaded.EditorTabSize = 99;
  Loaded.ApplicationSkin = "Other";
  Loaded.Reload();
  QCOMPARE(Loaded.EditorTabSize, 2);
  QCOMPARE(Loaded.ApplicationSkin, QStringLiteral("Pumpkin"));
}

void TTestSettings::ValueForms_data() {
  QTest::addColumn<QByteArray>("line");
  QTest::addColumn<int>("tabSize");
  QTest::addColumn<bool>("lineHighlight");
  QTest::addColumn<bool>("fullNameAtTabs");
  // Both 0x and 0X prefixes read as hexadecimal: 0x0C is 12.
  QTest::newRow("hex tab size") << QByteArray("TabSize=0x0C") << 12 << true << false;
  QTest::newRow("upper hex prefix") << QByteArray("TabSize=0X0a") << 10 << true << false;
  // A value that is not a number leaves the default: tab size 8 and line highlight on.
  QTest::newRow("words fall back") << QByteArray("TabSize=twelve\r\nLineHighlight=no") << 8 << true << false;
  // Blanks and tabs around the name and the value are dropped.
  QTest::newRow("blanks around") << QByteArray("  TabSize \t=   4  ") << 4 << true << false;
  // Only the settings dialog's range, 2 to 24; anything else is the default.
  QTest::newRow("negative") << QByteArray("TabSize=-3") << 8 << true << false;
  QTest::newRow("zero") << QByteArray("TabSize=0") << 8 << true << false;
  QTest::newRow("one") << QByteArray("TabSize=1") << 8 << true << false;
  QTest::newRow("two") << QByteArray("TabSize=2") << 2 << true << false;
  QTest::newRow("twenty-four") << QByteArray("TabSize=24") << 24 << true << false;
  QTest::newRow("twenty-five") << QByteArray("TabSize=25") << 8 << true << false;
  QTest::newRow("a million") << QByteArray("TabSize=1000000") << 8 << true << false;
  QTest::newRow("largest integer") << QByteArray("TabSize=2147483647") << 8 << true << false;
  // All ones in hexadecimal lands outside 2 to 24 and reads as the default 8.
  QTest::newRow("hex all ones") << QByteArray("TabSize=0xFFFFFFFF") << 8 << true << false;
  QTest::newRow("empty value") << QByteArray("TabSize=\r\nLineHighlight=") << 8 << true << false;
  // Any non-zero number is true; only 0 turns a flag off.
  QTest::newRow("non-zero is true") << QByteArray("LineHighlight=5") << 8 << true << false;
  QTest::newRow("zero is false") << QByteArray("LineHighlight=0") << 8 << false << false;
  // yes is not a number, so FullNameAtTabs keeps its default, false.
  QTest::newRow("yes is not a number") << QByteArray("FullNameAtTabs=yes") << 8 << true << false;
  QTest::newRow("two is true") << QByteArray("FullNameAtTabs=2") << 8 << true << true;
  // When a key appears twice, the first one wins.
  QTest::newRow("first of two keys") << QByteArray("TabSize=3\r\nTabSize=5") << 3 << true << false;
}

void TTestSettings::ValueForms() {
  QFETCH(QByteArray, line);
  QFETCH(int, tabSize);
  QFETCH(bool, lineHighlight);
  QFETCH(bool, fullNameAtTabs);
  // Each line goes into the EDITOR section, closed by an empty SYSTEM one; FullNameAtTabs lines go
  // into SYSTEM instead, where that key is read.
  QByteArray Text = "[EDITOR]\r\n" + line + "\r\n[SYSTEM]\r\n";
  if (line.startsWith("FullNameAtTabs")) Text = "[SYSTEM]\r\n" + line + "\r\n";
  WriteIni(Text);
  const TSettings Settings;
  QCOMPARE(Settings.EditorTabSize, tabSize);
  QCOMPARE(Settings.EditorLineHighlight, lineHighlight);
  QCOMPARE(Settings.FullNameAtTabs, fullNameAtTabs);
}

void TTestSettings::NamesIgnoreLetterCase() {
  // Section and key names in several letter cases, with LF line ends only.
  WriteIni("[editor]\ntabsize=4\nFONTNAME=Mono\n[System]\nappearance=Silver\n");
  const TSettings Settings;
  QCOMPARE(Settings.EditorTabSize, 4);
  QCOMPARE(Settings.EditorFontName, QStringLiteral("Mono"));
  QCOMPARE(Settings.ApplicationSkin, QStringLiteral("Silver"));

  // Saving updates those same lines instead of adding new ones.
  Settings.Save();
  const TIniFile Ini(IniPath());
  QCOMPARE(Ini.ReadInteger("EDITOR", "TabSize", 0), 4);
  const QByteArray Bytes = ReadBytes(IniPath());
  QCOMPARE(Bytes.count("TabSize="), 1);
  QCOMPARE(Bytes.toLower().count("[editor]"), 1);
  // The existing section header keeps its spelling and the LF ends, while the keys take the
  // table's spelling.
  QVERIFY(Bytes.startsWith("[editor]\nTabSize=4\nFontName=Mono\n"));
}

void TTestSettings::SystemColourWrittenAsRgb() {
  // -16777203 is the highlight system colour (index 13).
  WriteIni("[COLORS]\r\nComments=-16777203\r\n");
  const TSettings Settings;
  // The system colour stays as it is in memory, both before and after the save.
  QCOMPARE(Settings.ColorComments, -16777203);
  Settings.Save();
  QCOMPARE(Settings.ColorComments, -16777203);

  const QColor Highlight = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
  const TColor Rgb = RGBToColor(Highlight.red(), Highlight.green(), Highlight.blue());
  // On disk it is replaced by the active palette's highlight colour, packed with RGBToColor.
  QCOMPARE(TIniFile(IniPath()).ReadString("COLORS", "Comments", ""), QString::number(Rgb));
}

void TTestSettings::ForeignLinesStayInPlace() {
  // A comment line, a foreign section holding a Latin-1 é byte, a foreign key and a # remark
  // inside EDITOR, and blank lines between sections.
  const QByteArray Before =
      "; written by hand\r\n"
      "[Extra]\r\nOwn=1\r\nName=caf\xE9\r\n\r\n"
      "[EDITOR]\r\nMyKey=keep\r\nTabSize=3\r\n# a remark\r\n\r\n"
      "[SYSTEM]\r\nAppearance=Foggy\r\n";
  WriteIni(Before);
  TSettings Settings;
  QCOMPARE(Settings.EditorTabSize, 3);
  Settings.EditorTabSize = 4;
  Settings.Save();

  const QByteArray After = ReadBytes(IniPath());
  // Everything up to the remark is unchanged byte for byte, with TabSize rewritten in its own
  // line.
  QVERIFY(After.startsWith("; written by hand\r\n[Extra]\r\nOwn=1\r\nName=caf\xE9\r\n\r\n[EDITOR]\r\nMyKey=keep\r\n"
                           "TabSize=4\r\n# a remark\r\n"));
  // Missing EDITOR keys go after the section's last line, before the blank line that parts it.
  const qsizetype Remark = After.indexOf("# a remark\r\n");
  // The remark line is 12 bytes long, so the 25 bytes after it begin the first inserted key,
  // LHTextColor, the first EDITOR key in table order.
  QCOMPARE(After.mid(Remark + 12, 25), QByteArray("LHTextColor=16777215\r\nLHB"));
  // FontSize, the last EDITOR key, is followed by the section's own blank line; in SYSTEM the
  // existing Appearance line stays first and the missing keys follow it.
  QVERIFY(After.contains("FontSize=10\r\n\r\n[SYSTEM]\r\nAppearance=Foggy\r\nExplorerRoot=\r\n"));
  // COLORS was absent, so the whole section is appended at the end, after SYSTEM's last key.
  QVERIFY(After.endsWith("MainWindowState=0\r\n[COLORS]\r\nBackground=0\r\n" + After.mid(After.indexOf("DefaultText="))));
  // The Latin-1 byte reads back as é even though the file is not valid UTF-8.
  QCOMPARE(TIniFile(IniPath()).ReadString("Extra", "Name", ""), QString::fromUtf8("caf\xc3\xa9"));
}

void TTestSettings::FailedSaveLeavesFileUnchanged() {
  const QByteArray Before = "[EDITOR]\r\nTabSize=3\r\n";
  WriteIni(Before);
  TSettings Settings;
  Settings.EditorTabSize = 5;
  // The message names the full path of the file.
  const QString Expected = QStringLiteral("Unable to write to %1").arg(IniPath());
  {
    // While Limit exists, Save throws; the inner block ends it before the file is read back.
    const TFileSizeLimit Limit;
    try {
      Settings.Save();
      QFAIL("the save did not fail");
    } catch (const EVekError &Error) {
      QCOMPARE(Error.Message(), Expected);
    }
  }
  // The old bytes survive, no other file is left beside settings.ini, and the in-memory value
  // keeps the unsaved 5.
  QCOMPARE(ReadBytes(IniPath()), Before);
  QCOMPARE(QDir(FDir->filePath("Config")).entryList(QDir::Files), QStringList({"settings.ini"}));
  QCOMPARE(Settings.EditorTabSize, 5);

  // A missing folder: nothing is created.
  QVERIFY(QDir(FDir->filePath("Config")).removeRecursively());
  try {
    Settings.Save();
    QFAIL("the save did not fail");
  } catch (const EVekError &Error) {
    QCOMPARE(Error.Message(), Expected);
  }
  // Save throws the same message and does not make the folder again.
  QVERIFY(!QFileInfo::exists(FDir->filePath("Config")));

  // A read-only file, where the user is not allowed to overwrite it.
  WriteIni(Before);
  QFile::setPermissions(IniPath(), QFile::ReadOwner);
  // For a user who may still write the file, the case tests nothing and is skipped.
  if (QFileInfo(IniPath()).isWritable()) QSKIP("running as a user who may write read-only files");
  QVERIFY_THROWS_EXCEPTION(EVekError, Settings.Save());
  // The failed save leaves the bytes as they were.
  QCOMPARE(ReadBytes(IniPath()), Before);
}

void TTestSettings::LineBreakInValueKeepsStructure() {
  QVERIFY(QDir(FDir->path()).mkpath("Config"));
  TSettings Settings;
  // Written raw, these line breaks and the section header inside values would add lines of their
  // own.
  Settings.ExplorerRoot = "/tmp/a\r\n[EDITOR]\r\nTabSize=99";
  Settings.EditorFontName = "Mono\nFontSize=1";
  Settings.Save();
  const TSettings Loaded;
  // Each CR and each LF became one blank, so CR LF gives two.
  QCOMPARE(Loaded.ExplorerRoot, QStringLiteral("/tmp/a  [EDITOR]  TabSize=99"));
  QCOMPARE(Loaded.EditorFontName, QStringLiteral("Mono FontSize=1"));
  // The injected TabSize and FontSize were not read as keys, so both stay at their defaults.
  QCOMPARE(Loaded.EditorTabSize, 8);
  QCOMPARE(Loaded.EditorFontSize, 10);
  // The saved file has exactly as many lines as the default one.
  QCOMPARE(ReadBytes(IniPath()).count('\n'), CDefaultFile.count('\n'));
}

void TTestSettings::IniLongStringsAreCut() {
  const QByteArray Long(3000, 'a');
  WriteIni("[SYSTEM]\r\nExplorerRoot=" + Long + "\r\n");
  // 3000 characters come back cut to TIniFile::MaxStringLength.
  QCOMPARE(TSettings().ExplorerRoot, QString(TIniFile::MaxStringLength, u'a'));
}

void TTestSettings::NumbersOutsideTheirRangeReadAsDefaults_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<int>("explorerWidth");
  QTest::addColumn<int>("codeBlocksWidth");
  QTest::addColumn<int>("windowState");
  QTest::addColumn<int>("fontSize");
  // A width of zero, a width of 900 and window state 2 are all accepted as written.
  QTest::newRow("in range") << QByteArray("[SYSTEM]\nExplorerWidth=0\nCodeBlocksWidth=900\nMainWindowState=2\n"
                                          "[EDITOR]\nFontSize=24\n")
                            << 0 << 900 << 2 << 24;
  // 8 is accepted as a font size.
  QTest::newRow("smallest font") << QByteArray("[EDITOR]\nFontSize=8\n") << 210 << 210 << 0 << 8;
  // Values too large for each field fall back to 210, 210, 0 and 10; window state 3 is already out
  // of range.
  QTest::newRow("huge") << QByteArray("[SYSTEM]\nExplorerWidth=2147483647\nCodeBlocksWidth=1000000\n"
                                      "MainWindowState=3\n[EDITOR]\nFontSize=1000000\n")
                        << 210 << 210 << 0 << 10;
  QTest::newRow("negative") << QByteArray("[SYSTEM]\nExplorerWidth=-5\nCodeBlocksWidth=-2147483648\n"
                                          "MainWindowState=-1\n[EDITOR]\nFontSize=-10\n")
                            << 210 << 210 << 0 << 10;
  // 0 is below the smallest font size and reads as 10.
  QTest::newRow("font too small") << QByteArray("[EDITOR]\nFontSize=0\n") << 210 << 210 << 0 << 10;
}

void TTestSettings::NumbersOutsideTheirRangeReadAsDefaults() {
  QFETCH(QByteArray, file);
  QFETCH(int, explorerWidth);
  QFETCH(int, codeBlocksWidth);
  QFETCH(int, windowState);
  QFETCH(int, fontSize);
  WriteIni(file);
  const TSettings Settings;
  QCOMPARE(Settings.ExplorerWidth, explorerWidth);
  QCOMPARE(Settings.CodeBlocksWidth, codeBlocksWidth);
  QCOMPARE(Settings.MainWindowState, windowState);
  QCOMPARE(Settings.EditorFontSize, fontSize);
}

void TTestSettings::UnreadableFileIsNeverOverwritten_data() {
  QTest::addColumn<QString>("kind");
  QTest::newRow("no permission to read") << "unreadable";
  QTest::newRow("a fifo") << "fifo";
  QTest::newRow("a folder") << "folder";
}

void TTestSettings::UnreadableFileIsNeverOverwritten() {
  QFETCH(QString, kind);
  const QByteArray Before = "[EDITOR]\r\nTabSize=3\r\nMine=keep\r\n";
  // Three ways the path exists but cannot be read as a file: a file its owner may only write, a
  // named pipe, and a folder.
  if (kind == "unreadable") {
    WriteIni(Before);
    QVERIFY(QFile::setPermissions(IniPath(), QFile::WriteOwner));
    // If the file still opens for reading, as it would for a user who may read anything, the case
    // tests nothing and is skipped.
    if (QFile(IniPath()).open(QIODevice::ReadOnly)) QSKIP("running as a user who may read any file");
  } else if (kind == "fifo") {
    QVERIFY(QDir(FDir->path()).mkpath("Config"));
    QCOMPARE(mkfifo(QFile::encodeName(IniPath()).constData(), 0644), 0);
  } else {
    QVERIFY(QDir(FDir->path()).mkpath("Config/settings.ini"));
  }
  // Only a read sets the block, and none has happened yet in this folder.
  QCOMPARE(TSettings::SavingBlocked(), QString());

  // Defaults, and the reason, which names the file.
  TSettings Settings;
  QCOMPARE(Settings.EditorTabSize, 8);
  const QString Reason = TSettings::SavingBlocked();
  QVERIFY2(Reason.startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(IniPath())), qPrintable(Reason));
  QVERIFY(Reason.contains("default settings"));

  // Neither a later save (the window's close, the dialog's Ok) nor one after the file became
  // readable again in the same run writes it.
  Settings.EditorTabSize = 5;
  // Changed and saved while blocked; the checks below show that nothing was written.
  Settings.Save();
  if (kind == "unreadable") {
    // Readable again: a new object reads 3, but saving from it still leaves the original bytes.
    QVERIFY(QFile::setPermissions(IniPath(), QFile::ReadOwner | QFile::WriteOwner));
    TSettings Again;
    QCOMPARE(Again.EditorTabSize, 3);
    Again.EditorTabSize = 6;
    Again.Save();
    QCOMPARE(ReadBytes(IniPath()), Before);
  } else if (kind == "fifo") {
    struct stat Info {};
    QCOMPARE(::stat(QFile::encodeName(IniPath()).constData(), &Info), 0);
    // The pipe is still a pipe and was not replaced by a regular file.
    QVERIFY(S_ISFIFO(Info.st_mode));
  } else {
    QVERIFY(QFileInfo(IniPath()).isDir());
  }
  // The reason is unchanged after all the saves.
  QCOMPARE(TSettings::SavingBlocked(), Reason);
  // Hidden and system entries are listed too, so any file left beside settings.ini would show
  // here.
  QCOMPARE(QDir(FDir->filePath("Config")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
           QStringList({"settings.ini"}));

  // Another settings file, as another run would have, is read and written again.
  QTemporaryDir Other;
  // With another application folder there is no block; Other is removed at the end of this
  // function, before cleanup runs.
  SetAppDir(Other.path());
  QCOMPARE(TSettings::SavingBlocked(), QString());
}

void TTestSettings::LargeFileIsParsedOnce() {
  // Megabytes of foreign keys, ours at the end of their sections, read and written by several
  // objects in turn: each object sees the last save, and every foreign line stays.
  QByteArray Bytes;
  // 100 foreign sections of 1000 keys each come first, with SYSTEM and EDITOR at the end.
  for (int Section = 0; Section < 100; ++Section) {
    Bytes += "[Extra" + QByteArray::number(Section) + "]\r\n";
    for (int Key = 0; Key < 1000; ++Key) Bytes += "Key" + QByteArray::number(Key) + "=some value of a key\r\n";
  }
  // Kept to check that every foreign byte survives three saves.
  const QByteArray Foreign = Bytes;
  Bytes += "[SYSTEM]\r\nAppearance=Pumpkin\r\n[EDITOR]\r\nTabSize=5\r\n";
  WriteIni(Bytes);
  for (int Round = 0; Round < 3; ++Round) {
    TSettings Settings;
    QCOMPARE(Settings.ApplicationSkin, QStringLiteral("Pumpkin"));
    // Round 0 reads the 5 that was written; each later round reads the 6 + (Round - 1) that the
    // round before saved.
    QCOMPARE(Settings.EditorTabSize, Round == 0 ? 5 : 5 + Round);
    Settings.EditorTabSize = 6 + Round;
    Settings.Save();
    // A new object made right after the save must see it, not an earlier reading of the file.
    QCOMPARE(TSettings().EditorTabSize, 6 + Round);
  }
  const QByteArray After = ReadBytes(IniPath());
  // The foreign part is untouched, and the missing SYSTEM keys are inserted after Appearance.
  QVERIFY(After.startsWith(Foreign + "[SYSTEM]\r\nAppearance=Pumpkin\r\nExplorerRoot=\r\n"));
  // The last save's 8 sits first in EDITOR, with the missing keys added after it.
  QVERIFY(After.contains("[EDITOR]\r\nTabSize=8\r\nLHTextColor="));
  // Three saves updated the one TabSize line instead of adding copies.
  QCOMPARE(After.count("TabSize="), 1);
}

// QTEST_MAIN creates an application object, which the palette read in SystemColourWrittenAsRgb
// uses.
QTEST_MAIN(TTestSettings)
#include "test_settings.moc"
