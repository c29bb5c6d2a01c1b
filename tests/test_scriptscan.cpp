// What the program reads out of scripts: declarations and block faults, and the marks a document
// shows for the faults.
#include "controls/uBlockMarks.h"
#include "controls/uCodeMemo.h"
#include "controls/uScriptScan.h"
#include "controls/uScriptWatch.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Prints each declaration as "kind name [detail] @line" and joins them with newlines, so an empty
// list gives an empty string, which the rows that find nothing expect; lines count from 0.
QString Describe(const QList<TDeclaration> &ADeclarations) {
  QStringList Lines;
  for (const TDeclaration &Declaration : ADeclarations)
    Lines << QStringLiteral("%1 %2 [%3] @%4").arg(DeclarationKindWord(Declaration.Kind), Declaration.Name,
                                                  Declaration.Detail, QString::number(Declaration.Line));
  return Lines.join(QLatin1Char('\n'));
}

// Offset and Length are byte positions in the raw text: in "x;\nendwhile" the closer sits at
// offset 3 with length 8, so mid() yields "endwhile" and the row reads "endwhile@1: ...".
QString Describe(const QList<TBlockFault> &AFaults, const QByteArray &AText) {
  QStringList Lines;
  for (const TBlockFault &Fault : AFaults)
    Lines << QStringLiteral("%1@%2: %3").arg(QString::fromUtf8(AText.mid(Fault.Offset, Fault.Length)),
                                             QString::number(Fault.Line), Fault.Message);
  return Lines.join(QLatin1Char('\n'));
}

}  // namespace

// Each slot ending in _data feeds its rows to the slot of the same name without the suffix, which
// runs once per row.
class TTestScriptScan : public QObject {
  Q_OBJECT

private slots:
  // Parameter and value details come out with runs of spaces, line breaks and comments each
  // replaced by a single ", " or space, as the rows below show.
  void Declarations_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("function with parameters")
        << QByteArray("function Hit(who,  amount := 1)\nendfunction\n") << "function Hit [who, amount := 1] @0";
    // CRLF line ends and a leading "exported" still give a plain function, and the block comment
    // between parameters is dropped.
    QTest::newRow("exported, parameters over lines, comment inside")
        << QByteArray("exported function Move(a, /* the target */\r\n   b)\r\nendfunction")
        << "function Move [a, b] @0";
    QTest::newRow("program and a function without parentheses")
        << QByteArray("program Main(who)\nendprogram\nfunction Bare\nendfunction") << "program Main [who] @0\nfunction Bare [] @2";
    // The keyword is matched in any letter case, a semicolon inside a string does not end the
    // value, and a value broken over lines is joined with one space.
    QTest::newRow("constants") << QByteArray("const MAX_HITS := 10;\nCONST Name = \"a;b\";\nconst LIST := array{1,\n 2};\n")
                               << "constant MAX_HITS [10] @0\nconstant Name [\"a;b\"] @1\nconstant LIST [array{1, 2}] @2";
    QTest::newRow("constant without a semicolon ends with its line")
        << QByteArray("const A := 1\nvar b;\n") << "constant A [1] @0\nvariable b [] @1";
    QTest::newRow("variables") << QByteArray("var a, b := Max(1, 2), c;\nvar d := {1,\n2}, e;")
                               << "variable a [] @0\nvariable b [] @0\nvariable c [] @0\nvariable d [] @1\nvariable e [] @2";
    QTest::newRow("use and include") << QByteArray("use uo;\nUse os;\ninclude \"util/common\";\ninclude other;\n")
                                     << "module uo [] @0\nmodule os [] @1\ninclude util/common [] @2\ninclude other [] @3";
    QTest::newRow("comments and strings yield nothing")
        << QByteArray("// function Fake()\n/* const NOPE := 1;\nuse gone; */\nvar s := \"function InString()\n"
                      "const STILL := 2\";\nfunction Real()\nendfunction\n")
        << "variable s [] @3\nfunction Real [] @5";
    // A keyword right after a dot is a member name and starts no declaration.
    QTest::newRow("member access is no keyword") << QByteArray("x.function Name(); x.var y;") << "";
    QTest::newRow("escaped quote inside a string") << QByteArray("var s := \"a\\\"b\"; const C := 1;")
                                                   << "variable s [] @0\nconstant C [1] @0";
    // Text that ends inside a parameter list still yields the function with the parameters read so
    // far.
    QTest::newRow("unfinished function at the end") << QByteArray("function Open(a, b") << "function Open [a, b] @0";
    QTest::newRow("empty text") << QByteArray() << "";
    QTest::newRow("lone CR line ends") << QByteArray("use a;\rconst B := 2;\r") << "module a [] @0\nconstant B [2] @1";
  }
  void Declarations() {
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    QCOMPARE(Describe(ScanDeclarations(text.toStdString())), expected);
  }

  // The comment leader, stars and leading spaces are stripped, while a blank line or code before
  // the comment on its line leaves the comment empty.
  void CommentsAbove_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("comment");
    QTest::newRow("line comments") << QByteArray("// Deals damage.\n//   Returns 1.\nfunction F()\nendfunction")
                                   << "Deals damage.\nReturns 1.";
    QTest::newRow("block comment with stars")
        << QByteArray("/*\n * Moves it.\n * Twice.\n */\nexported function F()\nendfunction") << "Moves it.\nTwice.";
    QTest::newRow("blank line between") << QByteArray("// old\n\nfunction F()\nendfunction") << "";
    QTest::newRow("comment after code on its line")
        << QByteArray("var x; // not about F\nfunction F()\nendfunction") << "";
    QTest::newRow("constant") << QByteArray("// Most hits.\nconst MAX := 3;") << "Most hits.";
  }
  void CommentsAbove() {
    QFETCH(QByteArray, text);
    QFETCH(QString, comment);
    const QList<TDeclaration> Declarations = ScanDeclarations(text.toStdString());
    // first() needs a non-empty list, so an empty scan fails here instead of crashing.
    QVERIFY(!Declarations.isEmpty());
    QCOMPARE(Declarations.first().Comment, comment);
  }

  void Signature() {
    const QList<TDeclaration> Declarations = ScanDeclarations("function Hit(who, amount)\nendfunction");
    QCOMPARE(FunctionSignature(Declarations.first()), QStringLiteral("Hit(who, amount)"));
  }

  void Blocks_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("faults");
    // elseif and else sit inside an if, case labels need no closer, and repeat/until and
    // do/dowhile pair like the end words.
    QTest::newRow("every pair balanced")
        << QByteArray("program P()\nif (a) x; elseif (b) y; else z; endif\nfor i := 1 to 2 endfor\n"
                      "foreach e in l endforeach\nwhile (1) endwhile\ncase (a) 1: x; endcase\n"
                      "repeat x; until (a);\ndo x; dowhile (a);\nendprogram\nfunction F()\nendfunction\n")
        << "";
    QTest::newRow("letter case ignored") << QByteArray("IF (a) EndIf") << "";
    QTest::newRow("if without endif") << QByteArray("function F()\n  if (a)\nendfunction")
                                      << "if@1: \"if\" without \"endif\"";
    QTest::newRow("closer without opener") << QByteArray("x;\nendwhile") << "endwhile@1: \"endwhile\" without \"while\"";
    QTest::newRow("opener left at the end") << QByteArray("program P()\n") << "program@0: \"program\" without \"endprogram\"";
    // Only the repeat is reported: endforeach and endwhile still close their own openers past it.
    QTest::newRow("nested, inner left open")
        << QByteArray("while (1)\n  foreach x in y\n    repeat\n  endforeach\nendwhile")
        << "repeat@2: \"repeat\" without \"until\"";
    // An else whose innermost open block is a while counts as having no if.
    QTest::newRow("else outside an if") << QByteArray("while (1) else endwhile") << "else@0: \"else\" without \"if\"";
    QTest::newRow("comments and strings do not count")
        << QByteArray("// if\n/* while\nfor */ var s := \"endif\nendcase\";\n") << "";
    QTest::newRow("member named like a block word") << QByteArray("x.if; y.endwhile;") << "";
    // dowhile is its own word, so it neither closes the while nor finds a do, and both faults
    // appear.
    QTest::newRow("dowhile is not while") << QByteArray("while (1) dowhile") << "while@0: \"while\" without \"endwhile\"\n"
                                                                                  "dowhile@0: \"dowhile\" without \"do\"";
  }
  void Blocks() {
    QFETCH(QByteArray, text);
    QFETCH(QString, faults);
    // The text goes along so Describe can cut each faulted word out by offset.
    QCOMPARE(Describe(CheckBlocks(text.toStdString()), text), faults);
  }

  // Asking for current facts reads the text only when it changed since the last reading, and a
  // change reported late by the memo is not read twice.
  void ScanReadsOnlyAChangedText() {
    TCodeMemo Memo(nullptr);
    TScriptWatch Watch(&Memo);
    Memo.setText(QStringLiteral("const A := 1;\n"));
    Watch.SetEnabled(true);
    QSignalSpy Scanned(&Watch, &TScriptWatch::Scanned);
    // The spy is made after enabling, so whatever enabling did is not counted, and this call finds
    // no change to read.
    Watch.ScanNow();
    QCOMPARE(Scanned.count(), 0);
    Memo.insertAt(QStringLiteral("const B := 2;\n"), 1, 0);
    // The inserted line makes the text changed, so this reading emits Scanned once and finds both
    // constants.
    Watch.ScanNow();
    QCOMPARE(Scanned.count(), 1);
    QCOMPARE(Watch.Facts().Declarations.size(), 2);
    // Waiting two pauses shows the pause started by the insertion does not read the same change
    // again.
    QTest::qWait(TScriptWatch::CPauseMs * 2);
    QCOMPARE(Scanned.count(), 1);
  }

  // The marks follow the text once typing pauses, and go when the check is off.
  void MarksInDocument() {
    TCodeMemo Memo(nullptr);
    TScriptWatch Watch(&Memo);
    TBlockMarks Marks(&Memo, &Watch);
    Memo.setText(QStringLiteral("program P()\n  if (a)\nendprogram\n"));
    Watch.SetEnabled(true);
    // Queries indicator 10 at a position; a nonzero value means the position is covered.
    const auto Indicated = [&Memo](int APosition) {
      return Memo.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, 10, APosition) != 0;
    };
    // markersAtLine returns a bit mask, so the bit at the number Marks.Marker() gives tells
    // whether the fault's marker is on that line.
    const auto Signed = [&Memo, &Marks](int ALine) {
      return (Memo.markersAtLine(ALine) & (1 << Marks.Marker())) != 0;
    };
    // "program P()\n  " is 14 bytes, so "if" covers positions 14 and 15, and nothing beyond it is
    // marked.
    QCOMPARE(Watch.Facts().Faults.size(), 1);
    QVERIFY(Indicated(14) && Indicated(15) && !Indicated(16) && !Indicated(0));
    QVERIFY(Signed(1) && !Signed(0));
    QCOMPARE(Marks.TipAt(20), QStringLiteral("\"if\" without \"endif\""));
    QCOMPARE(Marks.TipAt(0), QString());

    Memo.insertAt(QStringLiteral("  endif\n"), 2, 0);
    QCOMPARE(Watch.Facts().Faults.size(), 1);  // not yet: the check waits for the pause
    // QTRY_COMPARE polls until the pause has passed and the check has run again.
    QTRY_COMPARE(Watch.Facts().Faults.size(), 0);
    QVERIFY(!Indicated(14) && !Signed(1));

    Memo.insertAt(QStringLiteral("endwhile\n"), 0, 0);
    QTRY_COMPARE(Watch.Facts().Faults.size(), 1);
    // Turning the check off clears the faults, the indicator and the line marker at once, without
    // waiting.
    Watch.SetEnabled(false);
    QVERIFY(Watch.Facts().Faults.isEmpty() && !Indicated(0) && !Signed(0));
    // While the check is off, a new unclosed if brings no fault even after two pauses.
    Memo.insertAt(QStringLiteral("if\n"), 0, 0);
    QTest::qWait(TScriptWatch::CPauseMs * 2);
    QVERIFY(Watch.Facts().Faults.isEmpty());
  }
};

// Builds the main function that runs every private slot of the test class.
QTEST_MAIN(TTestScriptScan)
#include "test_scriptscan.moc"
