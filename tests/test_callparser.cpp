// The call parser: which columns are code, which calls are open, which parameter the caret is in.
// Strings and comments are the tokenizer's, so the first test holds the two together over the
// tokenizer's golden file. It runs without a QApplication: the parser needs no window.

#include "controls/uCallParser.h"
#include "controls/uTokenizer.h"

#include <QFile>
#include <QTest>

#include <vector>

namespace {

// "." for a code column, "-" for one in a string or a comment.
QString Marks(const QList<bool> &ACode) {
  QString Result;
  for (const bool Code : ACode) Result += Code ? u'.' : u'-';
  return Result;
}

}  // namespace

class TTestCallParser : public QObject {
  Q_OBJECT

private slots:
  void AgreesWithTheTokenizer_data();
  void AgreesWithTheTokenizer();
  void Calls_data();
  void Calls();
  void SignatureParameters_data();
  void SignatureParameters();
};

// One row per line of the golden file, the expected marks taken from the tokenizer's run over the
// whole file and the line's true start state.
void TTestCallParser::AgreesWithTheTokenizer_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("start");
  QTest::addColumn<QString>("marks");

  QFile File(QStringLiteral(VEK_FIXTURES "/styles.src"));
  QVERIFY(File.open(QIODevice::ReadOnly));
  const QByteArray Source = File.readAll();
  std::vector<unsigned char> Styles(static_cast<std::size_t>(Source.size()));
  std::vector<TLineInfo> Lines;
  DesignTokenizer().Tokenize(std::string_view(Source.constData(), Styles.size()), {}, Styles.data(), Lines);

  bool StartsInComment = false;
  bool HasNonCode = false;
  qsizetype From = 0;
  for (std::size_t Index = 0; Index < Lines.size(); ++Index) {
    const qsizetype End = Source.indexOf('\n', From);
    const qsizetype To = End < 0 ? Source.size() : End;
    const QString Line = QString::fromUtf8(Source.mid(From, To - From));
    const TTokenState Start = Index == 0 ? TTokenState() : Lines[Index - 1].EndState;
    QString Expected;
    for (int Column = 0; Column < Line.size(); ++Column) {
      // A pair's second unit belongs to the character its first unit starts.
      const int First = Column > 0 && Line[Column].isLowSurrogate() ? Column - 1 : Column;
      const unsigned char Style = Styles[static_cast<std::size_t>(From + Line.left(First).toUtf8().size())];
      Expected += Style == tsString || Style == tsComment ? u'-' : u'.';
    }
    StartsInComment |= Start.InComment;
    HasNonCode |= Expected.contains(u'-');
    QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(Index + 1).arg(Line))) << Line << Start.ToInt() << Expected;
    From = To + 1;
  }
  // The file must hold what this test is about.
  QVERIFY(StartsInComment);
  QVERIFY(HasNonCode);
}

void TTestCallParser::AgreesWithTheTokenizer() {
  QFETCH(QString, line);
  QFETCH(int, start);
  QFETCH(QString, marks);
  QCOMPARE(Marks(CodeColumns(line, TTokenState::FromInt(start))), marks);
}

// "|" marks the caret and is not part of the line. "paren" is the "(" asked about for the
// parameter index, "name" the name before it.
void TTestCallParser::Calls_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<bool>("startInComment");
  QTest::addColumn<QList<int>>("open");
  QTest::addColumn<int>("paren");
  QTest::addColumn<int>("parameter");
  QTest::addColumn<QString>("name");

  QTest::newRow("escaped quote keeps the string open")
      << QStringLiteral("Foo(\"a\\\"(b, c\", |") << false << QList<int>{3} << 3 << 1 << QStringLiteral("Foo");
  QTest::newRow("escaped backslash ends before the quote")
      << QStringLiteral("Foo(\"C:\\\\\", Bar(|") << false << QList<int>{3, 15} << 15 << 0 << QStringLiteral("Bar");
  QTest::newRow("single quote is plain text")
      << QStringLiteral("Foo(it's, Bar(|") << false << QList<int>{3, 13} << 13 << 0 << QStringLiteral("Bar");
  QTest::newRow("parentheses and comma in a line comment")
      << QStringLiteral("Foo(a, // Bar(b, c|") << false << QList<int>{3} << 3 << 1 << QStringLiteral("Foo");
  QTest::newRow("parentheses and comma in a block comment")
      << QStringLiteral("Foo(a /* ), ( */, |") << false << QList<int>{3} << 3 << 1 << QStringLiteral("Foo");
  QTest::newRow("call in an unclosed block comment")
      << QStringLiteral("Foo(a, /* Bar(|") << false << QList<int>{3} << 3 << 1 << QStringLiteral("Foo");
  QTest::newRow("parenthesis in a string")
      << QStringLiteral("Foo(\"(\", |") << false << QList<int>{3} << 3 << 1 << QStringLiteral("Foo");
  QTest::newRow("nested call still open")
      << QStringLiteral("Foo(a, Bar (b, |") << false << QList<int>{3, 11} << 11 << 1 << QStringLiteral("Bar");
  QTest::newRow("nested call closed")
      << QStringLiteral("Foo(a, Bar(b, c), |") << false << QList<int>{3} << 3 << 2 << QStringLiteral("Foo");
  QTest::newRow("call closed before the caret")
      << QStringLiteral("Foo(a, b) + |") << false << QList<int>{} << 3 << CNotInCall << QStringLiteral("Foo");
  QTest::newRow("line starts inside a block comment")
      << QStringLiteral("x( */ Foo(a, |") << true << QList<int>{9} << 9 << 1 << QStringLiteral("Foo");
  QTest::newRow("parenthesis in the comment the line starts in")
      << QStringLiteral("x( */ Foo(a, |") << true << QList<int>{9} << 1 << CNotInCall << QStringLiteral("x");
  QTest::newRow("same line starting in code")
      << QStringLiteral("x( */ Foo(a, |") << false << QList<int>{1, 9} << 1 << 0 << QStringLiteral("x");
  // é takes two UTF-8 bytes, € three, and U+1F600 four bytes and two UTF-16 units.
  QTest::newRow("non-ASCII text before the call")
      << QStringLiteral("é€\U0001F600 Foo(\"é€\U0001F600\", |") << false << QList<int>{8} << 8 << 1
      << QStringLiteral("Foo");
  QTest::newRow("non-ASCII text in strings")
      << QStringLiteral("\"\U0001F600é(€\" Café(x, \"€\", (|") << false << QList<int>{12, 21} << 12 << 2
      << QStringLiteral("Café");
}

void TTestCallParser::Calls() {
  QFETCH(QString, line);
  QFETCH(bool, startInComment);
  QFETCH(QList<int>, open);
  QFETCH(int, paren);
  QFETCH(int, parameter);
  QFETCH(QString, name);
  const int Caret = line.indexOf(u'|');
  QVERIFY(Caret >= 0);
  line.remove(Caret, 1);
  const TTokenState Start{startInComment, 0};
  QCOMPARE(OpenCalls(line, Start, Caret), open);
  QCOMPARE(CallParameter(line, Start, paren, Caret), parameter);
  QCOMPARE(CallName(line, paren), name);
}

void TTestCallParser::SignatureParameters_data() {
  QTest::addColumn<QString>("signature");
  QTest::addColumn<QStringList>("parameters");

  QTest::newRow("plain") << QStringLiteral("Foo(who, text)") << QStringList{"who", "text"};
  QTest::newRow("blanks before a parameter") << QStringLiteral("Foo(  who,   text )")
                                             << QStringList{"who", "text "};
  QTest::newRow("nested parentheses") << QStringLiteral("Foo(a := Bar(1, 2), b)")
                                      << QStringList{"a := Bar(1, 2)", "b"};
  QTest::newRow("comma and parenthesis in a string") << QStringLiteral("Foo(sep := \",)\", b)")
                                                     << QStringList{"sep := \",)\"", "b"};
  QTest::newRow("no parameters") << QStringLiteral("Foo()") << QStringList{""};
  QTest::newRow("no parameter list") << QStringLiteral("Foo") << QStringList{};
  QTest::newRow("unclosed list") << QStringLiteral("Foo(a, b") << QStringList{"a"};
}

void TTestCallParser::SignatureParameters() {
  QFETCH(QString, signature);
  QFETCH(QStringList, parameters);
  QStringList Actual;
  for (const auto &[Start, End] : ::SignatureParameters(signature)) Actual.append(signature.mid(Start, End - Start));
  QCOMPARE(Actual, parameters);
}

QTEST_APPLESS_MAIN(TTestCallParser)

#include "test_callparser.moc"
