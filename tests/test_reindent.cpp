// Re-indentation from the block structure, without a window: small scripts and what they become.
// Scripts are written with "|" between lines.

#include "editor/uReindent.h"

#include <QTest>

namespace {

// Splits a script on "|" and keeps empty parts, so "a||b" gives three lines with an empty one in
// the middle; this is how the rows below write blank lines.
QStringList Script(const QString &AText) { return AText.split(u'|'); }

}  // namespace

// Both data-driven tests share one table of rows: the first compares the re-indented range with
// the expected lines, and the second re-indents each line alone and compares it with the whole
// document's result.
class TTestReindent : public QObject {
  Q_OBJECT

private slots:
  void Reindent_data();
  void Reindent();
  // Reuses the rows of Reindent_data; the test reads only text, width and tabs from them, so every
  // row also checks that one line re-indented alone matches the same line in the whole document.
  void AnyLineAloneGetsWhatTheWholeDocumentGives_data() { Reindent_data(); }
  void AnyLineAloneGetsWhatTheWholeDocumentGives();
  void RangeIsKeptWithinTheLines();
};

// Each row gives a script, the range of lines to re-indent, the indent width, whether tabs are
// written, and only the lines of that range as they should come out.
void TTestReindent::Reindent_data() {
  QTest::addColumn<QString>("text");
  // The lines to re-indent, from 0; -1 for the last line.
  QTest::addColumn<int>("first");
  // Only "last" takes -1; Reindent turns it into the index of the final line before the call.
  QTest::addColumn<int>("last");
  // The indent step in columns; with tabs on, the "indented with tabs" row shows each level
  // written as one tab when the width is 8.
  QTest::addColumn<int>("width");
  QTest::addColumn<bool>("tabs");
  QTest::addColumn<QString>("expected");

  // Each opening word raises the level of the lines after it by one step of 2 columns, and its
  // closing word goes back to the opener's level, so six nested blocks reach 10 columns for the
  // innermost statement.
  QTest::newRow("nested blocks")
      << "program Main()|var x;|if (x)|for i := 1 to 3|foreach y in list|while (y)|y := y - 1;|endwhile|"
         "endforeach|endfor|endif|endprogram"
      << 0 << -1 << 2 << false
      << "program Main()|  var x;|  if (x)|    for i := 1 to 3|      foreach y in list|        while (y)|"
         "          y := y - 1;|        endwhile|      endforeach|    endfor|  endif|endprogram";
  QTest::newRow("functions") << "function A()|return 1;|endfunction||function B()|return 2;|endfunction" << 0 << -1
                             << 4 << false
                             << "function A()|    return 1;|endfunction||function B()|    return 2;|endfunction";
  // "elseif" and "else" sit at the level of their "if" while the statements after each are one
  // step in.
  QTest::newRow("else and elseif") << "if (a)|x := 1;|elseif (b)|x := 2;|else|x := 3;|endif" << 0 << -1 << 4 << false
                                   << "if (a)|    x := 1;|elseif (b)|    x := 2;|else|    x := 3;|endif";
  // Labels sit one step inside "case" and the statements after a label two steps in; a label with
  // its statement on the same line, as "default: bar();", stays at the label's level, and
  // "endcase" returns to the level of "case".
  QTest::newRow("case labels") << "case (x)|1:|foo();|\"two\":|y := 2;|default: bar();|endcase|done();" << 0 << -1
                               << 2 << false
                               << "case (x)|  1:|    foo();|  \"two\":|    y := 2;|  default: bar();|endcase|done();";
  // "endcase" goes back to the level of its "case" although the label inside it opened a further
  // level.
  QTest::newRow("case in an if") << "if (a)|case (x)|1:|if (b)|c:=1;|endif|endcase|endif" << 0 << -1 << 2 << false
                                 << "if (a)|  case (x)|    1:|      if (b)|        c:=1;|      endif|  endcase|endif";
  // A closing word that carries a condition, as "until (...)" here and "dowhile (...)" below,
  // closes the block like a plain closing word.
  QTest::newRow("repeat until") << "repeat|x := x + 1;|until (x > 3);|y();" << 0 << -1 << 4 << false
                                << "repeat|    x := x + 1;|until (x > 3);|y();";
  QTest::newRow("do dowhile") << "do|x := x + 1;|dowhile (x < 3);|y();" << 0 << -1 << 4 << false
                              << "do|    x := x + 1;|dowhile (x < 3);|y();";
  QTest::newRow("any letter case") << "IF (x)|Foo();|ElseIf (y)|Bar();|EndIf" << 0 << -1 << 2 << false
                                   << "IF (x)|  Foo();|ElseIf (y)|  Bar();|EndIf";
  // An opening and a closing word on one line cancel out, so the lines after it stay at the same
  // level.
  QTest::newRow("if and endif on one line") << "if (a) b(); endif|c();|while (x) x := x - 1; endwhile|d();" << 0
                                            << -1 << 2 << false
                                            << "if (a) b(); endif|c();|while (x) x := x - 1; endwhile|d();";
  // Words count only as whole words: "if_x", "endiffy" and "program2" open and close nothing.
  QTest::newRow("words inside longer words") << "if_x := 1;|endiffy();|program2();" << 0 << -1 << 2 << false
                                             << "if_x := 1;|endiffy();|program2();";
  // Words inside comments are not counted; the lines of a block comment after its first are kept
  // exactly as written, with their own spaces.
  QTest::newRow("comments")
      << "if (a)|// endif|foo(); // while|/* for|   kept   as it is|  */ bar();|endif" << 0 << -1 << 4 << false
      << "if (a)|    // endif|    foo(); // while|    /* for|   kept   as it is|  */ bar();|endif";
  // The lines a string runs on after its first are kept as they are, and the words inside it are
  // not counted.
  QTest::newRow("multi-line string") << "if (a)|x := \"one|   two if|three\";|y();|endif" << 0 << -1 << 4 << false
                                     << "if (a)|    x := \"one|   two if|three\";|    y();|endif";
  QTest::newRow("already indented")
      << "program Main()|  if (a)|    b();|  else|    c();|  endif|endprogram" << 0 << -1 << 2 << false
      << "program Main()|  if (a)|    b();|  else|    c();|  endif|endprogram";
  // A line holding only spaces or tabs comes out empty.
  QTest::newRow("blank lines") << "if (a)|   ||\t|b();|endif" << 0 << -1 << 2 << false << "if (a)||||  b();|endif";
  // Only the leading spaces and tabs are replaced; the three spaces after "b();" are kept.
  QTest::newRow("tabs and spaces replaced")
      << "if (a)|\t \tb();   |        c();|endif" << 0 << -1 << 2 << false << "if (a)|  b();   |  c();|endif";
  QTest::newRow("indented with tabs") << "program P()|if (a)|b();|endif|endprogram" << 0 << -1 << 8 << true
                                      << "program P()|\tif (a)|\t\tb();|\tendif|endprogram";
  QTest::newRow("selection takes its level from above")
      << "program Main()|if (a)|b();|c();|endif|endprogram" << 2 << 4 << 2 << false << "    b();|    c();|  endif";
  // The range starts inside a block comment opened above it, so "  if" is kept as written and
  // opens nothing, and "x();" after the comment's end gets level 0.
  QTest::newRow("selection inside a block comment") << "/*|  if|*/|x();" << 1 << 3 << 2 << false << "  if|*/|x();";
  // "endfunction" also closes the "if" left open inside the function, so "c();" is back at level
  // 0.
  QTest::newRow("a closing word ends the blocks left open in it")
      << "function F()|if (a)|b();|endfunction|c();" << 0 << -1 << 2 << false
      << "function F()|  if (a)|    b();|endfunction|c();";
  // Closing words with nothing open are ignored and never drive the level below 0.
  QTest::newRow("a stray closing word is ignored") << "endif|x();|else|y();" << 0 << -1 << 2 << false
                                                   << "endif|x();|else|y();";
}

// Turns a "last" of -1 into the final line's index, then compares the returned lines, which hold
// only the range, with the expected script.
void TTestReindent::Reindent() {
  QFETCH(QString, text);
  QFETCH(int, first);
  QFETCH(int, last);
  QFETCH(int, width);
  QFETCH(bool, tabs);
  QFETCH(QString, expected);
  const QStringList Lines = Script(text);
  // The brace list builds the reindenter's settings from the width and the tabs flag.
  const TReindenter Reindenter({width, tabs});
  QCOMPARE(Reindenter.Reindent(Lines, first, last < 0 ? int(Lines.size()) - 1 : last), Script(expected));
}

// Whatever stretch is chosen, its lines come out as they do in the whole document.
void TTestReindent::AnyLineAloneGetsWhatTheWholeDocumentGives() {
  QFETCH(QString, text);
  QFETCH(int, width);
  QFETCH(bool, tabs);
  const QStringList Lines = Script(text);
  const TReindenter Reindenter({width, tabs});
  // The whole document is re-indented once and each line alone is then compared with its
  // counterpart; for a row like "selection inside a block comment" this means a lone line inside
  // the comment must also be left as written.
  const QStringList Whole = Reindenter.Reindent(Lines, 0, int(Lines.size()) - 1);
  for (int Line = 0; Line < Lines.size(); ++Line)
    QCOMPARE(Reindenter.Reindent(Lines, Line, Line), QStringList({Whole[Line]}));
}

void TTestReindent::RangeIsKeptWithinTheLines() {
  const TReindenter Reindenter({2, false});
  const QStringList Lines = Script("if (a)|b();|endif");
  QCOMPARE(Reindenter.Reindent(Lines, -5, 99), Script("if (a)|  b();|endif"));
  QCOMPARE(Reindenter.Reindent(Lines, 3, 5), QStringList());
  QCOMPARE(Reindenter.Reindent(QStringList(), 0, 0), QStringList());
}

// No application object is made: the reindenter is tested without any widget.
QTEST_APPLESS_MAIN(TTestReindent)

#include "test_reindent.moc"
