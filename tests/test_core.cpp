/*
 * Tests, without a window, the helpers the program builds on: integers from text, packed colours,
 * the program, configuration and help folders, text files in several encodings, and INI updates.
 * Folder tests build a fake installation in a temporary directory with TProgramLayout. It points
 * the program's folder and XDG_CONFIG_HOME there and restores both when it goes out of scope. File
 * tests put raw bytes on disk with WriteBytes, run the reader or writer, and compare the bytes
 * left behind, so marks, line breaks and failed writes are checked at byte level. Each test uses
 * its own QTemporaryDir, so nothing carries over between rows.
 */
#include "common/uCommon.h"
#include "common/uSystemColors.h"
#include "controls/uIniFile.h"
#include "common/uTextFile.h"
#include "tests/uTestHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// The program's logic that needs no window: numbers from text, colours as numbers, text files
// and the INI file. It runs without a GUI application.
class TTestCore : public QObject {
  Q_OBJECT

private slots:
  void IntegerFromText_data();
  void IntegerFromText();
  void ColorParts();
  void AppDirEndsWithSeparator();
  void ConfigDirFollowsTheProgramsLayout_data();
  void ConfigDirFollowsTheProgramsLayout();
  void ConfigDirOfAnInstalledProgramIsTheUsers();
  void ConfigDirOfAReadOnlyFolderIsTheUsers();
  void HelpDirBesideTheProgramFirst_data();
  void HelpDirBesideTheProgramFirst();

  void DecodeKeepsEveryByte();
  void ReadRecognisesMarks_data();
  void ReadRecognisesMarks();
  void LineBreaks_data();
  void LineBreaks();
  void WriteUsesCrLfAndCodePage();
  void WriteRefusesWhatTheCodePageCannotHold_data();
  void WriteRefusesWhatTheCodePageCannotHold();
  void WriteUtf8WithMarkRoundTrips();
  void WriteFailureKeepsOldFile();
  void WriteKeepsPermissionsAndLinks();
  void ReadMissingFileRaises();

  void IniWritesAtEndOfSectionAndFile();
};

void TTestCore::IntegerFromText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("expected");
  const int D = -77;  // the default, chosen so no row can pass by accident
  QTest::newRow("plain") << "12" << 12;
  QTest::newRow("zero") << "0" << 0;
  QTest::newRow("leading spaces") << "   12" << 12;
  QTest::newRow("one leading space") << " 12" << 12;
  // Only spaces may come before the number. A tab, or a space after it, makes the whole text
  // invalid and returns the default.
  QTest::newRow("leading tab") << "\t12" << D;
  QTest::newRow("trailing space") << "12 " << D;
  QTest::newRow("plus") << "+12" << 12;
  QTest::newRow("minus") << "-12" << -12;
  QTest::newRow("two signs") << "--12" << D;
  // A sign must come first and be followed directly by digits or a hex prefix.
  QTest::newRow("space after sign") << "- 12" << D;
  QTest::newRow("sign only") << "+" << D;
  QTest::newRow("empty") << "" << D;
  QTest::newRow("spaces only") << "   " << D;
  QTest::newRow("letters") << "twelve" << D;
  QTest::newRow("digits then letter") << "12a" << D;
  QTest::newRow("decimal point") << "1.5" << D;
  QTest::newRow("max") << "2147483647" << 2147483647;
  QTest::newRow("min") << "-2147483648" << int(-2147483647 - 1);
  // Decimal text must fit a 32-bit int; one past either end returns the default instead of
  // wrapping.
  QTest::newRow("max plus one") << "2147483648" << D;
  QTest::newRow("min minus one") << "-2147483649" << D;
  QTest::newRow("huge") << "99999999999999999999" << D;
  QTest::newRow("leading zeros decimal") << "0000000000012" << 12;
  QTest::newRow("decimal 100000000") << "100000000" << 100000000;
  // Hex is marked by $, x, X, 0x or 0X and takes digits of either case.
  QTest::newRow("dollar hex") << "$FF" << 255;
  QTest::newRow("lower hex digits") << "$ff" << 255;
  QTest::newRow("x hex") << "x1F" << 31;
  QTest::newRow("X hex") << "X1f" << 31;
  QTest::newRow("0x hex") << "0x0C" << 12;
  QTest::newRow("0X hex") << "0X0c" << 12;
  // Hex text wraps into the 32-bit pattern instead of being range-checked: $FFFFFFFF is -1 and
  // $80000000 is the smallest int.
  QTest::newRow("hex all ones") << "$FFFFFFFF" << -1;
  QTest::newRow("hex high bit") << "$80000000" << int(-2147483647 - 1);
  // More than eight significant hex digits are refused, while leading zeros do not count towards
  // the eight.
  QTest::newRow("hex nine digits") << "$100000000" << D;
  QTest::newRow("hex nine digits 0x") << "0x100000000" << D;
  QTest::newRow("hex leading zeros") << "$0000000100000000" << D;
  QTest::newRow("hex leading zeros eight significant") << "$00000000FFFFFFFF" << -1;
  QTest::newRow("hex leading zeros small") << "$000000001" << 1;
  QTest::newRow("minus hex") << "-$FF" << -255;
  QTest::newRow("minus 0x hex") << "-0x10" << -16;
  QTest::newRow("plus hex") << "+$10" << 16;
  // A minus before hex negates the wrapped value: $FFFFFFFF is -1, so -$FFFFFFFF is 1.
  QTest::newRow("minus hex all ones") << "-$FFFFFFFF" << 1;
  QTest::newRow("sign after prefix") << "$-1" << D;
  QTest::newRow("prefix only dollar") << "$" << D;
  QTest::newRow("prefix only 0x") << "0x" << D;
  QTest::newRow("prefix only x") << "x" << D;
  QTest::newRow("bad hex digit") << "$FG" << D;
  QTest::newRow("space after prefix") << "$ F" << D;
  QTest::newRow("spaces then hex") << "  0xA" << 10;
  QTest::newRow("double prefix") << "0x$A" << D;
  // Only ASCII digits count, so a full-width digit is not a number.
  QTest::newRow("full-width digit") << QString::fromUtf8("\xef\xbc\x91") << D;
}

void TTestCore::IntegerFromText() {
  QFETCH(QString, text);
  QFETCH(int, expected);
  // The global function is called with ::, because this slot has the same name and would hide it.
  QCOMPARE(::IntegerFromText(text, -77), expected);
}

void TTestCore::ColorParts() {
  // Red sits in the lowest byte and blue in the third: 255, 102, 0 packs as 255 + 102·256 = 26367.
  QCOMPARE(RGBToColor(255, 0, 0), 255);
  QCOMPARE(RGBToColor(0, 0, 255), 16711680);
  QCOMPARE(RGBToColor(255, 102, 0), 26367);
  const TColor Color = RGBToColor(12, 34, 56);
  QCOMPARE(RedOf(Color), 12);
  QCOMPARE(GreenOf(Color), 34);
  QCOMPARE(BlueOf(Color), 56);
}

void TTestCore::AppDirEndsWithSeparator() {
  // An empty path makes AppDir fall back to the running program's folder; either way the result
  // ends in a slash.
  SetAppDir(QString());
  QCOMPARE(AppDir(), QCoreApplication::applicationDirPath() + "/");
  SetAppDir("/tmp/somewhere");
  QCOMPARE(AppDir(), QStringLiteral("/tmp/somewhere/"));
  // Resets the folder so later tests see the real program folder again.
  SetAppDir(QString());
}

namespace {

// A program at <prefix>/bin with the given folders made relative to that bin folder, and the
// user's configuration folder ($XDG_CONFIG_HOME) in a folder of its own.
struct TProgramLayout {
  // Root must stay the first member, because members are initialised in declaration order and Bin
  // and UserConfig are built from its path.
  QTemporaryDir Root;
  QString Bin = Root.filePath("prefix/bin") + "/";
  // The folder ConfigDir is expected to return when it falls back to the user's configuration.
  QString UserConfig = Root.filePath("home/config") + "/vekscripter/";
  // The old XDG_CONFIG_HOME is captured here, before the constructor body overwrites it, so the
  // destructor can restore it, or unset it if it was absent.
  const bool HadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
  const QByteArray OldConfigHome = qgetenv("XDG_CONFIG_HOME");

  // Folders are created relative to bin, so an entry starting with ../ reaches into the prefix
  // beside it.
  explicit TProgramLayout(const QStringList &AFolders) {
    QDir().mkpath(Bin);
    for (const QString &Folder : AFolders) QDir().mkpath(Bin + Folder);
    qputenv("XDG_CONFIG_HOME", Root.filePath("home/config").toLocal8Bit());
    // Points the program's folder at the fake bin, so ConfigDir and HelpDir search there.
    SetAppDir(Bin);
  }
  ~TProgramLayout() {
    SetAppDir(QString());
    if (HadConfigHome)
      qputenv("XDG_CONFIG_HOME", OldConfigHome);
    else
      qunsetenv("XDG_CONFIG_HOME");
  }
};

// Relative to bin this resolves to the prefix's share/vekscripter/Help, the layout that marks an
// installed program in the rows below.
const QString CInstalledHelp = QStringLiteral("../share/vekscripter/Help");

}  // namespace

void TTestCore::ConfigDirFollowsTheProgramsLayout_data() {
  QTest::addColumn<QStringList>("folders");
  QTest::addColumn<bool>("beside");
  QTest::newRow("build folder") << QStringList() << true;
  QTest::newRow("portable copy with its help") << QStringList{"Help"} << true;
  QTest::newRow("portable copy, configured") << QStringList{"Help", "Config"} << true;
  // Only an installed layout with no Config folder beside the program sends the configuration to
  // the user's folder. A Config folder there wins even when the program is installed.
  QTest::newRow("installed") << QStringList{CInstalledHelp} << false;
  QTest::newRow("installed, Config beside it") << QStringList{CInstalledHelp, "Config"} << true;
}

void TTestCore::ConfigDirFollowsTheProgramsLayout() {
  QFETCH(QStringList, folders);
  QFETCH(bool, beside);
  const TProgramLayout Layout(folders);
  QCOMPARE(ConfigDir(), beside ? Layout.Bin + "Config/" : Layout.UserConfig);
}

void TTestCore::ConfigDirOfAnInstalledProgramIsTheUsers() {
  const TProgramLayout Layout({CInstalledHelp});
  const QByteArray OldHome = qgetenv("HOME");
  // With XDG_CONFIG_HOME unset, ConfigDir is expected to fall back to HOME/.config. The layout's
  // destructor restores XDG_CONFIG_HOME afterwards.
  qunsetenv("XDG_CONFIG_HOME");
  qputenv("HOME", Layout.Root.filePath("home").toLocal8Bit());
  const QString Dir = ConfigDir();
  // HOME is restored before comparing, because a failing QCOMPARE returns from the test and would
  // skip the restore.
  qputenv("HOME", OldHome);
  QCOMPARE(Dir, Layout.Root.filePath("home") + "/.config/vekscripter/");
}

void TTestCore::ConfigDirOfAReadOnlyFolderIsTheUsers() {
  // root can write into a folder without write permission, so the read-only case cannot be
  // produced as root.
  if (geteuid() == 0) QSKIP("root may write into any folder");
  const TProgramLayout Layout({"Help"});
  // Without the write bit, no Config folder can be created beside the program, and ConfigDir must
  // then choose the user's folder.
  QVERIFY(QFile::setPermissions(Layout.Bin, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  const QString Dir = ConfigDir();
  // Write permission is given back before comparing. An early return then cannot leave it off, and
  // QTemporaryDir can still delete the folders inside bin.
  QFile::setPermissions(Layout.Bin, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QCOMPARE(Dir, Layout.UserConfig);
}

void TTestCore::HelpDirBesideTheProgramFirst_data() {
  QTest::addColumn<QStringList>("folders");
  QTest::addColumn<QString>("expected");
  QTest::newRow("beside") << QStringList{"Help"} << "Help/";
  QTest::newRow("installed") << QStringList{CInstalledHelp} << "installed";
  QTest::newRow("both") << QStringList{"Help", CInstalledHelp} << "Help/";
  // With no help folder anywhere, HelpDir still returns the folder beside the program.
  QTest::newRow("neither") << QStringList() << "Help/";
}

void TTestCore::HelpDirBesideTheProgramFirst() {
  QFETCH(QStringList, folders);
  QFETCH(QString, expected);
  const TProgramLayout Layout(folders);
  // cleanPath folds away the ../ so the expected path matches a path written without it.
  const QString Installed = QDir::cleanPath(Layout.Bin + CInstalledHelp) + "/";
  QCOMPARE(HelpDir(), expected == "installed" ? Installed : Layout.Bin + expected);
}

void TTestCore::DecodeKeepsEveryByte() {
  QByteArray All;
  // Every byte value from 0 to 255, so the decoder is checked over the whole range.
  for (int I = 0; I < 256; ++I) All.append(char(I));
  const QString Text = DecodeAnsi(All);
  QCOMPARE(Text.size(), 256);
  QCOMPARE(Text[0x80], QChar(0x20AC));
  // A byte may map to another code point, as 0x80 does, or keep the code point of its own number,
  // as 0x81 does. Either way each byte gives exactly one character.
  QCOMPARE(Text[0x81], QChar(0x81));
  QCOMPARE(Text[0x9F], QChar(0x178));
  QCOMPARE(Text[0xE9], QChar(0xE9));
  // EncodeAnsi returns an optional. value_or turns a failure into an empty array, which cannot
  // equal the 256 bytes.
  QCOMPARE(EncodeAnsi(Text).value_or(QByteArray()), All);
}

void TTestCore::ReadRecognisesMarks_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("encoding");
  QTest::addColumn<QString>("name");
  // What writing the text back in the encoding found makes of it.
  QTest::addColumn<QByteArray>("written");
  // The text has no line break at its end; the code page row shows that the code page holds all of
  // its characters.
  const QString Text = QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac\r\nline2");
  // A marked UTF-8 file as the writer produces it: mark, text, and CR LF after the last line.
  const QByteArray Utf8Marked = QByteArray("\xEF\xBB\xBF") + Text.toUtf8() + "\r\n";
  QByteArray Utf16LE("\xFF\xFE", 2), Utf16BE("\xFE\xFF", 2);
  // UTF-16 files are built by hand, one QChar (one UTF-16 code unit) at a time, in each byte order
  // after its mark.
  for (const QChar C : Text) {
    Utf16LE.append(char(C.unicode() & 0xFF)).append(char(C.unicode() >> 8));
    Utf16BE.append(char(C.unicode() >> 8)).append(char(C.unicode() & 0xFF));
  }
  // Expected text for files read as ANSI: the same bytes through DecodeAnsi, one character per
  // byte.
  const auto Ansi = [](const char *ABytes) { return DecodeAnsi(QByteArray(ABytes)); };
  QTest::newRow("ascii only") << QByteArray("plain\r\nline2\r\n") << "plain\r\nline2\r\n" << int(teAnsi) << "ANSI"
                              << QByteArray("plain\r\nline2\r\n");
  QTest::newRow("code page") << QByteArray("caf\xE9 \x80\r\nline2") << Text << int(teAnsi) << "ANSI"
                             << QByteArray("caf\xE9 \x80\r\nline2\r\n");
  // Valid UTF-8 without a mark is found as UTF-8 and written back without one.
  QTest::newRow("utf-8 without mark") << Text.toUtf8() + "\r\n" << Text + "\r\n" << int(teUtf8NoMark) << "UTF-8"
                                      << Text.toUtf8() + "\r\n";
  QTest::newRow("utf-8 mark") << Utf8Marked << Text + "\r\n" << int(teUtf8) << "UTF-8 BOM" << Utf8Marked;
  // Only one mark is stripped. A second stays in the text as U+FEFF and is written back as its
  // bytes.
  QTest::newRow("utf-8 mark twice") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << QString(QChar(0xFEFF)) + "x"
                                    << int(teUtf8) << "UTF-8 BOM" << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx\r\n");
  // UTF-16 is read but not written back as UTF-16: saving in the found encoding gives UTF-8 with a
  // mark.
  QTest::newRow("utf-16 le mark") << Utf16LE << Text << int(teUtf16LE) << "UTF-16" << Utf8Marked;
  QTest::newRow("utf-16 be mark") << Utf16BE << Text << int(teUtf16BE) << "UTF-16" << Utf8Marked;
  // Bytes that are not what their mark promises, and UTF-8 look-alikes, keep every byte.
  QTest::newRow("code page after a utf-8 mark") << QByteArray("\xEF\xBB\xBF" "caf\xE9") << Ansi("\xEF\xBB\xBF" "caf\xE9")
                                                << int(teAnsi) << "ANSI" << QByteArray("\xEF\xBB\xBF" "caf\xE9\r\n");
  QTest::newRow("odd byte after a utf-16 mark") << QByteArray("\xFF\xFEz") << Ansi("\xFF\xFEz") << int(teAnsi) << "ANSI"
                                                << QByteArray("\xFF\xFEz\r\n");
  // An even count of code-page bytes after "\xFF\xFE" decodes as UTF-16, into characters no text
  // holds: its CR LF is U+0A0D.
  QTest::newRow("code page after a utf-16 mark") << QByteArray("\xFF\xFEHello!\r\n") << Ansi("\xFF\xFEHello!\r\n")
                                                 << int(teAnsi) << "ANSI" << QByteArray("\xFF\xFEHello!\r\n");
  QTest::newRow("private use after a utf-16 mark") << QByteArray("\xFE\xFF\xE0\x00", 4)
                                                   << DecodeAnsi(QByteArray("\xFE\xFF\xE0\x00", 4)) << int(teAnsi)
                                                   << "ANSI" << QByteArray("\xFE\xFF\xE0\x00\r\n", 6);
  QTest::newRow("lone surrogate after a utf-16 mark")
      << QByteArray("\xFE\xFF\xD8\x00\x00z", 6) << DecodeAnsi(QByteArray("\xFE\xFF\xD8\x00\x00z", 6)) << int(teAnsi)
      << "ANSI" << QByteArray("\xFE\xFF\xD8\x00\x00z\r\n", 8);
  // Malformed UTF-8 of each kind (overlong, encoded surrogate, cut short, or past the Unicode
  // range) makes the file ANSI, so no byte is lost.
  QTest::newRow("overlong form") << QByteArray("a\xC0\xAF") << Ansi("a\xC0\xAF") << int(teAnsi) << "ANSI"
                                 << QByteArray("a\xC0\xAF\r\n");
  QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << Ansi("\xED\xA0\x80") << int(teAnsi) << "ANSI"
                                     << QByteArray("\xED\xA0\x80\r\n");
  QTest::newRow("cut sequence at the end") << QByteArray("\xC3\xA4\xC3") << Ansi("\xC3\xA4\xC3") << int(teAnsi)
                                           << "ANSI" << QByteArray("\xC3\xA4\xC3\r\n");
  QTest::newRow("beyond unicode") << QByteArray("\xF4\x90\x80\x80") << Ansi("\xF4\x90\x80\x80") << int(teAnsi)
                                  << "ANSI" << QByteArray("\xF4\x90\x80\x80\r\n");
}

void TTestCore::ReadRecognisesMarks() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, text);
  QFETCH(int, encoding);
  QFETCH(QString, name);
  QFETCH(QByteArray, written);
  QTemporaryDir Dir;
  const QString Name = Dir.filePath("a.src");
  // WriteBytes stores the row's bytes unchanged, so the reader sees exactly what the row lists.
  QVERIFY(WriteBytes(Name, bytes));
  TTextEncoding Found = teAnsi;
  QCOMPARE(ReadTextFile(Name, &Found), text);
  QCOMPARE(int(Found), encoding);
  QCOMPARE(EncodingName(Found), name);
  // Reading the lines and writing them back in the found encoding must give the written column,
  // with CR LF after every line including the last.
  WriteTextLines(Name, ReadTextLines(Name), Found);
  QCOMPARE(ReadBytes(Name), written);
}

void TTestCore::LineBreaks_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("lines");
  QTest::newRow("empty") << "" << QStringList();
  QTest::newRow("no break") << "a" << QStringList({"a"});
  QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList({"a", "b"});
  QTest::newRow("lone lf") << "a\nb" << QStringList({"a", "b"});
  QTest::newRow("lone cr") << "a\rb\r" << QStringList({"a", "b"});
  // CR LF, a lone CR and a lone LF each end one line. CR CR and LF CR LF therefore each leave an
  // empty line between.
  QTest::newRow("mixed") << "a\r\rb\n\r\nc" << QStringList({"a", "", "b", "", "c"});
  QTest::newRow("lf cr is two breaks") << "a\n\rb" << QStringList({"a", "", "b"});
  // A break at the end adds no empty line after it, so a lone CR LF is a single empty line.
  QTest::newRow("only break") << "\r\n" << QStringList({""});
  const QString WithNul = QString::fromLatin1("a\0b", 3);
  // NUL is an ordinary character here, not a line end.
  QTest::newRow("nul kept") << WithNul << QStringList({WithNul});
}

void TTestCore::LineBreaks() {
  QFETCH(QString, text);
  QFETCH(QStringList, lines);
  QCOMPARE(SplitLines(text), lines);
}

void TTestCore::WriteUsesCrLfAndCodePage() {
  QTemporaryDir Dir;
  const QString Name = Dir.filePath("out.inc");
  const QStringList Lines = {QString::fromUtf8("caf\xc3\xa9"), "", QString::fromUtf8("\xe2\x82\xac\xc5\xb8")};
  // With no encoding given, WriteTextLines writes the code page and ends every line, the last
  // included, with CR LF.
  WriteTextLines(Name, Lines);
  QCOMPARE(ReadBytes(Name), QByteArray("caf\xE9\r\n\r\n\x80\x9F\r\n"));
  QCOMPARE(ReadTextLines(Name), Lines);

  // An empty list gives a file of zero bytes, with no line break.
  WriteTextLines(Name, {});
  QCOMPARE(ReadBytes(Name), QByteArray());

  // A file without a mark comes back byte for byte, whatever its bytes.
  QByteArray Odd("\x81\x8D\x8F\x90\x9D\xFF\x00z", 8);
  QVERIFY(WriteBytes(Name, Odd + "\r\n"));
  WriteTextLines(Name, ReadTextLines(Name));
  QCOMPARE(ReadBytes(Name), Odd + "\r\n");
}

void TTestCore::WriteRefusesWhatTheCodePageCannotHold_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("column");
  QTest::newRow("greek") << QStringList({"ok", QString::fromUtf8("ab\xce\xb1")}) << 2 << 3;
  // The emoji is at column 1; the x after it is never reached.
  QTest::newRow("after an emoji") << QStringList({QString::fromUtf8("\xf0\x9f\x98\x80x")}) << 1 << 1;
  QTest::newRow("c1 with no byte") << QStringList({"x", "y", QString(QChar(0x80))}) << 3 << 1;
  // The column counts characters, not encoded bytes, so the third character gives column 3.
  QTest::newRow("column counts characters")
      << QStringList({QString::fromUtf8("\xc3\xa9\xe2\x82\xac\xd0\x96")}) << 1 << 3;
}

void TTestCore::WriteRefusesWhatTheCodePageCannotHold() {
  QFETCH(QStringList, lines);
  QFETCH(int, line);
  QFETCH(int, column);
  // FindNonAnsiChar must report the same first unencodable position that the writer's exception
  // carries.
  QCOMPARE(FindNonAnsiChar(lines), std::optional<TTextPosition>(TTextPosition{line, column}));

  QTemporaryDir Dir;
  const QString Name = Dir.filePath("old.src");
  QVERIFY(WriteBytes(Name, "old text\r\n"));
  try {
    // The write must throw before touching the old file, which is checked byte for byte below.
    WriteTextLines(Name, lines);
    QFAIL("the write did not fail");
  } catch (const ETextEncodingError &Error) {
    QCOMPARE(Error.Position(), (TTextPosition{line, column}));
    QVERIFY(Error.Message().contains(Name));
  }
  QCOMPARE(ReadBytes(Name), QByteArray("old text\r\n"));
  // Text the code page can hold gives no position.
  QCOMPARE(FindNonAnsiChar({QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac")}), std::nullopt);
}

void TTestCore::WriteUtf8WithMarkRoundTrips() {
  QTemporaryDir Dir;
  const QString Name = Dir.filePath("u.src");
  const QStringList Lines = {QString::fromUtf8("\xce\xb1\xce\xb2"), QString::fromUtf8("\xf0\x9f\x98\x80")};
  // teUtf8 writes the mark, joins the lines with CR LF and ends with one; the reader must find the
  // mark again.
  WriteTextLines(Name, Lines, teUtf8);
  QCOMPARE(ReadBytes(Name), QByteArray("\xEF\xBB\xBF") + Lines.join("\r\n").toUtf8() + "\r\n");
  TTextEncoding Found = teAnsi;
  QCOMPARE(ReadTextLines(Name, &Found), Lines);
  QCOMPARE(Found, teUtf8);
}

void TTestCore::WriteFailureKeepsOldFile() {
  QTemporaryDir Dir;
  // The folders on this path do not exist, so the file cannot be created.
  const QString Missing = Dir.filePath("no/such/folder/a.src");
  try {
    WriteTextLines(Missing, {"x"});
    QFAIL("the write did not fail");
  } catch (const EVekError &Error) {
    QVERIFY(Error.Message().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(Missing)));
    // The message must carry more than the fixed prefix: a reason follows it.
    QVERIFY(Error.Message().size() > QStringLiteral("Cannot create file \"%1\". ").arg(Missing).size());
  }

  const QString Name = Dir.filePath("kept.src");
  QVERIFY(WriteBytes(Name, "keep me\r\n"));
  {
    // While this TFileSizeLimit is in scope, the write of the long line is expected to throw. The
    // block ends its scope before the checks below.
    const TFileSizeLimit Limit;
    QVERIFY_THROWS_EXCEPTION(EVekError, WriteTextLines(Name, {"a line longer than the limit allows"}));
  }
  QCOMPARE(ReadBytes(Name), QByteArray("keep me\r\n"));
  // The failed write must leave no file behind other than the original.
  QCOMPARE(QDir(Dir.path()).entryList(QDir::Files), QStringList({"kept.src"}));

  QFile::setPermissions(Name, QFile::ReadOwner);
  // Some users, such as root, may write a read-only file, and then the refusal cannot be tested.
  if (QFileInfo(Name).isWritable()) QSKIP("running as a user who may write read-only files");
  QVERIFY_THROWS_EXCEPTION(EVekError, WriteTextLines(Name, {"new"}));
  QCOMPARE(ReadBytes(Name), QByteArray("keep me\r\n"));
}

void TTestCore::WriteKeepsPermissionsAndLinks() {
  QTemporaryDir Dir;
  const QString Target = Dir.filePath("target.src");
  const QString Link = Dir.filePath("link.src");
  WriteBytes(Target, "old\r\n");
  // Non-default permissions, so the check below sees whether the write keeps them.
  QFile::setPermissions(Target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
  QVERIFY(QFile::link(Target, Link));
  // Writing through the link must update the target and leave the link a link.
  WriteTextLines(Link, {"new"});
  QVERIFY(QFileInfo(Link).isSymLink());
  QCOMPARE(ReadBytes(Target), QByteArray("new\r\n"));
  // Qt reports ReadUser and WriteUser for the current user as well, and the test's user owns the
  // file.
  QCOMPARE(QFile::permissions(Target), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                           QFile::WriteUser | QFile::ReadGroup);
}

void TTestCore::ReadMissingFileRaises() {
  QTemporaryDir Dir;
  const QString Name = Dir.filePath("missing.src");
  try {
    ReadTextLines(Name);
    QFAIL("the read did not fail");
  } catch (const EVekError &Error) {
    QVERIFY(Error.Message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(Name)));
  }
}

void TTestCore::IniWritesAtEndOfSectionAndFile() {
  QTemporaryDir Dir;
  const QString Name = Dir.filePath("settings.ini");
  // A file whose last line has no line break, and that uses LF only.
  QVERIFY(WriteBytes(Name, "[A]\nx=1\n[B]\ny=2"));
  TIniFile Ini(Name);
  // Section and key names match regardless of case. b lands in [B], a in [A], and X replaces x=1,
  // keeping the spelling given here.
  Ini.WriteString("b", "Z", "3");
  Ini.WriteString("a", "X", "4");
  // A section not in the file is appended at the end of the file.
  Ini.WriteString("C", "w", "5");
  Ini.UpdateFile();
  // The file's LF breaks are kept, the missing break after y=2 is added, and new keys go at the
  // end of their section.
  QCOMPARE(ReadBytes(Name), QByteArray("[A]\nX=4\n[B]\ny=2\nZ=3\n[C]\nw=5\n"));
}

QTEST_GUILESS_MAIN(TTestCore)

#include "test_core.moc"
