// The tokenizer: styles, folding and line states. Styles are written one character per byte:
// "." plain, "y" symbol, "b" Boolean, "s" string, "i" identifier, "k" keyword, "f" function,
// "c" constant, "m" module, "e" member, "/" comment, "9" number.
//
// The golden test compares tests/fixtures/styles.src with styles.src.expected (per source line:
// the fold level in hexadecimal, a space, the style letters). After an intended change, run
// VEK_REGENERATE=1 test_tokenizer Golden, then read the rewritten expected file before keeping it.

#include "controls/uTokenizer.h"
#include "tests/uTestHelpers.h"

#include <QTest>
#include <stdexcept>

namespace {

// Run indexes this with each style byte, so the letter order follows the numeric style values 0 to
// 11.
constexpr char CLetters[] = ".ybsikfcme/9";

// Letters holds one character per input byte, Lines holds one entry per line, and End is the state
// after the last byte.
struct TOutput {
  QByteArray Letters;
  std::vector<TLineInfo> Lines;
  TTokenState End;
};

TOutput Run(const TTokenizer &ATokenizer, const QByteArray &AText, TTokenState AStart) {
  // One style byte per input byte, filled in by Tokenize.
  std::vector<unsigned char> Styles(static_cast<std::size_t>(AText.size()));
  TOutput Output;
  Output.End = ATokenizer.Tokenize(std::string_view(AText.constData(), static_cast<std::size_t>(AText.size())),
                                   AStart, Styles.data(), Output.Lines);
  for (const unsigned char Style : Styles) Output.Letters += CLetters[Style];
  return Output;
}

// Lists with mixed letter case and with words in two lists.
TTokenizer SmallTokenizer() {
  TTokenizer Tokenizer;
  Tokenizer.SetWords(tsIdentifier, {"program", "function", "endprogram", "endfunction", "Exported"});
  Tokenizer.SetWords(tsKeyword, {"If", "ENDIF", "var", "return"});
  Tokenizer.SetWords(tsFunction, {"GetAttribute", "Café"});
  Tokenizer.SetWords(tsConstant, {"DAMAGE_FIRE"});
  Tokenizer.SetWords(tsModule, {"uo", "os"});
  Tokenizer.SetWords(tsMember, {"SendPacket", "uo", "Or"});
  return Tokenizer;
}


// "0h 1 1": one depth per line, "h" marking a header line.
QList<int> Levels(const QString &AText) {
  QList<int> Result;
  for (QString Item : AText.split(u' ', Qt::SkipEmptyParts)) {
    const bool Header = Item.endsWith(u'h');
    if (Header) Item.chop(1);
    Result << ((CFoldLevelBase + Item.toInt()) | (Header ? CFoldLevelHeaderFlag : 0));
  }
  return Result;
}

QList<int> LevelsOf(const std::vector<TLineInfo> &ALines) {
  QList<int> Result;
  for (const TLineInfo &Line : ALines) Result << Line.FoldLevel;
  return Result;
}

// Each line of AText without its line end, with its styles and fold level.
QByteArray GoldenText(const QByteArray &AText, const TOutput &AOutput) {
  QByteArray Result;
  qsizetype From = 0;
  for (const TLineInfo &Line : AOutput.Lines) {
    const qsizetype End = AText.indexOf('\n', From);
    const qsizetype To = End < 0 ? AText.size() : End;
    Result += QByteArray::number(Line.FoldLevel, 16).toUpper().rightJustified(4, '0') + ' ' +
              AOutput.Letters.mid(From, To - From) + '\n';
    From = To + 1;
  }
  return Result;
}

}  // namespace

class TTestTokenizer : public QObject {
  Q_OBJECT

private slots:
  void Styles_data();
  void Styles();
  void Folding_data();
  void Folding();
  void SetWordsReplacesOneList();
  void SetWordsRefusesOtherStyles_data();
  void SetWordsRefusesOtherStyles();
  void LineByLineMatchesWhole();
  void Golden();
};

// Each row gives the text, whether it starts inside a block comment, the expected letter per byte,
// and whether it ends inside a block comment.
void TTestTokenizer::Styles_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<bool>("startInComment");
  QTest::addColumn<QByteArray>("styles");
  QTest::addColumn<bool>("endInComment");

  QTest::newRow("unlisted names") << QByteArray("hello world") << false << QByteArray("...........") << false;
  QTest::newRow("every symbol") << QByteArray(",.<>;:/?\\|!@#$%&*()-+=[{]}") << false
                                << QByteArray("yyyyyyyyyyyyyyyyyyyyyyyyyy") << false;
  QTest::newRow("symbols between names") << QByteArray("(a+b)*c;") << false << QByteArray("y.y.yy.y") << false;
  QTest::newRow("other punctuation is plain") << QByteArray("a'b~c^d`e") << false << QByteArray(".........")
                                              << false;
  QTest::newRow("booleans in any case") << QByteArray("x AND y Not z or w XoR v") << false
                                        << QByteArray("..bbb...bbb...bb...bbb..") << false;
  QTest::newRow("word lists in any case")
      << QByteArray("IF Var getattribute Damage_Fire UO SENDPACKET Exported endIf") << false
      << QByteArray("kk.kkk.ffffffffffff.ccccccccccc.mm.eeeeeeeeee.iiiiiiii.kkkkk") << false;
  // "uo" is both a module and a member, and "Or" is both a Boolean and a member; the expected
  // letters show module and Boolean winning.
  QTest::newRow("earlier list wins") << QByteArray("uo Or") << false << QByteArray("mm.bb") << false;
  QTest::newRow("whole words only") << QByteArray("programs ifx xif uo2 _os") << false
                                    << QByteArray("........................") << false;
  // 300 letters are longer than any listed word, so the lookup must reject the word and still find
  // "if" after it.
  QTest::newRow("word longer than any listed") << QByteArray(300, 'a') + " if" << false
                                               << QByteArray(301, '.') + "kk" << false;
  QTest::newRow("string") << QByteArray("a \"x, y\" b") << false << QByteArray("..ssssss..") << false;
  // Only the comma is a symbol; the quotes and the letters between them stay plain.
  QTest::newRow("single quotes are not strings") << QByteArray("'a, b'") << false << QByteArray("..y...") << false;
  QTest::newRow("comment opener in a string") << QByteArray("\"/*\" x") << false << QByteArray("ssss..") << false;
  QTest::newRow("string spans lines") << QByteArray("\"ab\ncd\" if") << false << QByteArray("sssssss.kk") << false;
  QTest::newRow("escaped quote") << QByteArray("\"a\\\"b\" if") << false << QByteArray("ssssss.kk") << false;
  QTest::newRow("escaped backslash before the closing quote")
      << QByteArray("\"a\\\\\" if") << false << QByteArray("sssss.kk") << false;
  QTest::newRow("JSON text") << QByteArray("\"{\\\"content\\\":\\\"\" if") << false
                             << QByteArray("sssssssssssssssss.kk") << false;
  QTest::newRow("backslash before a line end") << QByteArray("\"a\\\nb\" if") << false
                                               << QByteArray("ssssss.kk") << false;
  // Fold words inside a string neither open nor close regions.
  QTest::newRow("fold words inside a string") << QByteArray("\"program\nendprogram\"") << false
                                              << QByteArray("ssssssssssssssssssss") << false;
  QTest::newRow("quote in a line comment") << QByteArray("x // \"y\nif") << false << QByteArray("../////.kk")
                                           << false;
  QTest::newRow("quote in a block comment") << QByteArray("/* \" */ x") << false << QByteArray("///////..")
                                            << false;
  QTest::newRow("block comment spans lines") << QByteArray("a /* b\nc */ if") << false
                                             << QByteArray("../////////.kk") << false;
  QTest::newRow("unterminated block comment") << QByteArray("x /* if\nuo") << false << QByteArray("..////////")
                                              << true;
  QTest::newRow("start inside a comment") << QByteArray("if */ if") << true << QByteArray("/////.kk") << false;
  QTest::newRow("comments do not nest") << QByteArray("/* /* */ if */") << false
                                        << QByteArray("////////.kk.yy") << false;
  QTest::newRow("opener's star does not close") << QByteArray("/*/ if") << false << QByteArray("//////") << true;
  QTest::newRow("lone slash is a symbol") << QByteArray("a / b") << false << QByteArray("..y..") << false;
  // Numbers are whole words of decimal digits, or 0x followed by hex digits. "0x", "0xG", "12ab"
  // and "a0x1F" stay plain, and in "3.5" the dot is a symbol.
  QTest::newRow("numbers") << QByteArray("0x1F 0X1f 12 0x 0xG 12ab a0x1F 3.5") << false
                           << QByteArray("9999.9999.99...................9y9") << false;
  // é is two bytes, so "café" spans five letters. "CAFÉ" matches "Café" with case ignored beyond
  // ASCII, while "éif" is one unlisted word.
  QTest::newRow("UTF-8 letters") << QByteArray("café \"é\" CAFÉ éif") << false
                                 << QByteArray("fffff.ssss.fffff.....") << false;
  // CR LF, a lone CR and LF each end a line, and the line-end bytes are plain.
  QTest::newRow("every line end") << QByteArray("if\r\nif\rif\n") << false << QByteArray("kk..kk.kk.") << false;
}

void TTestTokenizer::Styles() {
  QFETCH(QByteArray, text);
  QFETCH(bool, startInComment);
  QFETCH(QByteArray, styles);
  QFETCH(bool, endInComment);
  // The start state is given as InComment, then Depth.
  const TOutput Output = Run(SmallTokenizer(), text, {startInComment, 0});
  QCOMPARE(Output.Letters, styles);
  QCOMPARE(Output.End.InComment, endInComment);
  // The last line's end state must equal the state Tokenize returns.
  QCOMPARE(Output.Lines.back().EndState, Output.End);
}

void TTestTokenizer::Folding_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("startDepth");
  QTest::addColumn<QString>("levels");
  QTest::addColumn<int>("endDepth");

  // Levels lists one entry per line in "0h 1" form. Here the final LF adds no line, since three
  // lines give three levels.
  QTest::newRow("program block") << QByteArray("program x\n  foo\nendprogram\n") << 0 << "0h 1 1" << 0;
  QTest::newRow("nested function")
      << QByteArray("program p\nfunction f()\nreturn;\nendfunction\nendprogram\nx") << 0 << "0h 1h 2 2 1 0" << 0;
  QTest::newRow("any letter case") << QByteArray("PROGRAM a\nEndProgram") << 0 << "0h 1" << 0;
  QTest::newRow("whole words only") << QByteArray("programs\nmyfunction\nendprogram_x\nfunction2") << 0
                                    << "0 0 0 0" << 0;
  QTest::newRow("not in comments or strings")
      << QByteArray("// program\n\"function\"\n/* endfunction */\nfunction f\n/*\nendfunction\n*/\nendfunction")
      << 0 << "0 0 0 0h 1 1 1 1" << 0;
  QTest::newRow("unmatched end") << QByteArray("endfunction\nx\nendprogram") << 0 << "0 0 0" << 0;
  // Depth never drops below 0: the second end has nothing left to close.
  QTest::newRow("one end too many") << QByteArray("endprogram\nendprogram\nx") << 1 << "1 0 0" << 0;
  // An opener and its end on one line leave no header and no change of depth.
  QTest::newRow("opened and closed on one line") << QByteArray("function f() endfunction\nx") << 0 << "0 0" << 0;
  QTest::newRow("start depth carried") << QByteArray("endfunction\nx") << 2 << "2 1" << 1;
  QTest::newRow("unclosed region") << QByteArray("function f\nx") << 0 << "0h 1" << 1;
  // At CMaxFoldDepth an opener neither raises the depth nor marks a header.
  QTest::newRow("deepest level") << QByteArray("function f\nx") << CMaxFoldDepth
                                 << QString::number(CMaxFoldDepth) + " " + QString::number(CMaxFoldDepth)
                                 << CMaxFoldDepth;
}

void TTestTokenizer::Folding() {
  QFETCH(QByteArray, text);
  QFETCH(int, startDepth);
  QFETCH(QString, levels);
  QFETCH(int, endDepth);
  // The start state here is outside comments, at startDepth.
  const TOutput Output = Run(SmallTokenizer(), text, {false, startDepth});
  QCOMPARE(LevelsOf(Output.Lines), Levels(levels));
  QCOMPARE(Output.End.Depth, endDepth);
}

void TTestTokenizer::SetWordsReplacesOneList() {
  TTokenizer Tokenizer = SmallTokenizer();
  Tokenizer.SetWords(tsKeyword, {"foo"});
  // "if" is no longer a keyword, "foo" is one, and the module list still styles "uo".
  QCOMPARE(Run(Tokenizer, "foo if uo", {}).Letters, QByteArray("kkk....mm"));
}

void TTestTokenizer::SetWordsRefusesOtherStyles_data() {
  QTest::addColumn<int>("style");
  for (const int Style : {int(tsDefault), int(tsSymbol), int(tsString), int(tsComment), int(tsNumber)})
    QTest::newRow(qPrintable(QString::number(Style))) << Style;
}

// Only styles with word lists accept words; every other style throws std::invalid_argument.
void TTestTokenizer::SetWordsRefusesOtherStyles() {
  QFETCH(int, style);
  TTokenizer Tokenizer;
  QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Tokenizer.SetWords(style, {"and"}));
}

// What an editor does after an edit: restyle from one line on, with the state stored for it.
void TTestTokenizer::LineByLineMatchesWhole() {
  const QByteArray Text = ReadBytes(QStringLiteral(VEK_FIXTURES "/styles.src"));
  QVERIFY(!Text.isEmpty());
  const TTokenizer Tokenizer = DesignTokenizer();
  const TOutput Whole = Run(Tokenizer, Text, {});
  TOutput Pieces;
  // The state between pieces passes through its int form, as an editor would keep it per line, so
  // ToInt and FromInt must round-trip.
  int Stored = TTokenState().ToInt();
  for (qsizetype From = 0; From < Text.size();) {
    const qsizetype End = Text.indexOf('\n', From);
    // Each piece keeps its LF, so the pieces joined together equal the whole text.
    const qsizetype To = End < 0 ? Text.size() : End + 1;
    const TOutput Piece = Run(Tokenizer, Text.mid(From, To - From), TTokenState::FromInt(Stored));
    Pieces.Letters += Piece.Letters;
    Pieces.Lines.insert(Pieces.Lines.end(), Piece.Lines.begin(), Piece.Lines.end());
    Stored = Piece.End.ToInt();
    From = To;
  }
  QCOMPARE(Pieces.Letters, Whole.Letters);
  QCOMPARE(LevelsOf(Pieces.Lines), LevelsOf(Whole.Lines));
  QCOMPARE(TTokenState::FromInt(Stored), Whole.End);
}

void TTestTokenizer::Golden() {
  const QString ExpectedName = QStringLiteral(VEK_FIXTURES "/styles.src.expected");
  const QByteArray Source = ReadBytes(QStringLiteral(VEK_FIXTURES "/styles.src"));
  QVERIFY(!Source.isEmpty());
  const QByteArray Actual = GoldenText(Source, Run(DesignTokenizer(), Source, {}));
  // When regenerating, the file is written first, so the comparison that follows is against the
  // output just written.
  if (qEnvironmentVariableIntValue("VEK_REGENERATE") == 1) QVERIFY(WriteBytes(ExpectedName, Actual));
  QCOMPARE(Actual, ReadBytes(ExpectedName));
}

// No application object is made; nothing here needs one.
QTEST_APPLESS_MAIN(TTestTokenizer)

#include "test_tokenizer.moc"
