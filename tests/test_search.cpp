// Finding and replacing text without any window: directions, letter case, whole words, regular
// expressions, going round the end, and replacing every match.

#include "common/uCommon.h"
#include "common/uFileSearch.h"
#include "common/uSearch.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Registers TSearchOptions as a meta-type so the data tables can hold it and QFETCH can read it
// back.
Q_DECLARE_METATYPE(TSearchOptions)

namespace {

// Every flag is off unless given, and the positional flags are match case, whole words and regular
// expression, in that order, which is how each data row reads them.
TSearchOptions Options(const QString &AText, bool AMatchCase = false, bool AWholeWords = false,
                       bool ARegularExpression = false) {
  TSearchOptions Result;
  Result.Text = AText;
  Result.MatchCase = AMatchCase;
  Result.WholeWords = AWholeWords;
  Result.RegularExpression = ARegularExpression;
  return Result;
}

// The fixture folder copied into ADir, with a link from sub/loop back up to the top and a link
// bad.src to nothing.
bool MakeFileTree(const QTemporaryDir &ADir) {
  // Every file below findinfiles is copied, keeping its path relative to that folder.
  const QDir Source(QStringLiteral(VEK_FIXTURES "/findinfiles"));
  QDirIterator Files(Source.path(), QDir::Files, QDirIterator::Subdirectories);
  while (Files.hasNext()) {
    const QString From = Files.next();
    const QString To = ADir.filePath(Source.relativeFilePath(From));
    // mkpath makes any missing parent folder first; a failed folder or copy stops at once, and
    // QFile::copy also fails when the target already exists.
    if (!QDir().mkpath(QFileInfo(To).path()) || !QFile::copy(From, To)) return false;
  }
  // sub/loop can only be made because copying the files under sub created that folder; it points
  // at the temporary folder itself, so a walk that follows links comes back round, and bad.src
  // points at missing.src, which the tree never has.
  return QFile::link(ADir.path(), ADir.filePath("sub/loop")) && QFile::link(ADir.filePath("missing.src"), ADir.filePath("bad.src"));
}

// "file:line:column" of each match, the file relative to AFolder.
QStringList Described(const QString &AFolder, const QList<TFileMatch> &AMatches) {
  QStringList Result;
  for (const TFileMatch &Match : AMatches) {
    // Line and MatchStart go in as given, so the rows in FindInFiles_data must use the same units.
    Result.append(QStringLiteral("%1:%2:%3").arg(QDir(AFolder).relativeFilePath(Match.FileName)).arg(Match.Line).arg(Match.MatchStart));
    // The match lies where the line says.
    if (Match.Text.mid(Match.MatchStart, Match.MatchLength).compare(QStringLiteral("gold"), Qt::CaseInsensitive) != 0 &&
        Match.Text.mid(Match.MatchStart, Match.MatchLength).compare(QStringLiteral("café"), Qt::CaseInsensitive) != 0)
      Result.append(QStringLiteral("wrong text: ") + Match.Text.mid(Match.MatchStart, Match.MatchLength));
  }
  return Result;
}

}  // namespace

// Each private slot is one test; a slot ending in _data fills the table that the slot of the same
// name runs once per row.
class TTestSearch : public QObject {
  Q_OBJECT

private slots:
  void Find_data() {
    QTest::addColumn<QByteArray>("Text");
    QTest::addColumn<TSearchOptions>("Search");
    // From and Start are byte offsets into Text; Down picks the direction.
    QTest::addColumn<int>("From");
    QTest::addColumn<bool>("Down");
    // Start of the match, -1 for none; whether the search went round the end.
    QTest::addColumn<int>("Start");
    QTest::addColumn<bool>("Wrapped");

    // Byte offsets: Foo at 0, foo at 4, food at 8, FOO at 13, the last line break at 16; going up
    // from 13, the FOO starting there is not taken, so the next row gives 8.
    const QByteArray Text = "Foo foo\nfood FOO\n";
    QTest::newRow("down, any case") << Text << Options("foo") << 1 << true << 4 << false;
    QTest::newRow("down, match case") << Text << Options("FOO", true) << 0 << true << 13 << false;
    QTest::newRow("down, whole words skips food") << Text << Options("foo", false, true) << 5 << true << 13 << false;
    // Nothing after 5 is both lower-case and a whole word (food is longer, FOO has the wrong
    // case), so the search goes round and takes foo at 4.
    QTest::newRow("down, whole words and case") << Text << Options("foo", true, true) << 5 << true << 4 << true;
    QTest::newRow("up, any case") << Text << Options("foo") << 13 << false << 8 << false;
    QTest::newRow("up, whole words") << Text << Options("foo", false, true) << 13 << false << 4 << false;
    // Going up from 3, only Foo at 0 lies before the caret and its case differs, so the search
    // goes round to the end and finds FOO at 13.
    QTest::newRow("up, match case, round the start") << Text << Options("FOO", true) << 3 << false << 13 << true;
    QTest::newRow("down, round the end") << Text << Options("Foo", true) << 1 << true << 0 << true;
    QTest::newRow("not found") << Text << Options("bar") << 0 << true << -1 << false;
    QTest::newRow("up, whole words, round the end") << Text << Options("foo", true, true) << 3 << false << 4 << true;
    // food spans 8 to 12, ending exactly at the caret, and still counts going up.
    QTest::newRow("a match ends at the caret, up") << Text << Options("food") << 12 << false << 8 << false;
    // The text is UTF-8, so É and é take two bytes each: Été starts at 2 and été at 8, and any
    // case folds É and é together.
    QTest::newRow("non-ASCII in any case") << QByteArray("x Été été") << Options("ÉTÉ") << 4 << true << 8 << false;
    // The été at 0 is followed by a, so it is not a whole word; the next one starts at byte 7.
    QTest::newRow("non-ASCII whole word") << QByteArray("étéa été") << Options("été", true, true) << 0 << true << 7
                                          << false;
    QTest::newRow("expression down") << Text << Options("f(o+)d", false, false, true) << 0 << true << 8 << false;
    // ^ matches after every line break, so going up from the end, the last line starting with f is
    // food at 8.
    QTest::newRow("expression up") << Text << Options("^f", true, false, true) << 16 << false << 8 << false;
    QTest::newRow("expression, case") << Text << Options("^F", true, false, true) << 1 << true << 0 << true;
    // x* can match nothing anywhere; an empty match is never reported, so there is neither a match
    // nor a wrap.
    QTest::newRow("expression never matches empty") << Text << Options("x*", false, false, true) << 0 << true << -1
                                                     << false;
    // $ matches before the CR of a CR LF ending, so the second ab at 4 is found.
    QTest::newRow("lines ended by CR LF") << QByteArray("ab\r\nab\r\n") << Options("^ab$", true, false, true) << 1
                                          << true << 4 << false;
  }

  void Find() {
    QFETCH(QByteArray, Text);
    QFETCH(TSearchOptions, Search);
    QFETCH(int, From);
    QFETCH(bool, Down);
    QFETCH(int, Start);
    QFETCH(bool, Wrapped);
    // An invalid searcher fails the row with its own error text before any search.
    const TTextSearch Searcher(Search);
    QVERIFY2(Searcher.IsValid(), qPrintable(Searcher.ErrorText()));
    // Seeded with the opposite of the expected value, so the comparison passes only if Find writes
    // the flag itself, whether or not it wrapped.
    bool WentRound = !Wrapped;
    const std::optional<TTextMatch> Found = Searcher.Find(Text, From, Down, &WentRound);
    QCOMPARE(Found ? int(Found->Start) : -1, Start);
    QCOMPARE(WentRound, Wrapped);
  }

  void BackwardSearchCrossesLongStretches() {
    // Far more text than one look back covers lies between the caret and the match.
    QByteArray Text = "needle\n";
    // 20000 lines of 20 bytes put the only needle 400000 bytes before the caret at the end.
    for (int I = 0; I < 20000; ++I) Text += "nothing to see here\n";
    const TTextSearch Searcher(Options("needle"));
    const std::optional<TTextMatch> Found = Searcher.FindBackward(Text, Text.size());
    QVERIFY(Found);
    QCOMPARE(Found->Start, 0);
  }

  void InvalidExpression() {
    // The bracket is never closed, so the expression cannot compile.
    const TTextSearch Searcher(Options("a(b", false, false, true));
    QVERIFY(!Searcher.IsValid());
    QVERIFY2(Searcher.ErrorText().contains("not valid"), qPrintable(Searcher.ErrorText()));
    // An invalid searcher finds nothing, and its ReplaceAll hands the range back untouched with a
    // count of 0.
    QVERIFY(!Searcher.Find("a(b a(b", 0, true));
    int Count = -1;
    QCOMPARE(Searcher.ReplaceAll("a(b", 0, 3, "x", Count), QByteArray("a(b"));
    QCOMPARE(Count, 0);
  }

  // An empty search text makes the searcher invalid even without an expression.
  void NothingToFind() { QVERIFY(!TTextSearch(Options(QString())).IsValid()); }

  void ReplaceAll_data() {
    QTest::addColumn<QByteArray>("Text");
    QTest::addColumn<TSearchOptions>("Search");
    QTest::addColumn<QString>("Replacement");
    QTest::addColumn<QByteArray>("Result");
    QTest::addColumn<int>("Count");

    // Without whole words, the foo inside food is replaced too, giving bard.
    QTest::newRow("plain, any case") << QByteArray("Foo foo food") << Options("foo") << "bar"
                                     << QByteArray("bar bar bard") << 3;
    QTest::newRow("whole words") << QByteArray("Foo foo food") << Options("foo", false, true) << "bar"
                                 << QByteArray("bar bar food") << 2;
    // In an expression replacement, \1 and \2 insert the groups, so each sum has its two names
    // swapped.
    QTest::newRow("group swapped") << QByteArray("x := a + b;\ny := c + d;")
                                   << Options("(\\w) \\+ (\\w)", true, false, true) << "\\2 + \\1"
                                   << QByteArray("x := b + a;\ny := d + c;") << 2;
    // The replacement reads <, \0, two backslashes, >: \0 inserts the whole match and two
    // backslashes give one, so 1 becomes <1\>.
    QTest::newRow("whole match and backslash") << QByteArray("a1 b2") << Options("[0-9]", true, false, true)
                                               << "<\\0\\\\>" << QByteArray("a<1\\> b<2\\>") << 2;
    // Without the expression flag, both the dot and \1 are literal: only the real dot matches, and
    // the replacement is copied as written.
    QTest::newRow("plain text keeps backslashes") << QByteArray("a.b") << Options(".", true) << "\\1"
                                                  << QByteArray("a\\1b") << 1;
    QTest::newRow("no match") << QByteArray("abc") << Options("x") << "y" << QByteArray("abc") << 0;
  }

  void ReplaceAll() {
    QFETCH(QByteArray, Text);
    QFETCH(TSearchOptions, Search);
    QFETCH(QString, Replacement);
    QFETCH(QByteArray, Result);
    QFETCH(int, Count);
    int Replaced = -1;
    // Searching from 0 to the full size covers and returns the whole text.
    QCOMPARE(TTextSearch(Search).ReplaceAll(Text, 0, Text.size(), Replacement, Replaced), Result);
    QCOMPARE(Replaced, Count);
  }

  void ReplaceAllWithinRange() {
    int Count = 0;
    const QByteArray Text = "ab ab ab ab";
    // 2 and 9 bound the bytes from 2 up to but not including 9, " ab ab "; only that stretch comes
    // back with its two ab replaced, and the ab at 9 lies outside it.
    QCOMPARE(TTextSearch(Options("ab")).ReplaceAll(Text, 2, 9, "X", Count), QByteArray(" X X "));
    QCOMPARE(Count, 2);
  }

  void FindInFiles_data() {
    QTest::addColumn<TSearchOptions>("Search");
    QTest::addColumn<QStringList>("Matches");
    QTest::newRow("whole words, any case")
        << Options("gold", false, true)
        << QStringList({"a.src:2:6", "a.src:3:16", "utf8.src:2:4", "sub/ansi.cfg:2:0", "sub/b.inc:1:3"});
    // The same letter from an 8-bit file and from a UTF-8 one.
    QTest::newRow("8-bit and UTF-8") << Options("café", true) << QStringList({"utf8.src:1:3", "sub/ansi.cfg:1:5"});
    // Any case also matches the capital É against é in both encodings.
    QTest::newRow("8-bit and UTF-8, any case") << Options("CAFÉ") << QStringList({"utf8.src:1:3", "sub/ansi.cfg:1:5"});
    // ^ anchors to the start of each line in a file, so only the gold opening a line counts.
    QTest::newRow("expression") << Options("^gold", false, false, true) << QStringList({"sub/ansi.cfg:2:0"});
  }

  void FindInFiles() {
    QFETCH(TSearchOptions, Search);
    QFETCH(QStringList, Matches);
    const QTemporaryDir Dir;
    QVERIFY(MakeFileTree(Dir));
    QList<TFileMatch> Found;
    // Stop is never set here, so the run covers the whole tree.
    const std::atomic<bool> Stop = false;
    const TFileSearchCounts Counts =
        TFileSearch(Dir.path(), Search).Run(Stop, [&Found](const TFileSearchCounts &, QList<TFileMatch> &&AMatches) {
          Found.append(AMatches);
        });
    // Described also adds a wrong-text entry for any span that is not gold or café, so a misplaced
    // span fails here.
    QCOMPARE(Described(Dir.path(), Found), Matches);
    // a.src, bad.src, binary.src, utf8.src, sub/ansi.cfg, sub/b.inc: the text file and the loop
    // are not searched, the binary file and the link to nothing are skipped.
    QCOMPARE(Counts.Total, 6);
    QCOMPARE(Counts.Searched, 6);
    QCOMPARE(Counts.Skipped, 2);
    // Matches counts every match across all files, which equals the number of expected rows.
    QCOMPARE(Counts.Matches, int(Matches.size()));
    QVERIFY(!Counts.Stopped);
  }

  void FindInFilesStopsMidWay() {
    const QTemporaryDir Dir;
    QVERIFY(MakeFileTree(Dir));
    std::atomic<bool> Stop = false;
    QList<TFileMatch> Found;
    const TFileSearchCounts Counts = TFileSearch(Dir.path(), Options("gold", false, true))
                                         .Run(Stop, [&](const TFileSearchCounts &ACounts, QList<TFileMatch> &&AMatches) {
                                           Found.append(AMatches);
                                           // Asking to stop once two files are searched leaves
                                           // Searched at 2, while Total already holds all 6 files.
                                           if (ACounts.Searched == 2) Stop = true;
                                         });
    QVERIFY(Counts.Stopped);
    QCOMPARE(Counts.Searched, 2);
    QCOMPARE(Counts.Total, 6);
    // Only a.src's two matches are reported before the stop takes effect.
    QCOMPARE(Described(Dir.path(), Found), QStringList({"a.src:2:6", "a.src:3:16"}));
  }

  void FindInFilesRefusesWhatCannotSearch() {
    const QTemporaryDir Dir;
    const std::atomic<bool> Stop = false;
    // Both a missing folder and an expression that cannot compile make Run throw EVekError.
    QVERIFY_THROWS_EXCEPTION(EVekError, TFileSearch(Dir.filePath("none"), Options("x")).Run(Stop, {}));
    QVERIFY_THROWS_EXCEPTION(EVekError, TFileSearch(Dir.path(), Options("(", false, false, true)).Run(Stop, {}));
  }

  void ReplacementOfOneMatch() {
    const QByteArray Text = "let total = 12;";
    const TTextSearch Searcher(Options("(\\w+) = (\\d+)", false, false, true));
    const std::optional<TTextMatch> Found = Searcher.Find(Text, 0, true);
    QVERIFY(Found);
    // Replacement returns only the text for this one match, with total and 12 swapped around =:,
    // not the whole line.
    QCOMPARE(Searcher.Replacement(Text, *Found, "\\2 =: \\1"), QByteArray("12 =: total"));
  }
};

// No application object is created, since none of these tests needs one.
QTEST_APPLESS_MAIN(TTestSearch)
#include "test_search.moc"
