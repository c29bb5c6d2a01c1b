/*
 * Installs the built program once into a temporary prefix with cmake, then checks the result as a
 * desktop and a user meet it. It checks that the expected files exist, that the icon pictures have
 * their sizes and colours, that the desktop entry passes desktop-file-validate and names the
 * program, and that the MIME description declares one type with two globs. Two tests start the
 * installed binary and a portable copy through RunUntilConfigured with a fresh HOME, and check
 * where the word lists and settings land. Every test reads the prefix that initTestCase fills, and
 * FRoot holds that prefix along with the homes and the portable folder.
 */
#include "common/uApplication.h"
#include "common/uCommon.h"
#include "settings/uSettings.h"
#include "shell/uHelp.h"
#include "tests/uTestHelpers.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QXmlStreamReader>

// The program installed with `cmake --install` into a prefix of its own, as a desktop sees it,
// and started from there and from a portable copy as a user starts it.
class TTestInstall : public QObject {
  Q_OBJECT

private:
  // Temporary root for the whole run: prefix, test-config, home, portable and portable-home are
  // all made under it.
  QTemporaryDir FRoot;

  // Rebuilt from FRoot on each call, so every path below lives inside the temporary root.
  QString Prefix() const { return FRoot.filePath("prefix"); }
  // Installed("bin/vekscripter") gives Prefix() + "/bin/vekscripter"; AName is relative to the
  // prefix.
  QString Installed(const QString &AName) const { return Prefix() + "/" + AName; }
  static QString DesktopEntryValue(const QByteArray &AEntry, const QString &AKey);
  // Starts AProgram with an empty home folder AHome, waits until its configuration folder
  // AConfigDir holds the six word lists, then asks it to end as a desktop session does.
  static void RunUntilConfigured(const QString &AProgram, const QString &AHome, const QString &AConfigDir);

private slots:
  void initTestCase();
  void cleanupTestCase();

  void FilesAreInPlace_data();
  void FilesAreInPlace();
  void IconPicturesHaveTheirSizes_data();
  void IconPicturesHaveTheirSizes();
  void DesktopEntryValidates();
  void DesktopEntryDescribesTheProgram();
  void MimeDescriptionDeclaresScriptsAndIncludes();
  void InstalledProgramKeepsItsConfigurationWithTheUser();
  void InstalledProgramFindsItsHelp();
  void PortableCopyKeepsConfigBesideItself();
};

void TTestInstall::initTestCase() {
  QVERIFY(FRoot.isValid());
  // Nothing this test starts may reach the configuration of the user running it.
  qputenv("XDG_CONFIG_HOME", FRoot.filePath("test-config").toLocal8Bit());
  // Output and errors are merged so that a failed install shows cmake's whole message in the
  // failure text.
  QProcess Install;
  Install.setProcessChannelMode(QProcess::MergedChannels);
  // The cmake executable and the build folder come from the VEK_CMAKE_COMMAND and VEK_BUILD_DIR
  // macros; --prefix sends every installed file under FRoot.
  Install.start(VEK_CMAKE_COMMAND, {"--install", VEK_BUILD_DIR, "--prefix", Prefix()});
  // Allows two minutes. If initTestCase fails, QtTest skips every test, since they all read the
  // prefix.
  QVERIFY(Install.waitForFinished(120000));
  QVERIFY2(Install.exitStatus() == QProcess::NormalExit && Install.exitCode() == 0, Install.readAll().constData());
}

// Resets the application folder that InstalledProgramFindsItsHelp points at the installed bin.
void TTestInstall::cleanupTestCase() { SetAppDir(QString()); }

// Each row is named by its own path, so a failing row names the missing file.
void TTestInstall::FilesAreInPlace_data() {
  QTest::addColumn<QString>("name");
  for (const char *Name :
       {"bin/vekscripter", "share/vekscripter/Help/index.html", "share/applications/vekscripter.desktop",
        "share/mime/packages/vekscripter.xml", "share/icons/hicolor/scalable/apps/vekscripter.svg",
        "share/icons/hicolor/48x48/apps/vekscripter.png", "share/icons/hicolor/256x256/apps/vekscripter.png"})
    QTest::newRow(Name) << QString::fromLatin1(Name);
}

void TTestInstall::FilesAreInPlace() {
  QFETCH(QString, name);
  const QFileInfo Info(Installed(name));
  // An empty file fails as a missing one would; the full path is the failure message.
  QVERIFY2(Info.isFile() && Info.size() > 0, qPrintable(Info.filePath()));
  // Only the binary must carry the executable bit.
  if (name.startsWith("bin/")) QVERIFY(Info.isExecutable());
}

void TTestInstall::IconPicturesHaveTheirSizes_data() {
  QTest::addColumn<int>("size");
  QTest::newRow("48 px") << 48;
  QTest::newRow("256 px") << 256;
}

void TTestInstall::IconPicturesHaveTheirSizes() {
  QFETCH(int, size);
  // The %1 is used twice, so size 48 reads "share/icons/hicolor/48x48/apps/vekscripter.png".
  const QImage Picture(Installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/vekscripter.png").arg(size)));
  // A missing or unreadable file gives a null image of size 0x0, which fails here before any pixel
  // is read.
  QCOMPARE(Picture.size(), QSize(size, size));
  QVERIFY(Picture.hasAlphaChannel());
  // Drawn from our SVG: the corners stay clear, the V badge at the lower right is orange.
  QCOMPARE(Picture.pixelColor(0, 0).alpha(), 0);
  // The same relative spot at both sizes, by integer division: 48 * 186 / 256 = 34 and 256 * 186 /
  // 256 = 186.
  const QColor Badge = Picture.pixelColor(size * 186 / 256, size * 186 / 256);
  // Orange is judged loosely, as strong red with little blue; the colour's name is shown on
  // failure.
  QVERIFY2(Badge.red() > 200 && Badge.blue() < 90, qPrintable(Badge.name()));
}

// Splits the entry on newlines and returns the text after "Key=" on the first line that starts
// with it. Sections are not told apart, and a localised key such as "Name[de]=" does not match
// "Name=". When no line matches, it returns "<missing>" so that QCOMPARE prints a readable actual
// value.
QString TTestInstall::DesktopEntryValue(const QByteArray &AEntry, const QString &AKey) {
  for (const QString &Line : QString::fromUtf8(AEntry).split(u'\n'))
    if (Line.startsWith(AKey + u'=')) return Line.mid(AKey.size() + 1);
  return QStringLiteral("<missing>");
}

void TTestInstall::DesktopEntryValidates() {
  QProcess Validate;
  Validate.setProcessChannelMode(QProcess::MergedChannels);
  // Runs the external desktop-file-validate tool on the installed entry.
  Validate.start("desktop-file-validate", {Installed("share/applications/vekscripter.desktop")});
  // waitForFinished also returns false when the tool cannot start, which is why the message blames
  // the tool rather than the entry.
  QVERIFY2(Validate.waitForFinished(30000), "desktop-file-validate (desktop-file-utils) did not run");
  const QString Output = QString::fromUtf8(Validate.readAll());
  // A non-zero exit means the validator found errors; its output is the failure text.
  QVERIFY2(Validate.exitStatus() == QProcess::NormalExit && Validate.exitCode() == 0, qPrintable(Output));
  // Hints may suggest more categories; errors and warnings may not appear.
  QVERIFY2(!Output.contains("error:") && !Output.contains("warning:"), qPrintable(Output));
}

void TTestInstall::DesktopEntryDescribesTheProgram() {
  const QByteArray Entry = ReadBytes(Installed("share/applications/vekscripter.desktop"));
  QCOMPARE(DesktopEntryValue(Entry, "Name"), QStringLiteral("VEK Scripter"));
  QCOMPARE(DesktopEntryValue(Entry, "GenericName"), QStringLiteral("Script Editor"));
  // %F lets the desktop pass any number of file paths to the program at once.
  QCOMPARE(DesktopEntryValue(Entry, "Exec"), QStringLiteral("vekscripter %F"));
  QCOMPARE(DesktopEntryValue(Entry, "Categories"), QStringLiteral("Development;TextEditor;"));
  QCOMPARE(DesktopEntryValue(Entry, "MimeType"), QStringLiteral("text/x-vekscript;"));
  // The desktop matches windows to the entry by these: the window class on X11 is the
  // application's name, the icon and the entry are named after the program.
  QCOMPARE(DesktopEntryValue(Entry, "StartupWMClass"), QCoreApplication::applicationName());
  // Compared with what the running TApplication reports, so a program name changed in code must
  // also change in the installed entry.
  QCOMPARE(DesktopEntryValue(Entry, "Icon"), QGuiApplication::desktopFileName());
  // The entry's file name must match desktopFileName, or the desktop cannot pair windows with it.
  QVERIFY(QFileInfo::exists(Installed("share/applications/" + QGuiApplication::desktopFileName() + ".desktop")));
}

void TTestInstall::MimeDescriptionDeclaresScriptsAndIncludes() {
  // Walks every start element in document order, collecting each mime-type's type attribute and
  // each glob's pattern attribute.
  QXmlStreamReader Xml(ReadBytes(Installed("share/mime/packages/vekscripter.xml")));
  QStringList Types;
  QStringList Globs;
  while (!Xml.atEnd()) {
    if (Xml.readNext() != QXmlStreamReader::StartElement) continue;
    // Only the root element's namespace is checked; other elements are matched by local name
    // alone.
    if (Xml.name() == u"mime-info")
      QCOMPARE(Xml.namespaceUri().toString(), QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    if (Xml.name() == u"mime-type") Types.append(Xml.attributes().value("type").toString());
    if (Xml.name() == u"glob") Globs.append(Xml.attributes().value("pattern").toString());
  }
  // A parse error fails the test even when the lists collected before it look right.
  QVERIFY2(!Xml.hasError(), qPrintable(Xml.errorString()));
  // Exactly one type, so a second declared type also fails.
  QCOMPARE(Types, QStringList{"text/x-vekscript"});
  // Configuration files keep their usual type: "*.cfg" is far too common a name to claim.
  QCOMPARE(Globs, QStringList({"*.src", "*.inc"}));
}

// QVERIFY failures here return only from this helper, not from the calling test; callers check
// QTest::currentTestFailed afterwards.
void TTestInstall::RunUntilConfigured(const QString &AProgram, const QString &AHome, const QString &AConfigDir) {
  // A fresh, empty home makes this a first start of the program.
  QVERIFY(QDir().mkpath(AHome));
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  // Drops the XDG_CONFIG_HOME that initTestCase set, so the program finds its configuration
  // through HOME alone.
  Environment.remove("XDG_CONFIG_HOME");
  Environment.insert("HOME", AHome);
  // The offscreen platform lets the program run with no display.
  Environment.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess Program;
  Program.setProcessEnvironment(Environment);
  // The program's output goes straight to the test log.
  Program.setProcessChannelMode(QProcess::ForwardedChannels);
  Program.start(AProgram, {});
  QVERIFY2(Program.waitForStarted(), qPrintable(Program.errorString()));
  // True only once every word list exists. AConfigDir must end in "/", because the names are
  // appended to it directly.
  const auto Configured = [&] {
    for (const QString &Name : WordListFileNames())
      if (!QFileInfo(AConfigDir + Name).isFile()) return false;
    return true;
  };
  // Polls for up to a minute, since the program writes its lists after it starts.
  QTRY_VERIFY_WITH_TIMEOUT(Configured(), 60000);
  // While the program runs, the settings file is still absent; the checks after it ends expect the
  // file, so it appears when the program closes.
  QVERIFY(!QFileInfo::exists(AConfigDir + SettingsFileName));
  // The program must handle this request and end normally with exit code 0, which the next two
  // checks require.
  Program.terminate();
  QVERIFY(Program.waitForFinished(60000));
  QCOMPARE(Program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(Program.exitCode(), 0);
  // As a first start makes them: the functions list empty, the others holding the basic words.
  QCOMPARE(QFileInfo(AConfigDir + FunctionsFileName).size(), 0);
  QVERIFY(QFileInfo(AConfigDir + KeywordsFileName).size() > 0);
  QVERIFY(QFileInfo(AConfigDir + SettingsFileName).isFile());
}

void TTestInstall::InstalledProgramKeepsItsConfigurationWithTheUser() {
  const QString Home = FRoot.filePath("home");
  RunUntilConfigured(Installed("bin/vekscripter"), Home, Home + "/.config/vekscripter/");
  // Stops here if the helper failed, since its QVERIFY returned only from itself.
  if (QTest::currentTestFailed()) return;
  // An installed program keeps no Config folder beside its binary.
  QVERIFY(!QFileInfo::exists(Installed("bin/Config")));
}

void TTestInstall::InstalledProgramFindsItsHelp() {
  // The help page is found relative to the application folder; here that is the installed bin, and
  // the page lies under share/vekscripter/Help.
  SetAppDir(Installed("bin"));
  // Building the help window loads its page into WebBrowser.
  const TFrmHelp Help(nullptr);
  const QString Page = QDir::cleanPath(Installed("share/vekscripter/Help/index.html"));
  // Both sides are cleaned so that ".." segments in the found path still compare equal.
  QCOMPARE(QDir::cleanPath(Help.WebBrowser->source().toLocalFile()), Page);
  // The title shows the page was read, not merely located.
  QCOMPARE(Help.WebBrowser->documentTitle(), QStringLiteral("VEK Scripter Help"));
}

void TTestInstall::PortableCopyKeepsConfigBesideItself() {
  const QString Folder = FRoot.filePath("portable");
  QVERIFY(QDir().mkpath(Folder + "/Help"));
  // The portable folder holds only the binary and Help/index.html beside it.
  QVERIFY(QFile::copy(Installed("bin/vekscripter"), Folder + "/vekscripter"));
  QVERIFY(QFile::copy(Installed("share/vekscripter/Help/index.html"), Folder + "/Help/index.html"));
  const QString Home = FRoot.filePath("portable-home");
  // A portable copy must write its lists to Config/ next to itself.
  RunUntilConfigured(Folder + "/vekscripter", Home, Folder + "/Config/");
  if (QTest::currentTestFailed()) return;
  // The home stays untouched: no .config folder is created there.
  QVERIFY(!QFileInfo::exists(Home + "/.config"));
}

int main(int argc, char *argv[]) {
  // The application object exists before any test, since the help window and the desktop entry
  // checks need it; qExec runs the slots in declaration order.
  TApplication App(argc, argv);
  TTestInstall Test;
  return QTest::qExec(&Test, argc, argv);
}

#include "test_install.moc"
