// The styler attached to the code editor control: styles and fold levels read back from
// Scintilla, and how far an edit's restyling reaches.

#include "controls/uCodeMemo.h"
#include "controls/uStyler.h"

#include <QtTest>

namespace {

const QStringList CScript = {
    "program main()",            // 0
    "  if x == 1 // note",       // 1
    "    uo.foo(\"s\", 0x1F);",  // 2
    "  endif",                   // 3
    "endprogram",                // 4
    "function f(a)",             // 5
    "  return a;",               // 6
    "endfunction",               // 7
};

// About AMegabytes of script with nested regions, block comments spanning lines and CR LF line
// ends, ending without a line break.
QByteArray LargeText(int AMegabytes) {
  // Each round opens a block comment on one line and closes it on the next, and holds a function
  // nested in a program.
  const QByteArray Round = "program main()\r\n  if x == 1 // note\r\n    uo.foo(\"s\", 0x1F); /* opened\r\n"
                           "  still a comment */ function f(a)\r\n  return a;\r\nendfunction\r\nendprogram\r\n\r\n";
  QByteArray Text;
  while (Text.size() < AMegabytes * 1024 * 1024) Text += Round;
  // Drops the final "\r\n\r\n", so the text ends with "endprogram" and no line break.
  Text.chop(4);
  return Text;
}

// Enough repetitions of the script for 5,000 lines.
QStringList LongScript() {
  QStringList Lines;
  while (Lines.size() < 5000) Lines += CScript;
  return Lines;
}

}  // namespace

class TestStyler : public QObject {
  Q_OBJECT

private:
  // Both are made anew for every test and every data row in init; cleanup deletes only the memo.
  TCodeMemo *FMemo = nullptr;
  TVekStyler *FStyler = nullptr;

  long Sci(unsigned int AMessage, unsigned long AWParam = 0, long ALParam = 0) const {
    return FMemo->SendScintilla(AMessage, AWParam, ALParam);
  }
  // Line start plus column in bytes. This matches characters only because the test text is ASCII.
  long Position(int ALine, int AColumn) const { return Sci(QsciScintillaBase::SCI_POSITIONFROMLINE, ALine) + AColumn; }
  int StyleAt(int ALine, int AColumn) const { return int(Sci(QsciScintillaBase::SCI_GETSTYLEAT, Position(ALine, AColumn))); }
  int FoldLevel(int ALine) const { return int(Sci(QsciScintillaBase::SCI_GETFOLDLEVEL, ALine)); }
  // Asks for the styles of one line only, as a repaint of it would.
  void ColouriseLine(int ALine) {
    Sci(QsciScintillaBase::SCI_COLOURISE, Position(ALine, 0), Sci(QsciScintillaBase::SCI_GETLINEENDPOSITION, ALine));
  }
  // Styles the whole document, so every test starts from complete styles and fold levels.
  void Load(const QStringList &ALines) {
    FMemo->LoadLines(ALines);
    Sci(QsciScintillaBase::SCI_COLOURISE, 0, -1);
  }

private slots:
  void init() {
    FMemo = new TCodeMemo(nullptr);
    FStyler = new TVekStyler(FMemo);
    FMemo->setLexer(FStyler);
    // Set after setLexer. "UO" in upper case checks that module words match lines written as "uo".
    FStyler->SetWords(tsKeyword, {"if"});
    FStyler->SetWords(tsModule, {"UO"});
  }
  void cleanup() {
    delete FMemo;
    FMemo = nullptr;
  }

  void Styles_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("style");
    QTest::newRow("region word without a list is plain") << 0 << 0 << int(tsDefault);
    QTest::newRow("keyword") << 1 << 2 << int(tsKeyword);
    QTest::newRow("unknown word") << 1 << 5 << int(tsDefault);
    QTest::newRow("symbol") << 1 << 7 << int(tsSymbol);
    QTest::newRow("decimal number") << 1 << 10 << int(tsNumber);
    QTest::newRow("line comment") << 1 << 14 << int(tsComment);
    QTest::newRow("module in other case") << 2 << 4 << int(tsModule);
    QTest::newRow("member access dot") << 2 << 6 << int(tsSymbol);
    QTest::newRow("string") << 2 << 12 << int(tsString);
    QTest::newRow("hex number") << 2 << 16 << int(tsNumber);
    QTest::newRow("word not in the lists") << 6 << 2 << int(tsDefault);
  }
  void Styles() {
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, style);
    Load(CScript);
    QCOMPARE(StyleAt(line, column), style);
  }

  void FoldLevels_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("level");
    // The header flag marks the opener line. The end line keeps the level of the body, as in the
    // tokenizer's "0h 1 1" rows.
    QTest::newRow("program header") << 0 << (CFoldLevelBase | CFoldLevelHeaderFlag);
    QTest::newRow("program body") << 2 << CFoldLevelBase + 1;
    QTest::newRow("endprogram keeps the inner level") << 4 << CFoldLevelBase + 1;
    QTest::newRow("function header") << 5 << (CFoldLevelBase | CFoldLevelHeaderFlag);
    QTest::newRow("function body") << 6 << CFoldLevelBase + 1;
  }
  void FoldLevels() {
    QFETCH(int, line);
    QFETCH(int, level);
    Load(CScript);
    QCOMPARE(FoldLevel(line), level);
  }

  // Styling only the edited line carries an opened block comment to the following lines, and
  // closing it again gives them back their styles and folds.
  void BlockCommentReachesFollowingLines() {
    Load(CScript);
    FMemo->InsertTextAtXY("/*", 0, 2);
    // Only the edited line is asked for; the loop then checks that the lines after it turned to
    // comment anyway.
    ColouriseLine(2);
    for (int Line = 3; Line < CScript.size(); ++Line) QCOMPARE(StyleAt(Line, 0), int(tsComment));
    QCOMPARE(FoldLevel(5), CFoldLevelBase + 1);
    // Removes the two characters just inserted.
    FMemo->DeleteTextAtXY(0, 2, 2);
    ColouriseLine(2);
    QCOMPARE(StyleAt(3, 2), int(tsDefault));
    QCOMPARE(StyleAt(6, 2), int(tsDefault));
    QCOMPARE(FoldLevel(5), CFoldLevelBase | CFoldLevelHeaderFlag);
    QCOMPARE(FoldLevel(6), CFoldLevelBase + 1);
  }

  void FoldedBlockUnfoldsWhenItsHeaderGoes() {
    Load({"function f()", "  x := 1;", "endfunction", "y"});
    Sci(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    Sci(QsciScintillaBase::SCI_FOLDLINE, 0, QsciScintillaBase::SC_FOLDACTION_CONTRACT);
    QVERIFY(!Sci(QsciScintillaBase::SCI_GETLINEVISIBLE, 1));
    FMemo->DeleteTextAtXY(0, 0, 1);
    Sci(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    QVERIFY(Sci(QsciScintillaBase::SCI_GETLINEVISIBLE, 1));
    QVERIFY(Sci(QsciScintillaBase::SCI_GETLINEVISIBLE, 2));
  }

  void EditRestylesUntilStatesMeet_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("toTheEnd");
    // toTheEnd marks edits that change the state carried past the line: an open comment, an open
    // string or a region opener. The others restyle only nearby text.
    QTest::newRow("letter") << "x" << false;
    QTest::newRow("line break") << "\n" << false;
    QTest::newRow("closed comment") << "/* c */" << false;
    QTest::newRow("open comment") << "/*" << true;
    QTest::newRow("closed string") << "\"s\"" << false;
    QTest::newRow("open string") << "\"" << true;
    QTest::newRow("region opener") << "function " << true;
  }
  void EditRestylesUntilStatesMeet() {
    QFETCH(QString, text);
    QFETCH(bool, toTheEnd);
    Load(LongScript());
    const int Line = 2498;
    // Bytes from that line's start to the document's end, which is the least an edit reaching the
    // end must restyle.
    const long After = Sci(QsciScintillaBase::SCI_GETLENGTH) - Position(Line, 0);
    const qint64 Before = FStyler->StyledBytes();
    FMemo->InsertTextAtXY(text, 2, Line);
    ColouriseLine(Line);
    const qint64 Restyled = FStyler->StyledBytes() - Before;
    QVERIFY(Restyled > 0);
    // A local edit must restyle fewer than 2,000 bytes.
    if (toTheEnd)
      QVERIFY(Restyled >= After);
    else
      QVERIFY2(Restyled < 2000, qPrintable(QString::number(Restyled)));
  }

  // A large document ends up with the styles and fold levels the tokenizer gives its whole text
  // at once, also after an edit whose effect reaches its end, while the styler's own memory stays
  // within a fixed size however large the document.
  void LargeDocumentStylesAsOneText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("edit");
    // 20 bytes repeated 150,000 times give 3,000,000 bytes on one line, more than the two 1 MiB
    // texts around it. After the first "//", the rest of the line is comment.
    const QByteArray LongLine = QByteArray("  if uo 12 \"s\" // c ").repeated(150000);
    QTest::newRow("many short lines") << LargeText(4) << QByteArray();
    QTest::newRow("one line longer than the rest together")
        << LargeText(1) + "\r\n" + LongLine + "\r\n" + LargeText(1) << QByteArray();
    QTest::newRow("comment opened near the start") << LargeText(4) << QByteArray("/*");
    QTest::newRow("region opened near the start") << LargeText(4) << QByteArray("function g() ");
  }
  void LargeDocumentStylesAsOneText() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, edit);
    FMemo->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    // Raw bytes go straight in, keeping the CR LF line ends and the missing final line break.
    FMemo->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()), text.constData());
    Sci(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    if (!edit.isEmpty()) {
      const int Line = 1;
      // The same insert is applied to the expected text, so it stays equal to the document; the
      // length check below confirms this.
      text.insert(Position(Line, 0), edit);
      FMemo->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<uintptr_t>(Position(Line, 0)),
                           edit.constData());
      ColouriseLine(Line);
    }
    QCOMPARE(Sci(QsciScintillaBase::SCI_GETLENGTH), long(text.size()));

    // Same word lists as init, so its output is what the styler should show.
    TTokenizer Tokenizer;
    Tokenizer.SetWords(tsKeyword, {"if"});
    Tokenizer.SetWords(tsModule, {"UO"});
    std::vector<unsigned char> Styles(std::size_t(text.size()));
    std::vector<TLineInfo> Lines;
    // The whole text in one call from the default state.
    Tokenizer.Tokenize(std::string_view(text.constData(), std::size_t(text.size())), {}, Styles.data(), Lines);
    QCOMPARE(Sci(QsciScintillaBase::SCI_GETLINECOUNT), long(Lines.size()));
    for (std::size_t I = 0; I < Styles.size(); ++I)
      if (Sci(QsciScintillaBase::SCI_GETSTYLEAT, I) != Styles[I])
        QFAIL(qPrintable(QStringLiteral("other style at byte %1").arg(I)));
    for (std::size_t Line = 0; Line < Lines.size(); ++Line)
      if (FoldLevel(int(Line)) != Lines[Line].FoldLevel)
        QFAIL(qPrintable(QStringLiteral("other fold level on line %1").arg(Line)));
    // Scratch memory stays at 1 MiB or less while the documents are several MiB.
    QVERIFY2(FStyler->ScratchBytes() <= 1024 * 1024, qPrintable(QString::number(FStyler->ScratchBytes())));
  }

  void SetWordsRestyles_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::newRow("keyword") << int(tsKeyword) << "return" << 6 << 2;
    QTest::newRow("function") << int(tsFunction) << "F" << 5 << 9;
    QTest::newRow("member") << int(tsMember) << "foo" << 2 << 7;
  }
  void SetWordsRestyles() {
    QFETCH(int, style);
    QFETCH(QString, word);
    QFETCH(int, line);
    QFETCH(int, column);
    Load(CScript);
    QCOMPARE(StyleAt(line, column), int(tsDefault));
    // No colourise call follows, so SetWords itself must restyle text that is already styled.
    FStyler->SetWords(style, {word});
    QCOMPARE(StyleAt(line, column), style);
  }
};

// QTEST_MAIN creates an application object before the tests run.
QTEST_MAIN(TestStyler)
#include "test_styler.moc"
