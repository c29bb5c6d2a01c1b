/*
 * Tests TCodeMemo, an editor control that answers Scintilla messages, with Qt Test. Each private
 * slot of TTestMemo is one test, and a slot ending in _data fills the rows that the same-named
 * test reads with QFETCH. init gives every test a fresh shown memo and cleanup destroys it, so
 * text, markers, undo history and signals never carry from one test into the next. The tests drive
 * the memo through its own methods, raw Scintilla messages, synthesised key, mouse, wheel, focus
 * and context-menu events, and the system clipboard. They then check its lines, caret, selection,
 * line marks, markers, signals and accessibility interface; the helpers above the class gather
 * marked lines and snapshot what a key press can change.
 */
#include "controls/uCodeMemo.h"
#include "controls/uMemoAccessibility.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QAccessible>
#include <QAction>
#include <QImage>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

// Characters of two, two, three and four UTF-8 bytes; the last one is a surrogate pair.
const QString CLetters = QStringLiteral("é€Ж abc");
// As a QString this holds four UTF-16 units: a at column 0, the pair at columns 1 and 2, and b at
// column 3, so the line end is column 4.
const QString CAstral = QStringLiteral("a\U0001F600b");

// Returns, in ascending order, the indexes of the lines the memo reports as changed since the last
// load or ClearModified; tests compare it with the lines an edit should have touched.
QList<int> MarkedLines(const TCodeMemo &AMemo) {
  QList<int> Lines;
  for (int Line = 0; Line < AMemo.LineCount(); ++Line)
    if (AMemo.LineModified(Line)) Lines.append(Line);
  return Lines;
}


// What a key can change in the control: the text, the caret and the selection, the view, the
// typing mode and the zoom.
struct TMemoState {
  QStringList Lines;
  // Raw answers to Scintilla queries, widened to long so that one defaulted comparison covers them
  // all; Overtype and Rectangle are flags, and Selections is a count.
  long Caret, Anchor, FirstLine, XOffset, Overtype, Zoom, Selections, Rectangle;
  // The defaulted equality compares the lines and every number field, so any difference at all
  // counts as a key having acted.
  friend bool operator==(const TMemoState &, const TMemoState &) = default;
};

// Fills the fields in declaration order from Lines() and one Scintilla query each, so the order of
// the braced list must match the struct.
TMemoState StateOf(const TCodeMemo &AMemo) {
  // Casts each message result to long so it fits the fields whatever type SendScintilla returns.
  const auto Sci = [&AMemo](unsigned int AMessage) { return long(AMemo.SendScintilla(AMessage)); };
  return {AMemo.Lines(),
          Sci(QsciScintillaBase::SCI_GETCURRENTPOS),
          Sci(QsciScintillaBase::SCI_GETANCHOR),
          Sci(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE),
          Sci(QsciScintillaBase::SCI_GETXOFFSET),
          Sci(QsciScintillaBase::SCI_GETOVERTYPE),
          Sci(QsciScintillaBase::SCI_GETZOOM),
          Sci(QsciScintillaBase::SCI_GETSELECTIONS),
          Sci(QsciScintillaBase::SCI_SELECTIONISRECTANGLE)};
}

// Gives the portable text of a key combination, the form in which the Chosen list in
// OnlyChosenKeysAct is spelt.
QString KeyName(QKeyCombination AKey) { return QKeySequence(AKey).toString(); }

// The five ways text can enter the memo; EveryWritePathExpandsTabs stores one as int in its data
// table and casts it back in its switch.
enum TWritePath { wpLoadLines, wpSetText, wpSetLine, wpInsertText, wpInsertTextAtXY };
// The two rewrites RewritesAfterEditsKeepUndoCorrect tries after an undoable edit.
enum TRewrite { rwSetLine, rwDeleteTextAtXY };

}  // namespace

class TTestMemo : public QObject {
  Q_OBJECT

private:
  // The memo has no parent widget, so this pointer is its only owner and reset() in cleanup
  // deletes it.
  std::unique_ptr<TCodeMemo> Memo;

private slots:
  // Runs before every test; waiting for exposure makes key, mouse and grab tests act on a window
  // that is really on screen.
  void init() {
    Memo = std::make_unique<TCodeMemo>(nullptr);
    Memo->resize(400, 300);
    Memo->show();
    QVERIFY(QTest::qWaitForWindowExposed(Memo.get()));
  }
  // Runs after every test, deleting the memo so the next test starts from nothing.
  void cleanup() { Memo.reset(); }

  // An untouched memo holds one empty line whose text still ends in CR LF, and it does not count
  // as modified.
  void StartsWithOneEmptyLine() {
    QCOMPARE(Memo->LineCount(), 1);
    QCOMPARE(Memo->Lines(), QStringList{QString()});
    QCOMPARE(Memo->Text(), QStringLiteral("\r\n"));
    QVERIFY(!Memo->Modified());
  }

  void CaretColumnsCountCharacters_data() {
    QTest::addColumn<QString>("Line");
    QTest::addColumn<int>("X");
    QTest::addColumn<int>("ExpectedX");
    QTest::newRow("before two-byte") << CLetters << 0 << 0;
    QTest::newRow("after three letters") << CLetters << 3 << 3;
    QTest::newRow("inside ascii tail") << CLetters << 5 << 5;
    QTest::newRow("line end") << CLetters << 7 << 7;
    QTest::newRow("past the end") << CLetters << 99 << 7;
    // -4 clamps to column 0.
    QTest::newRow("negative") << CLetters << -4 << 0;
    QTest::newRow("before pair") << CAstral << 1 << 1;
    // Column 2 of CAstral lies between the two halves of the pair, so the caret goes back to
    // column 1.
    QTest::newRow("inside pair") << CAstral << 2 << 1;
    QTest::newRow("after pair") << CAstral << 3 << 3;
    QTest::newRow("astral line end") << CAstral << 4 << 4;
  }
  void CaretColumnsCountCharacters() {
    QFETCH(QString, Line);
    QFETCH(int, X);
    QFETCH(int, ExpectedX);
    Memo->LoadLines({QStringLiteral("first"), Line});
    Memo->SetCursor(X, 1);
    QCOMPARE(Memo->CurX(), ExpectedX);
    QCOMPARE(Memo->CurY(), 1);
    // Inserting a marker proves the caret really sits at ExpectedX, and the caret must then move
    // one column past it.
    Memo->InsertText(QStringLiteral("|"));
    // QString(Line) copies the fetched line so insert() does not change the expected value's
    // source.
    QCOMPARE(Memo->Line(1), QString(Line).insert(ExpectedX, u'|'));
    QCOMPARE(Memo->CurX(), ExpectedX + 1);
  }

  // ExpectedStart is where SelStart must report after its column is fixed; it stays the anchor,
  // not the smaller end, which the backwards row shows.
  void SelectionUsesCharacterColumns_data() {
    QTest::addColumn<QStringList>("Lines");
    QTest::addColumn<QPoint>("Start");
    QTest::addColumn<QPoint>("End");
    QTest::addColumn<QString>("Expected");
    QTest::addColumn<QPoint>("ExpectedStart");
    QTest::newRow("forwards") << QStringList{CLetters} << QPoint(1, 0) << QPoint(4, 0) << QStringLiteral("€Ж ")
                              << QPoint(1, 0);
    // Anchor at 6, caret at 2: the text is columns 2 to 6, but SelStart still reads (6, 0) and the
    // caret reads (2, 0).
    QTest::newRow("backwards") << QStringList{CLetters} << QPoint(6, 0) << QPoint(2, 0) << QStringLiteral("Ж ab")
                               << QPoint(6, 0);
    QTest::newRow("whole pair") << QStringList{CAstral} << QPoint(0, 0) << QPoint(3, 0)
                                << QStringLiteral("a\U0001F600") << QPoint(0, 0);
    // Start column 2 lies inside the pair, so it moves to 1 and the selection covers the whole
    // pair plus b.
    QTest::newRow("start inside pair") << QStringList{CAstral} << QPoint(2, 0) << QPoint(4, 0)
                                       << QStringLiteral("\U0001F600b") << QPoint(1, 0);
    // Across lines, Selection() joins the parts with CR LF.
    QTest::newRow("two lines") << QStringList{CLetters, QStringLiteral("xyz")} << QPoint(2, 0) << QPoint(1, 1)
                               << QStringLiteral("Ж abc\r\nx") << QPoint(2, 0);
  }
  // After SetSelStart then SetSelEnd, SelEnd and the caret must both read End, and a non-empty
  // selection lets CanCopy answer true.
  void SelectionUsesCharacterColumns() {
    QFETCH(QStringList, Lines);
    QFETCH(QPoint, Start);
    QFETCH(QPoint, End);
    QFETCH(QString, Expected);
    QFETCH(QPoint, ExpectedStart);
    Memo->LoadLines(Lines);
    Memo->SetSelStart(Start.x(), Start.y());
    Memo->SetSelEnd(End.x(), End.y());
    QCOMPARE(Memo->Selection(), Expected);
    QCOMPARE(QPoint(Memo->SelStartX(), Memo->SelStartY()), ExpectedStart);
    QCOMPARE(QPoint(Memo->SelEndX(), Memo->SelEndY()), End);
    QCOMPARE(QPoint(Memo->CurX(), Memo->CurY()), End);
    QVERIFY(Memo->CanCopy());
  }

  // Caret is where the caret must be afterwards: right after the inserted text, on the last line
  // that text reaches.
  void InsertTextAtXY_data() {
    QTest::addColumn<QStringList>("Lines");
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QPoint>("At");
    QTest::addColumn<QStringList>("Expected");
    QTest::addColumn<QPoint>("Caret");
    QTest::newRow("between letters") << QStringList{CLetters} << QStringLiteral("XY") << QPoint(2, 0)
                                     << QStringList{QStringLiteral("é€XYЖ abc")} << QPoint(4, 0);
    QTest::newRow("line break") << QStringList{QStringLiteral("é€Ж")} << QStringLiteral("1\r\n2") << QPoint(1, 0)
                                << QStringList{QStringLiteral("é1"), QStringLiteral("2€Ж")} << QPoint(1, 1);
    QTest::newRow("after pair") << QStringList{CAstral} << QStringLiteral("x") << QPoint(3, 0)
                                << QStringList{QStringLiteral("a\U0001F600xb")} << QPoint(4, 0);
    // (9, 5) lies past the last line and its end, so the text lands at the end of the document,
    // (2, 1), and the caret at (3, 1).
    QTest::newRow("clamped") << QStringList{QStringLiteral("ab"), QStringLiteral("cd")} << QStringLiteral("x")
                             << QPoint(9, 5) << QStringList{QStringLiteral("ab"), QStringLiteral("cdx")}
                             << QPoint(3, 1);
  }
  // A selection exists before the call to show that InsertTextAtXY drops it rather than replacing
  // it.
  void InsertTextAtXY() {
    QFETCH(QStringList, Lines);
    QFETCH(QString, Text);
    QFETCH(QPoint, At);
    QFETCH(QStringList, Expected);
    QFETCH(QPoint, Caret);
    Memo->LoadLines(Lines);
    // Selects the first character; Expected still holds that character, so it is not overwritten.
    Memo->SetSelStart(0, 0);
    Memo->SetSelEnd(1, 0);
    Memo->InsertTextAtXY(Text, At.x(), At.y());
    QCOMPARE(Memo->Lines(), Expected);
    QCOMPARE(QPoint(Memo->CurX(), Memo->CurY()), Caret);
    // No selection may remain after the insertion.
    QVERIFY(!Memo->CanCopy());
  }

  void DeleteTextAtXY_data() {
    QTest::addColumn<QString>("Line");
    QTest::addColumn<int>("X");
    QTest::addColumn<int>("Count");
    QTest::addColumn<QString>("Expected");
    QTest::newRow("letters") << CLetters << 1 << 2 << QStringLiteral("é abc");
    // From column 5 only "bc" is left, so a count of 10 removes two columns and stops at the line
    // end.
    QTest::newRow("past the end") << CLetters << 5 << 10 << QStringLiteral("é€Ж a");
    // Removing one half of a surrogate pair removes the whole pair, whichever half the range
    // starts on.
    QTest::newRow("first half of pair") << CAstral << 1 << 1 << QStringLiteral("ab");
    QTest::newRow("second half of pair") << CAstral << 2 << 1 << QStringLiteral("ab");
    QTest::newRow("nothing") << CLetters << 2 << 0 << CLetters;
  }
  void DeleteTextAtXY() {
    QFETCH(QString, Line);
    QFETCH(int, X);
    QFETCH(int, Count);
    QFETCH(QString, Expected);
    Memo->LoadLines({QStringLiteral("first"), Line, QStringLiteral("last")});
    Memo->DeleteTextAtXY(X, 1, Count);
    QCOMPARE(Memo->Lines(), (QStringList{QStringLiteral("first"), Expected, QStringLiteral("last")}));
    // A line is marked changed only when its text really changed, so a zero count leaves it
    // unmarked.
    QCOMPARE(Memo->LineModified(1), Expected != Line);
    // On a freshly loaded memo the deletion leaves no undo step.
    QVERIFY(!Memo->CanUndo());
  }

  // Each write path is tried with tab sizes 4 and 8. Every tab becomes exactly TabSize spaces, not
  // spaces up to the next tab stop: for size 4, "\ta\t\tb" gives 4 + 1 + 8 + 1 = 14 characters.
  void EveryWritePathExpandsTabs_data() {
    QTest::addColumn<int>("Path");
    QTest::addColumn<int>("TabSize");
    QTest::addColumn<QString>("Expected");
    const std::pair<const char *, TWritePath> Paths[] = {{"LoadLines", wpLoadLines},
                                                         {"SetText", wpSetText},
                                                         {"SetLine", wpSetLine},
                                                         {"InsertText", wpInsertText},
                                                         {"InsertTextAtXY", wpInsertTextAtXY}};
    for (const auto &[Name, Path] : Paths)
      for (const int Size : {4, 8}) {
        const QString Spaces(Size, u' ');
        // addRow with a format string gives each row a readable name such as "SetLine 8".
        QTest::addRow("%s %d", Name, Size) << int(Path) << Size << Spaces + "a" + Spaces + Spaces + "b";
      }
  }
  // ExpandTabs on the raw text must give the same result that the memo stores, so the two cannot
  // drift apart.
  void EveryWritePathExpandsTabs() {
    QFETCH(int, Path);
    QFETCH(int, TabSize);
    QFETCH(QString, Expected);
    const QString Text = QStringLiteral("\ta\t\tb");
    Memo->SetTabSize(TabSize);
    QCOMPARE(Memo->TabSize(), TabSize);
    switch (TWritePath(Path)) {
      case wpLoadLines: Memo->LoadLines({Text}); break;
      case wpSetText: Memo->SetText(Text); break;
      case wpSetLine: Memo->SetLine(0, Text); break;
      case wpInsertText: Memo->InsertText(Text); break;
      case wpInsertTextAtXY: Memo->InsertTextAtXY(Text, 0, 0); break;
    }
    QCOMPARE(Memo->Lines(), QStringList{Expected});
    QCOMPARE(Memo->ExpandTabs(Text), Expected);
  }

  void TabKeyInsertsSpaces_data() {
    QTest::addColumn<int>("TabSize");
    QTest::newRow("4") << 4;
    QTest::newRow("8") << 8;
  }
  // The Tab key, like text written by the methods, enters as TabSize spaces on the empty line.
  void TabKeyInsertsSpaces() {
    QFETCH(int, TabSize);
    Memo->SetTabSize(TabSize);
    QTest::keyClick(Memo.get(), Qt::Key_Tab);
    QCOMPARE(Memo->Lines(), QStringList{QString(TabSize, u' ')});
  }

  // Every key with every modifier, pressed in the middle of a document with both an undo and a
  // redo step: only the keys chosen for the control may do anything besides typing text.
  void OnlyChosenKeysAct() {
    QStringList Text;
    for (int Line = 0; Line < 80; ++Line) Text.append(QStringLiteral("alpha beta gamma delta ") + QString::number(Line));
    Memo->show();
    QVERIFY(QTest::qWaitForWindowExposed(Memo.get()));
    // Rebuilds the same starting state before every combination, so one key's effect never leaks
    // into the next measurement.
    const auto Prepare = [&] {
      Memo->LoadLines(Text);
      Memo->SetCursor(8, 40);
      Memo->InsertText(QStringLiteral("x"));
      Memo->InsertText(QStringLiteral("y"));
      // Two insertions and one undo leave one step to undo and one to redo, so undo and redo keys
      // have something to change.
      Memo->Undo();
      Memo->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 30);
      Memo->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 8);
      Memo->SendScintilla(QsciScintillaBase::SCI_SETOVERTYPE, 0ul);
    };
    // Named keys; letters, digits and F1 to F12 are added after.
    QList<Qt::Key> Keys = {Qt::Key_Escape, Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Backspace, Qt::Key_Return,
                           Qt::Key_Enter,  Qt::Key_Insert, Qt::Key_Delete,  Qt::Key_Home,      Qt::Key_End,
                           Qt::Key_Left,   Qt::Key_Up,     Qt::Key_Right,   Qt::Key_Down,      Qt::Key_PageUp,
                           Qt::Key_PageDown, Qt::Key_Space, Qt::Key_Plus,   Qt::Key_Minus,     Qt::Key_Equal,
                           Qt::Key_Slash,  Qt::Key_Backslash, Qt::Key_BracketLeft, Qt::Key_BracketRight,
                           Qt::Key_Comma,  Qt::Key_Period, Qt::Key_Semicolon, Qt::Key_Apostrophe};
    // Qt numbers A to Z, 0 to 9 and F1 to F12 consecutively, so counting through the range lists
    // each key.
    for (int Key = Qt::Key_A; Key <= Qt::Key_Z; ++Key) Keys.append(Qt::Key(Key));
    for (int Key = Qt::Key_0; Key <= Qt::Key_9; ++Key) Keys.append(Qt::Key(Key));
    for (int Key = Qt::Key_F1; Key <= Qt::Key_F12; ++Key) Keys.append(Qt::Key(Key));
    const Qt::KeyboardModifier Modifiers[] = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
                                               Qt::MetaModifier};
    QStringList Bound;
    QStringList Untyped;
    for (const Qt::Key Key : Keys) {
      // The four bits of Mask pick Shift, Ctrl, Alt and Meta in the order of Modifiers, so 16
      // masks cover every mix, from none (0) to all four (15); 5 means Shift with Alt.
      for (int Mask = 0; Mask < 16; ++Mask) {
        Qt::KeyboardModifiers Held;
        for (int Bit = 0; Bit < 4; ++Bit)
          if (Mask & (1 << Bit)) Held |= Modifiers[Bit];
        Prepare();
        const TMemoState Before = StateOf(*Memo);
        QTest::keyClick(Memo.get(), Key, Held);
        const TMemoState After = StateOf(*Memo);
        const QKeyCombination Combination(Held, Key);
        // Text keys type themselves, with or without Shift, and that is all they do.
        const bool Printable = QChar::fromLatin1(QTest::keyToAscii(Key)).isPrint();
        // Only Shift may be held for a key to count as typing; such a key must change the text,
        // and nothing else about it is checked.
        if (Printable && (Held & ~Qt::ShiftModifier) == Qt::NoModifier) {
          if (After.Lines == Before.Lines) Untyped.append(KeyName(Combination));
          continue;
        }
        // Every other combination that changes any part of TMemoState is collected as one that
        // acts.
        if (!(After == Before)) Bound.append(KeyName(Combination));
      }
    }
    // Lists any text key that typed nothing, so the failure message names them.
    QVERIFY2(Untyped.isEmpty(), qPrintable(Untyped.join(u' ')));
    // The combinations allowed to act, in the portable names KeyName produces.
    const QStringList Chosen = {
        "Left",      "Shift+Left",  "Right",        "Shift+Right",     "Ctrl+Left",  "Ctrl+Shift+Left",
        "Ctrl+Right", "Ctrl+Shift+Right", "Up",     "Shift+Up",        "Down",       "Shift+Down",
        "Home",      "Shift+Home",  "End",          "Shift+End",       "PgUp",       "Shift+PgUp",
        "PgDown",    "Shift+PgDown", "Ctrl+Home",   "Ctrl+Shift+Home", "Ctrl+End",   "Ctrl+Shift+End",
        "Backspace", "Shift+Backspace", "Ctrl+Backspace", "Del",       "Ctrl+Del",   "Return",
        "Shift+Return", "Enter",    "Shift+Enter",  "Tab",             "Shift+Backtab", "Ins",
        "Ctrl+Z",    "Ctrl+Y",      "Ctrl+Shift+Z"};
    // Both lists are sorted and joined, so the comparison ignores the order keys were pressed in
    // and a failure prints both lists in full.
    std::sort(Bound.begin(), Bound.end());
    QStringList Expected = Chosen;
    std::sort(Expected.begin(), Expected.end());
    QCOMPARE(Bound.join(u' '), Expected.join(u' '));
  }

  // The caret line's text colour sits on the caret's line only, also after text arrives above.
  void CaretLineColourFollowsTheCaret() {
    Memo->LoadLines({"one", "two", "three", "four"});
    Memo->SetActiveLine(true, Qt::yellow, Qt::darkBlue);
    Memo->SetCursor(1, 2);
    const auto ColouredLines = [this] {
      QList<int> Lines;
      for (int Line = 0; Line < Memo->LineCount(); ++Line) {
        // Each line is tested at its first position.
        const long Start = Memo->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, Line);
        // A line counts as coloured when indicator 8 has a non-zero value at that position.
        if (Memo->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, 8ul, Start)) Lines.append(Line);
      }
      return Lines;
    };
    QCOMPARE(ColouredLines(), QList<int>({2}));
    // Writing two lines above shifts the caret's line; the colour must be on whichever line the
    // caret is now on and nowhere else.
    Memo->SetText(QStringLiteral("new\r\nlines\r\n") + Memo->Text());
    // CurY is read afresh rather than fixed, so the test holds wherever SetText leaves the caret.
    QCOMPARE(ColouredLines(), QList<int>({Memo->CurY()}));
    Memo->SetCursor(0, 5);
    QCOMPARE(ColouredLines(), QList<int>({5}));
  }

  // Keys from the keypad, typed through AltGr or composed by the keyboard reach the text as
  // their main keys and their text.
  void TypingAndKeypadReachTheText_data() {
    QTest::addColumn<int>("Key");
    QTest::addColumn<Qt::KeyboardModifiers>("Held");
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QStringList>("Lines");
    QTest::addColumn<QPoint>("Caret");
    // The memo starts as "ab" with the caret at column 1; keypad Left moves it to 0 without
    // typing.
    QTest::newRow("keypad Left") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::KeypadModifier) << QString()
                                 << QStringList({"ab"}) << QPoint(0, 0);
    // Keypad Enter carries the text CR and must break the line at the caret.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "\r"
                                  << QStringList({"a", "b"}) << QPoint(0, 1);
    QTest::newRow("keypad digit") << int(Qt::Key_5) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "5"
                                  << QStringList({"a5b"}) << QPoint(2, 0);
    QTest::newRow("AltGr") << int(Qt::Key_At) << Qt::KeyboardModifiers(Qt::GroupSwitchModifier) << "@"
                           << QStringList({"a@b"}) << QPoint(2, 0);
    // Key 0 with text only, as a keyboard that composes a letter sends it; the letter must still
    // be typed.
    QTest::newRow("composed letter") << 0 << Qt::KeyboardModifiers() << QString::fromUtf8("ü")
                                     << QStringList({QString::fromUtf8("aüb")}) << QPoint(2, 0);
  }
  void TypingAndKeypadReachTheText() {
    QFETCH(int, Key);
    QFETCH(Qt::KeyboardModifiers, Held);
    QFETCH(QString, Text);
    QFETCH(QStringList, Lines);
    QFETCH(QPoint, Caret);
    Memo->LoadLines({"ab"});
    Memo->SetCursor(1, 0);
    // A raw event is sent instead of QTest::keyClick so that the key, modifiers and text reach the
    // memo exactly as given.
    QKeyEvent Press(QEvent::KeyPress, Key, Held, Text);
    QApplication::sendEvent(Memo.get(), &Press);
    QCOMPARE(Memo->Lines(), Lines);
    QCOMPARE(QPoint(Memo->CurX(), Memo->CurY()), Caret);
  }

  // A Ctrl wheel turn must scroll the text and leave the zoom at 0.
  void CtrlWheelScrollsWithoutZooming() {
    QStringList Text;
    for (int Line = 0; Line < 200; ++Line) Text.append(QString::number(Line));
    Memo->LoadLines(Text);
    Memo->show();
    QVERIFY(QTest::qWaitForWindowExposed(Memo.get()));
    const QPointF Middle(Memo->viewport()->width() / 2.0, Memo->viewport()->height() / 2.0);
    // An angle delta of -120 is one notch towards the user, scrolling down; the event is sent to
    // the viewport because that is where the wheel arrives.
    QWheelEvent Wheel(Middle, Memo->viewport()->mapToGlobal(Middle), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Memo->viewport(), &Wheel);
    // Zoom 0 is Scintilla's unzoomed level.
    QCOMPARE(Memo->SendScintilla(QsciScintillaBase::SCI_GETZOOM), 0l);
    // 200 lines do not fit in 300 pixels, so scrolling moves the first visible line off 0.
    QVERIFY(Memo->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE) > 0);
  }

  // A key the window holds for an enabled command goes to that command, even when the text
  // answers it too; while the command is disabled the text has it.
  void EnabledWindowCommandTakesItsKey() {
    QWidget Window;
    // The memo is a child of Window and is deleted with it, so no separate ownership is needed.
    auto *Text = new TCodeMemo(&Window);
    Window.resize(300, 200);
    QAction Command(&Window);
    Command.setShortcut(Qt::CTRL | Qt::Key_Z);
    Window.addAction(&Command);
    int Runs = 0;
    // Runs counts how many times the window command fires.
    connect(&Command, &QAction::triggered, &Window, [&Runs] { ++Runs; });
    Window.show();
    QVERIFY(QTest::qWaitForWindowActive(&Window));
    Text->setFocus();
    Text->LoadLines({"a"});
    // "b" goes in at the caret, (0, 0), giving "ba" and one undo step for Ctrl+Z to act on.
    Text->InsertText(QStringLiteral("b"));
    // With the command enabled it takes Ctrl+Z and the text keeps "ba", though the memo would undo
    // on that key.
    QTest::keyClick(Text, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Runs, 1);
    QCOMPARE(Text->Lines(), QStringList({"ba"}));
    // Once disabled, the same key reaches the memo and undoes the insertion.
    Command.setEnabled(false);
    QTest::keyClick(Text, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Runs, 1);
    QCOMPARE(Text->Lines(), QStringList({"a"}));
  }

  // Without an assistive technology the memo answers with a plain interface and hears no change
  // after it is made; with one it gets QScintilla's full support, and its bookkeeping holds in both.
  void AccessibilityFollowsAssistiveTechnology() {
    // Run for both states, this checks that the interface and the Scintilla event mask follow the
    // switch, and that line marks, markers and undo behave the same either way.
    const auto Check = [this](bool AActive) {
      // What the program hears from Qt when an assistive technology starts or ends.
      MemoAccessibility::SetActive(AActive);
      QAccessibleInterface *Interface = QAccessible::queryAccessibleInterface(Memo.get());
      QVERIFY(Interface);
      QCOMPARE(Interface->textInterface() != nullptr, AActive);
      // Insert and delete notifications enter the event mask only while an assistive technology is
      // active.
      const long AfterChange = QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT;
      QCOMPARE((Memo->SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK) & AfterChange) != 0, AActive);
      Memo->LoadLines({"a", "b", "c"});
      // The first marker on a fresh load gets index 0.
      QCOMPARE(Memo->AddMarker(2), 0);
      Memo->InsertTextAtXY(QStringLiteral("x\ny"), 0, 1);
      QCOMPARE(MarkedLines(*Memo), QList<int>({1, 2}));
      QCOMPARE(Memo->MarkerLine(0), 3);
      Memo->Undo();
      QCOMPARE(Memo->Lines(), QStringList({"a", "b", "c"}));
      QCOMPARE(Memo->MarkerLine(0), 2);
    };
    // Inactive, then active, then inactive again proves the switch works both ways and leaves no
    // trace.
    Check(false);
    Check(true);
    Check(false);
  }

  // With an assistive technology, a big document still answers with the plain interface: the
  // full one would hand out the whole text on every query. A small document loaded next gets the
  // full one again.
  void BigDocumentKeepsThePlainInterface() {
    MemoAccessibility::SetActive(true);
    // One byte over CFullAccessibilityBytes is the smallest document that must keep the plain
    // interface.
    Memo->LoadMemoText(QByteArray(TCodeMemo::CFullAccessibilityBytes + 1, 'a'));
    QAccessibleInterface *Interface = QAccessible::queryAccessibleInterface(Memo.get());
    QVERIFY(Interface);
    QVERIFY(!Interface->textInterface());
    // The large document also gets no insert notifications.
    QCOMPARE(Memo->SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK) & QsciScintillaBase::SC_MOD_INSERTTEXT, 0);
    // Loading a small document must bring back the full interface while the assistive technology
    // is still active.
    Memo->LoadLines({"a"});
    Interface = QAccessible::queryAccessibleInterface(Memo.get());
    QVERIFY(Interface && Interface->textInterface());
    // SetActive takes no memo, so its state outlives this memo and is switched off for the tests
    // that follow.
    MemoAccessibility::SetActive(false);
  }

  // A drag with Ctrl, Alt or Super held selects a plain stretch of text, never a rectangle.
  void DragMakesOneContinuousSelection_data() {
    QTest::addColumn<Qt::KeyboardModifiers>("Held");
    QTest::addColumn<QString>("Selected");
    const QString FromPress = QStringLiteral("pha beta gamma\r\ndelta epsilon\r\nzeta");
    QTest::newRow("Ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier) << FromPress;
    QTest::newRow("Alt") << Qt::KeyboardModifiers(Qt::AltModifier) << FromPress;
    QTest::newRow("Super") << Qt::KeyboardModifiers(Qt::MetaModifier) << FromPress;
    // Shift extends the selection from where the caret was.
    QTest::newRow("Ctrl+Shift") << (Qt::ControlModifier | Qt::ShiftModifier) << QStringLiteral("al") + FromPress;
    QTest::newRow("Alt+Shift") << (Qt::AltModifier | Qt::ShiftModifier) << QStringLiteral("al") + FromPress;
  }
  void DragMakesOneContinuousSelection() {
    QFETCH(Qt::KeyboardModifiers, Held);
    QFETCH(QString, Selected);
    // LoadLines leaves the caret at (0, 0), the point a Shift drag extends from, which is why
    // those rows begin with "al".
    Memo->LoadLines({QStringLiteral("alpha beta gamma"), QStringLiteral("delta epsilon"), QStringLiteral("zeta eta")});
    Memo->show();
    QVERIFY(QTest::qWaitForWindowExposed(Memo.get()));
    // Turns a column and line into a point in the viewport, 3 pixels below the top of the
    // character so the click lands inside its line.
    const auto PointAt = [this](int AX, int AY) {
      // SCI_FINDCOLUMN turns the column on line AY into a document position.
      const long Position = Memo->SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN, AY, AX);
      return QPointF(Memo->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0ul, Position),
                     Memo->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0ul, Position) + 3);
    };
    const auto Send = [this](QEvent::Type AType, QPointF APoint, Qt::MouseButtons AButtons,
                             Qt::KeyboardModifiers AHeld) {
      // The button that caused the event is always the left one, while AButtons says what is held:
      // pressed for press and move, none for release.
      QMouseEvent Event(AType, APoint, Memo->viewport()->mapToGlobal(APoint), Qt::LeftButton, AButtons, AHeld);
      QApplication::sendEvent(Memo->viewport(), &Event);
    };
    Send(QEvent::MouseButtonPress, PointAt(2, 0), Qt::LeftButton, Held);
    Send(QEvent::MouseMove, PointAt(4, 2), Qt::LeftButton, Held);
    Send(QEvent::MouseButtonRelease, PointAt(4, 2), Qt::NoButton, Held);
    // One plain selection, not a rectangle and not several selections, whatever modifier was held.
    QCOMPARE(Memo->SendScintilla(QsciScintillaBase::SCI_SELECTIONISRECTANGLE), 0l);
    QCOMPARE(Memo->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONS), 1l);
    QVERIFY(Memo->hasSelectedText());
    QCOMPARE(Memo->Selection(), Selected);
  }

  void PasteNormalisesText_data() {
    QTest::addColumn<QString>("Clipboard");
    QTest::addColumn<QStringList>("Expected");
    // "XY" is selected and replaced; with tab size 4 the tab becomes four spaces.
    QTest::newRow("tab") << QStringLiteral("a\tb") << QStringList{QStringLiteral("<a    b>")};
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringList{QStringLiteral("<a"), QStringLiteral("b>")};
    // A lone CR breaks the line just as CR LF does.
    QTest::newRow("CR") << QStringLiteral("a\rb") << QStringList{QStringLiteral("<a"), QStringLiteral("b>")};
  }
  void PasteNormalisesText() {
    QFETCH(QString, Clipboard);
    QFETCH(QStringList, Expected);
    Memo->SetTabSize(4);
    Memo->LoadLines({QStringLiteral("<XY>")});
    Memo->SetSelStart(1, 0);
    Memo->SetSelEnd(3, 0);
    QGuiApplication::clipboard()->setText(Clipboard);
    Memo->PasteFromClipBoard();
    QCOMPARE(Memo->Lines(), Expected);
    QCOMPARE(QPoint(Memo->CurX(), Memo->CurY()), QPoint(Expected.constLast().size() - 1, Expected.size() - 1));
    QVERIFY(Memo->Modified());
  }

  void CopyAndCut() {
    Memo->LoadLines({QStringLiteral("abc"), QStringLiteral("déf")});
    QVERIFY(!Memo->CanCopy());
    Memo->SetSelStart(1, 0);
    Memo->SetSelEnd(2, 1);
    Memo->CopyToClipBoard();
    // The clipboard gets LF between lines, while Selection() uses CR LF.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("bc\ndé"));
    QVERIFY(!Memo->Modified());
    // Clearing first proves that the text found after the cut comes from the cut.
    QGuiApplication::clipboard()->clear();
    Memo->CutToClipBoard();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("bc\ndé"));
    QCOMPARE(Memo->Lines(), QStringList{QStringLiteral("af")});
    QCOMPARE(QPoint(Memo->CurX(), Memo->CurY()), QPoint(1, 0));
    Memo->SetCursor(0, 0);
    Memo->PasteFromClipBoard();
    // Pasting at (0, 0) puts the two clipboard lines before "af": "bc", then "dé" joined to "af".
    QCOMPARE(Memo->Lines(), (QStringList{QStringLiteral("bc"), QStringLiteral("déaf")}));
  }

  void TextEndsEveryLineWithCrLf_data() {
    QTest::addColumn<QStringList>("Lines");
    QTest::addColumn<QString>("Expected");
    // Even no lines yields one empty line, so the text is a single CR LF and LineCount is 1.
    QTest::newRow("no lines") << QStringList() << QStringLiteral("\r\n");
    QTest::newRow("one line") << QStringList{QStringLiteral("a")} << QStringLiteral("a\r\n");
    QTest::newRow("empty last") << QStringList{QStringLiteral("a"), QString(), QString()}
                                << QStringLiteral("a\r\n\r\n\r\n");
    QTest::newRow("letters") << QStringList{CLetters, CAstral} << CLetters + "\r\n" + CAstral + "\r\n";
  }
  void TextEndsEveryLineWithCrLf() {
    QFETCH(QStringList, Lines);
    QFETCH(QString, Expected);
    Memo->LoadLines(Lines);
    QCOMPARE(Memo->Text(), Expected);
    // LineCount never drops below 1.
    QCOMPARE(Memo->LineCount(), std::max(1, int(Lines.size())));
  }

  void SetTextSplitsAtEveryBreak_data() {
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QStringList>("Expected");
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("CR") << QStringLiteral("a\rb") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("LF") << QStringLiteral("a\nb") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    // "\r\r\n" is two breaks, CR then CR LF, and "\n\r" is two breaks, since LF followed by CR is
    // not one pair, so two empty lines appear.
    QTest::newRow("mixed") << QStringLiteral("a\r\r\nb\n\rc")
                           << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b"), QString(),
                                          QStringLiteral("c")};
    // One break at the very end adds no extra empty line, while a second break does.
    QTest::newRow("trailing break") << QStringLiteral("a\r\n") << QStringList{QStringLiteral("a")};
    QTest::newRow("two trailing breaks") << QStringLiteral("a\n\n") << QStringList{QStringLiteral("a"), QString()};
    QTest::newRow("only a break") << QStringLiteral("\r\n") << QStringList{QString()};
    QTest::newRow("empty") << QString() << QStringList{QString()};
    // Text equal to the loaded lines leaves nothing to undo, yet the memo still reports itself
    // modified.
    QTest::newRow("same text") << QStringLiteral("old\r\nlines") << QStringList{QStringLiteral("old"),
                                                                            QStringLiteral("lines")};
  }
  void SetTextSplitsAtEveryBreak() {
    QFETCH(QString, Text);
    QFETCH(QStringList, Expected);
    const QStringList Old{QStringLiteral("old"), QStringLiteral("lines")};
    Memo->LoadLines(Old);
    Memo->SetCursor(2, 1);
    Memo->SetText(Text);
    QCOMPARE(Memo->Lines(), Expected);
    // SetText always sets the modified flag and moves the caret to (0, 0), even from (2, 1).
    QVERIFY(Memo->Modified());
    QCOMPARE(QPoint(Memo->CurX(), Memo->CurY()), QPoint(0, 0));
    // An undo step exists only when the lines differ.
    QCOMPARE(Memo->CanUndo(), Expected != Old);
    Memo->Undo();
    QCOMPARE(Memo->Lines(), Old);
  }

  void SetTextKeepsWhatItDoesNotChange() {
    Memo->LoadLines({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QCOMPARE(Memo->AddMarker(1), 0);
    Memo->SetText(Memo->Text() + QStringLiteral("d\r\n"));
    QCOMPARE(Memo->Lines(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                         QStringLiteral("d")}));
    QCOMPARE(MarkedLines(*Memo), (QList<int>{2, 3}));
    QCOMPARE(Memo->MarkerLine(0), 1);
    Memo->ClearModified();
    Memo->SetText(QStringLiteral("z\r\n") + Memo->Text());
    QCOMPARE(Memo->Lines().first(), QStringLiteral("z"));
    QCOMPARE(MarkedLines(*Memo), (QList<int>{0, 1}));
    QCOMPARE(Memo->MarkerLine(0), 2);
    Memo->ClearModified();
    Memo->SetText(QStringLiteral("z\na\nb\nc\u00E9\nd"));
    QCOMPARE(Memo->Line(3), QStringLiteral("c\u00E9"));
    QCOMPARE(MarkedLines(*Memo), QList<int>{3});
    Memo->Undo();
    QCOMPARE(Memo->Line(3), QStringLiteral("c"));
  }

  void NulCharactersSurvive() {
    // Three characters with a NUL in the middle.
    const QString Line = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
    Memo->LoadLines({Line, QStringLiteral("c")});
    QCOMPARE(Memo->Line(0), Line);
    QCOMPARE(Memo->Lines(), (QStringList{Line, QStringLiteral("c")}));
    QCOMPARE(Memo->Text(), Line + QStringLiteral("\r\nc\r\n"));
    // Column 2 lies after the NUL, so the NUL must count as one column.
    Memo->SetCursor(2, 0);
    QCOMPARE(Memo->CurX(), 2);
  }

  void TypingSetsModifiedAndUndoKeepsIt() {
    Memo->LoadLines({QStringLiteral("abc")});
    QVERIFY(!Memo->Modified());
    QVERIFY(!Memo->CanUndo());
    QTest::keyClicks(Memo.get(), QStringLiteral("xy"));
    QCOMPARE(Memo->Line(0), QStringLiteral("xyabc"));
    QVERIFY(Memo->Modified());
    QVERIFY(Memo->CanUndo());
    while (Memo->CanUndo()) Memo->Undo();
    QCOMPARE(Memo->Line(0), QStringLiteral("abc"));
    // Undoing back to the loaded text still leaves the memo modified, with the typing available to
    // redo.
    QVERIFY(Memo->Modified());
    QVERIFY(Memo->CanRedo());
  }

  void SetModifiedFalseEmptiesUndo() {
    // MemoStatusChange is counted from here on, and cleared before the call under test.
    QSignalSpy Status(Memo.get(), &TCodeMemo::MemoStatusChange);
    QTest::keyClicks(Memo.get(), QStringLiteral("x"));
    QVERIFY(Memo->Modified());
    // Drops the signals caused by typing so only SetModified's own one is counted.
    Status.clear();
    Memo->SetModified(false);
    QVERIFY(!Memo->Modified());
    QVERIFY(!Memo->CanUndo());
    // SetModified(false) emits MemoStatusChange exactly once and also empties undo.
    QCOMPARE(Status.count(), 1);
    // Setting the flag back on does not touch the text.
    Memo->SetModified(true);
    QVERIFY(Memo->Modified());
    QCOMPARE(Memo->Line(0), QStringLiteral("x"));
  }

  void LoadLinesStartsAfresh() {
    Memo->LoadLines({QStringLiteral("a"), QStringLiteral("b")});
    Memo->SetCursor(1, 1);
    QTest::keyClicks(Memo.get(), QStringLiteral("x"));
    QVERIFY(Memo->Modified());
    QCOMPARE(MarkedLines(*Memo), QList<int>{1});
    // A reload clears the modified flag, undo, redo, every line mark and the caret position.
    Memo->LoadLines({QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")});
    QVERIFY(!Memo->Modified());
    QVERIFY(!Memo->CanUndo());
    QVERIFY(!Memo->CanRedo());
    QVERIFY(MarkedLines(*Memo).isEmpty());
    QCOMPARE(QPoint(Memo->CurX(), Memo->CurY()), QPoint(0, 0));
  }

  void LoadTextSplitsAndExpands_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    const QString Emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
    QTest::newRow("empty") << QString() << QStringList{QString()};
    QTest::newRow("every kind of break") << "a\r\nb\rc\nd\r\n" << QStringList{"a", "b", "c", "d"};
    QTest::newRow("empty lines kept") << "a\r\n\r\n\n" << QStringList{"a", "", ""};
    // Every tab is four spaces: 4 + x + 8 + y.
    QTest::newRow("tabs at size 4") << "\tx\t\ty" << QStringList{"    x        y"};
    QTest::newRow("letters of every width")
        << QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac ") + Emoji << QStringList{QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac ") + Emoji};
    // A high surrogate with no partner after it is replaced by U+FFFD, and the z after it stays.
    QTest::newRow("lone surrogate replaced") << QString(QChar(0xD800)) + "z" << QStringList{QString(QChar::ReplacementCharacter) + "z"};
    // The length 3 is passed so the NUL inside the string is kept.
    QTest::newRow("nul kept") << QString::fromLatin1("a\0b", 3) << QStringList{QString::fromLatin1("a\0b", 3)};
  }

  void LoadTextSplitsAndExpands() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    Memo->SetTabSize(4);
    // Typing first leaves undo history, line marks and the modified flag for LoadText to clear.
    QTest::keyClicks(Memo.get(), QStringLiteral("old"));
    Memo->LoadText(text);
    QCOMPARE(Memo->Lines(), lines);
    QVERIFY(!Memo->Modified());
    QVERIFY(!Memo->CanUndo());
    QVERIFY(MarkedLines(*Memo).isEmpty());
  }

  void ChangedLinesAreMarked() {
    Memo->LoadLines({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                     QStringLiteral("4")});
    Memo->InsertTextAtXY(QStringLiteral("x\ny"), 0, 1);
    QCOMPARE(MarkedLines(*Memo), (QList<int>{1, 2}));
    // ClearModified removes the line marks but the memo stays modified.
    Memo->ClearModified();
    QVERIFY(MarkedLines(*Memo).isEmpty());
    QVERIFY(Memo->Modified());
    Memo->SetSelStart(1, 4);
    Memo->SetSelEnd(0, 5);
    Memo->DeleteSelection();
    QCOMPARE(MarkedLines(*Memo), QList<int>{4});
    Memo->ClearModified();
    Memo->Undo();
    QCOMPARE(MarkedLines(*Memo), (QList<int>{4, 5}));
    Memo->ClearModified();
    // SetLineModified marks a line whose text did not change.
    Memo->SetLineModified(0);
    Memo->SetLine(3, QStringLiteral("three"));
    QCOMPARE(MarkedLines(*Memo), (QList<int>{0, 3}));
  }

  void GutterShowsModifiedBarsAndBookmarks() {
    Memo->LoadLines({QStringLiteral("a"), QStringLiteral("b")});
    // One pixel inside margin 1, which starts right after margin 0.
    const int BarX = Memo->marginWidth(0) + 1;
    const int SymbolsX = BarX + Memo->marginWidth(1);
    const QRect Symbols(SymbolsX, 0, Memo->marginWidth(2), Memo->textHeight(0));
    const QImage Before = Memo->grab().toImage();
    Memo->SetModifiedMarkColor(Qt::red);
    Memo->SetLineModified(0);
    Memo->AddMarker(0);
    const QImage After = Memo->grab().toImage();
    const int MiddleY = Memo->textHeight(0) / 2;
    QCOMPARE(After.pixelColor(BarX, MiddleY), QColor(Qt::red));
    QVERIFY(Before.pixelColor(BarX, MiddleY) != QColor(Qt::red));
    // The symbols area only has to differ after the marker is added; its colours are not checked.
    QVERIFY(Before.copy(Symbols) != After.copy(Symbols));
  }

  void BlockIndentIsOneUndoStep() {
    const QStringList Old{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("a"),
                          QString(),           QStringLiteral("b"), QStringLiteral("6")};
    Memo->LoadLines(Old);
    Memo->BlockIndent(3, 5, 4);
    QCOMPARE(Memo->Lines().mid(2, 5), (QStringList{QStringLiteral("2"), QStringLiteral("    a"),
                                                   QStringLiteral("    "), QStringLiteral("    b"),
                                                   QStringLiteral("6")}));
    // Every line in the range changed, so all three are marked.
    QCOMPARE(MarkedLines(*Memo), (QList<int>{3, 4, 5}));
    Memo->Undo();
    QCOMPARE(Memo->Lines(), Old);
    QVERIFY(!Memo->CanUndo());
  }

  void BlockIndentRemovesOnlyLeadingSpaces() {
    Memo->LoadLines({QStringLiteral("  a"), QStringLiteral(" b"), QStringLiteral("c"), QStringLiteral("x  y"),
                     QStringLiteral("   d")});
    Memo->BlockIndent(0, 3, -2);
    QCOMPARE(Memo->Lines(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                         QStringLiteral("x  y"), QStringLiteral("   d")}));
    // Only the lines whose text changed are marked.
    QCOMPARE(MarkedLines(*Memo), (QList<int>{0, 1}));
  }

  void BlockIndentKeepsCaretAndSelection_data() {
    QTest::addColumn<int>("Amount");
    QTest::newRow("indent") << 4;
    QTest::newRow("outdent") << -2;
  }
  void BlockIndentKeepsCaretAndSelection() {
    QFETCH(int, Amount);
    Memo->LoadLines({QStringLiteral("    zero"), QStringLiteral("    one"), QStringLiteral("    two")});
    Memo->SetSelStart(3, 2);
    Memo->SetSelEnd(5, 0);
    Memo->BlockIndent(0, 2, Amount);
    QCOMPARE(Memo->Line(1), QString(4 + Amount, u' ') + "one");
    // Anchor and caret keep the same columns even though the text under them moved by the indent
    // amount.
    QCOMPARE(QPoint(Memo->SelStartX(), Memo->SelStartY()), QPoint(3, 2));
    QCOMPARE(QPoint(Memo->SelEndX(), Memo->SelEndY()), QPoint(5, 0));
  }

  void InsertTextReplacingSelectionIsOneStep() {
    Memo->LoadLines({QStringLiteral("hello world")});
    Memo->SetSelStart(6, 0);
    Memo->SetSelEnd(11, 0);
    // The selected "world" is replaced, not added to.
    Memo->InsertText(QStringLiteral("there"));
    QCOMPARE(Memo->Line(0), QStringLiteral("hello there"));
    // 6 + 5 letters: the caret ends just after "there".
    QCOMPARE(Memo->CurX(), 11);
    QVERIFY(!Memo->CanCopy());
    Memo->Undo();
    QCOMPARE(Memo->Line(0), QStringLiteral("hello world"));
    QVERIFY(!Memo->CanUndo());
  }

  void DeleteBackwardsSelection() {
    Memo->LoadLines({QStringLiteral("abc"), QStringLiteral("def")});
    Memo->SetSelStart(2, 1);
    Memo->SetSelEnd(1, 0);
    Memo->DeleteSelection();
    QCOMPARE(Memo->Lines(), QStringList{QStringLiteral("af")});
    QCOMPARE(QPoint(Memo->CurX(), Memo->CurY()), QPoint(1, 0));
    QVERIFY(!Memo->CanCopy());
  }

  void SetLineKeepsCaretWithinTheLine() {
    Memo->LoadLines({QStringLiteral("abcdef"), QStringLiteral("xyz")});
    Memo->SetSelStart(1, 1);
    Memo->SetSelEnd(5, 0);
    Memo->SetLine(0, QStringLiteral("ab"));
    QCOMPARE(Memo->Lines(), (QStringList{QStringLiteral("ab"), QStringLiteral("xyz")}));
    QCOMPARE(QPoint(Memo->CurX(), Memo->CurY()), QPoint(2, 0));
    QCOMPARE(QPoint(Memo->SelStartX(), Memo->SelStartY()), QPoint(1, 1));
    // SetLine on a fresh load leaves no undo step but does set the modified flag.
    QVERIFY(!Memo->CanUndo());
    QVERIFY(Memo->Modified());
    Memo->SetLine(5, QStringLiteral("nowhere"));
    QCOMPARE(Memo->LineCount(), 2);
  }

  void RewritesAfterEditsKeepUndoCorrect_data() {
    QTest::addColumn<int>("Rewrite");
    QTest::newRow("SetLine") << int(rwSetLine);
    QTest::newRow("DeleteTextAtXY") << int(rwDeleteTextAtXY);
  }
  void RewritesAfterEditsKeepUndoCorrect() {
    QFETCH(int, Rewrite);
    const QStringList Old{QStringLiteral("abcdef"), QStringLiteral("ghi")};
    Memo->LoadLines(Old);
    Memo->InsertTextAtXY(QStringLiteral("X"), 1, 1);
    if (Rewrite == rwSetLine)
      Memo->SetLine(0, QStringLiteral("a"));
    else
      Memo->DeleteTextAtXY(1, 0, 5);
    // Undoing everything must restore both lines, including the one that was rewritten.
    QCOMPARE(Memo->Lines(), (QStringList{QStringLiteral("a"), QStringLiteral("gXhi")}));
    while (Memo->CanUndo()) Memo->Undo();
    QCOMPARE(Memo->Lines(), Old);
  }

  void MarkersFollowTheirLines() {
    // Eight lines, "0" to "7".
    Memo->LoadLines(QString("0 1 2 3 4 5 6 7").split(u' '));
    QCOMPARE(Memo->AddMarker(3), 0);
    // A second marker on a line that has one is refused with -1.
    QCOMPARE(Memo->AddMarker(3), -1);
    QCOMPARE(Memo->AddMarker(1), 1);
    QCOMPARE(Memo->AddMarker(8), -1);
    QCOMPARE(Memo->MarkerCount(), 2);
    QCOMPARE(Memo->MarkerAtLine(3), 0);
    QCOMPARE(Memo->MarkerAtLine(1), 1);
    QCOMPARE(Memo->MarkerAtLine(2), -1);
    // Two inserted line breaks push both markers down by two lines.
    Memo->InsertTextAtXY(QStringLiteral("a\nb\n"), 0, 0);
    QCOMPARE(Memo->MarkerLine(0), 5);
    QCOMPARE(Memo->MarkerLine(1), 3);
    QCOMPARE(Memo->MarkerAtLine(5), 0);
    QCOMPARE(Memo->MarkerAtLine(1), -1);
    Memo->SetSelStart(0, 0);
    Memo->SetSelEnd(0, 2);
    Memo->DeleteSelection();
    QCOMPARE(Memo->MarkerLine(0), 3);
    QCOMPARE(Memo->MarkerLine(1), 1);
    // A new marker takes the next index, 2, after the two in use.
    QCOMPARE(Memo->AddMarker(0), 2);
    QCOMPARE(Memo->MarkerLine(2), 0);
  }

  void MarkerDisplayNames() {
    Memo->LoadLines({QStringLiteral("a"), QStringLiteral("b")});
    Memo->AddMarker(1);
    Memo->AddMarker(0);
    // Only marker 1 gets a name; marker 0 keeps empty text.
    Memo->SetMarkerText(1, QStringLiteral("Main"));
    QCOMPARE(Memo->MarkerText(0), QString());
    // A marker without text is shown under a generated name instead.
    QCOMPARE(Memo->MarkerDisplayName(0), QStringLiteral("Bookmark 1"));
    QCOMPARE(Memo->MarkerDisplayName(1), QStringLiteral("Main"));
  }

  void JoinedLinesKeepTheOldestMarker() {
    Memo->LoadLines({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    Memo->AddMarker(2);
    Memo->AddMarker(1);
    Memo->SetMarkerText(0, QStringLiteral("old"));
    Memo->SetSelStart(1, 1);
    // Deleting from the end of "b" to the start of "c" joins the two lines.
    Memo->SetSelEnd(0, 2);
    Memo->DeleteSelection();
    QCOMPARE(Memo->Lines(), (QStringList{QStringLiteral("a"), QStringLiteral("bc")}));
    QCOMPARE(Memo->MarkerCount(), 1);
    // Of the two markers on the joined line, the one that remains is marker 0, named "old", the
    // one added first.
    QCOMPARE(Memo->MarkerText(0), QStringLiteral("old"));
    QCOMPARE(Memo->MarkerAtLine(1), 0);
  }

  void ReplacingAllTextRemovesMarkers() {
    Memo->LoadLines({QStringLiteral("a"), QStringLiteral("b")});
    Memo->AddMarker(1);
    // Deleting all the text removes every marker.
    Memo->SelectAll();
    Memo->DeleteSelection();
    QCOMPARE(Memo->MarkerCount(), 0);
    // With no markers left, numbering starts again at 0.
    QCOMPARE(Memo->AddMarker(0), 0);
    Memo->LoadLines({QStringLiteral("c")});
    QCOMPARE(Memo->MarkerCount(), 0);
    QCOMPARE(Memo->AddMarker(0), 0);
  }

  void ChangeSignalOncePerOperation() {
    QSignalSpy Change(Memo.get(), &TCodeMemo::MemoChange);
    // One call, even across a line break, emits MemoChange once.
    Memo->InsertText(QStringLiteral("a\nb"));
    QCOMPARE(Change.count(), 1);
    // Indenting two lines is one more signal.
    Memo->BlockIndent(0, 1, 2);
    QCOMPARE(Change.count(), 2);
    // Each of the three typed keys is its own change, making five.
    QTest::keyClicks(Memo.get(), QStringLiteral("xyz"));
    QCOMPARE(Change.count(), 5);
    Memo->Undo();
    QCOMPARE(Change.count(), 6);
    // Moving the caret changes no text, so no signal.
    Memo->SetCursor(0, 0);
    QCOMPARE(Change.count(), 6);
  }

  void CaretSignalsOnRealChangesOnly_data() {
    QTest::addColumn<QPoint>("To");
    QTest::addColumn<QList<int>>("LineReports");
    QTest::addColumn<QList<int>>("ColumnReports");
    // From (2, 1) to the same place reports nothing.
    QTest::newRow("same place") << QPoint(2, 1) << QList<int>() << QList<int>();
    QTest::newRow("other column") << QPoint(4, 1) << QList<int>() << QList<int>{4};
    // The column stays 2, so only the line is reported.
    QTest::newRow("other line") << QPoint(2, 0) << QList<int>{0} << QList<int>();
    QTest::newRow("both") << QPoint(5, 2) << QList<int>{2} << QList<int>{5};
  }
  void CaretSignalsOnRealChangesOnly() {
    QFETCH(QPoint, To);
    QFETCH(QList<int>, LineReports);
    QFETCH(QList<int>, ColumnReports);
    Memo->LoadLines({QStringLiteral("abcdef"), QStringLiteral("ghijkl"), QStringLiteral("mnopqr")});
    // The spies are made after this move so its reports are not counted.
    Memo->SetCursor(2, 1);
    QSignalSpy Lines(Memo.get(), &TCodeMemo::MemoActiveLineChange);
    QSignalSpy Columns(Memo.get(), &TCodeMemo::MemoColumnChange);
    Memo->SetCursor(To.x(), To.y());
    // Lets any report delivered through the event loop arrive before counting.
    QCoreApplication::processEvents();
    QList<int> Reported;
    // The first argument of each signal is the new line or column.
    for (const QList<QVariant> &Arguments : Lines) Reported.append(Arguments.at(0).toInt());
    QCOMPARE(Reported, LineReports);
    Reported.clear();
    for (const QList<QVariant> &Arguments : Columns) Reported.append(Arguments.at(0).toInt());
    QCOMPARE(Reported, ColumnReports);
  }

  void KeysReportTheCaretAtOnce() {
    Memo->LoadLines({QStringLiteral("abc"), QStringLiteral("def")});
    QSignalSpy Lines(Memo.get(), &TCodeMemo::MemoActiveLineChange);
    QSignalSpy Columns(Memo.get(), &TCodeMemo::MemoColumnChange);
    // No events are processed here, so the reports must come during the key press itself.
    QTest::keyClick(Memo.get(), Qt::Key_Right);
    QCOMPARE(Columns.count(), 1);
    QCOMPARE(Columns.at(0).at(0).toInt(), 1);
    QTest::keyClick(Memo.get(), Qt::Key_Down);
    QCOMPARE(Lines.count(), 1);
    QCOMPARE(Lines.at(0).at(0).toInt(), 1);
    // Down keeps column 1, so there is no second column report.
    QCOMPARE(Columns.count(), 1);
  }

  void SelectionSignal() {
    Memo->LoadLines({QStringLiteral("abcdef")});
    QSignalSpy Selection(Memo.get(), &TCodeMemo::MemoSelectionChange);
    // Moving the caret with no selection before or after is not a selection change.
    Memo->SetCursor(3, 0);
    QCOMPARE(Selection.count(), 0);
    Memo->SetSelEnd(5, 0);
    QCOMPARE(Selection.count(), 1);
    // Setting the same end again changes nothing and is not reported.
    Memo->SetSelEnd(5, 0);
    QCOMPARE(Selection.count(), 1);
    Memo->SetSelStart(1, 0);
    QCOMPARE(Selection.count(), 2);
    // Moving the caret drops the selection, which is a change.
    Memo->SetCursor(0, 0);
    QCOMPARE(Selection.count(), 3);
  }

  void RightButtonReleaseReportsItsPlace() {
    QSignalSpy MouseUp(Memo.get(), &TCodeMemo::MemoMouseUp);
    const QPoint Place(60, 5);
    // The release goes to the viewport at (60, 5); the signal must carry the button and that point
    // in global coordinates.
    QTest::mouseRelease(Memo->viewport(), Qt::RightButton, Qt::NoModifier, Place);
    QCOMPARE(MouseUp.count(), 1);
    QCOMPARE(MouseUp.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(MouseUp.at(0).at(1).toPoint(), Memo->viewport()->mapToGlobal(Place));
  }

  void OwnContextMenuNeverShows() {
    bool Shown = false;
    // The timer fires once the event loop runs; if a popup is open by then it is closed, so the
    // test neither hangs nor leaves a menu on screen.
    QTimer::singleShot(0, [&Shown] {
      if (QWidget *Popup = QApplication::activePopupWidget()) {
        Shown = true;
        Popup->close();
      }
    });
    QContextMenuEvent Event(QContextMenuEvent::Mouse, QPoint(60, 5), Memo->viewport()->mapToGlobal(QPoint(60, 5)));
    QApplication::sendEvent(Memo->viewport(), &Event);
    // Gives the zero-delay timer time to run.
    QTest::qWait(20);
    QVERIFY(!Shown);
  }

  void FocusInReportsEnter() {
    QSignalSpy Enter(Memo.get(), &TCodeMemo::MemoEnter);
    // A focus-in sent straight to the memo must emit MemoEnter once.
    QFocusEvent Event(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(Memo.get(), &Event);
    QCOMPARE(Enter.count(), 1);
  }
};

// Creates the QApplication the widgets need and runs every private slot of TTestMemo as a test.
QTEST_MAIN(TTestMemo)
#include "test_memo.moc"
