/*
 * Drives a TCodeMemo with a TCompletion attached by sending it key clicks, then checks the
 * candidate list, the parameter hint, and the text and caret the memo is left with. Every test
 * gets a new styler, memo and completion from init, loaded with CEntries and CSignatures, so
 * expected lists are written as CEntries items in their order. The memo is shown, focused and made
 * the active window first, because the clicks go to it and the completion acts on what reaches it.
 * The last tests open a whole editor window through TWindowFixture, with word-list files on disk,
 * to check the names a script and its includes declare.
 */
#include "controls/uCodeMemo.h"
#include "controls/uCompletion.h"
#include "controls/uScriptWatch.h"
#include "controls/uStyler.h"
#include "tests/uTestHelpers.h"
#include "tests/uWindowFixture.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QTestEventList>
#include <memory>

namespace {

// Entries every test starts with; an unfiltered list shows them in this order. Filtering goes by
// the name after the leading kind word, so "var sender;" answers to "sen" but nothing answers to
// "fun".
const QList<TCompletionEntry> CEntries = {
    {QStringLiteral("function SendSysMessage(who, text)"), 3}, {QStringLiteral("function SendPacket(who, data)"), 4},
    {QStringLiteral("var sender;"), 1},                          {QStringLiteral("property Serial"), 2},
    {QStringLiteral("procedure Halt()"), 5},
};

// Signatures the hint can show. CStr has no entry in CEntries, so a hint can open for a call the
// list never offers. SendPacket has an entry but no signature, so accepting it gives brackets with
// no hint.
const QStringList CSignatures = {QStringLiteral("SendSysMessage(who, text)"),
                                 QStringLiteral("CStr(value)")};

// Entry texts in order, the same shape VisibleNames returns, so a whole list can be compared in
// one step.
QStringList Texts(const QList<TCompletionEntry> &AEntries) {
  QStringList Result;
  for (const TCompletionEntry &Entry : AEntries) Result.append(Entry.Text);
  return Result;
}

}  // namespace

class TTestCompletion : public QObject {
  Q_OBJECT

private:
  // Declared first so it outlives the memo, which detaches it when destroyed.
  std::unique_ptr<TVekStyler> Styler;
  std::unique_ptr<TCodeMemo> Memo;
  // Set again by every init, with the memo passed to its constructor; tests use it only between
  // init and cleanup.
  TCompletion *Completion = nullptr;

  // keyClicks sends one key event per character, so the completion narrows after each letter, as
  // it would while a user types.
  void Type(const QString &AText) { QTest::keyClicks(Memo.get(), AText); }
  void Key(Qt::Key AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
    QTest::keyClick(Memo.get(), AKey, AModifiers);
  }
  // The label's text marks the current parameter with <b> tags, so expected hints are written with
  // that markup.
  QString HintText() const { return static_cast<QLabel *>(Completion->HintWidget())->text(); }
  // Whether a row of the list is highlighted, i.e. Enter would insert it.
  bool EntrySelected() const {
    return static_cast<QListView *>(Completion->ListWidget())->selectionModel()->hasSelection();
  }

private slots:
  void init() {
    // With the styler the memo knows where a line starts inside a block comment, as in the editor.
    Styler = std::make_unique<TVekStyler>();
    Memo = std::make_unique<TCodeMemo>(nullptr);
    Memo->setLexer(Styler.get());
    Completion = new TCompletion(Memo.get());
    Completion->SetEntries(CEntries);
    Completion->SetSignatures(CSignatures);
    Memo->resize(500, 300);
    Memo->show();
    Memo->activateWindow();
    Memo->setFocus();
    // Without an active window and focus the key clicks would not reach the memo, and
    // CtrlSpaceListsEverything's focus check would fail.
    QVERIFY(QTest::qWaitForWindowActive(Memo.get()));
  }
  // The memo goes first and the styler second, the order the comment on Styler needs.
  void cleanup() {
    Memo.reset();
    Styler.reset();
  }

  // With no word before the caret, Ctrl+Space lists every entry. The list is expected at a fixed
  // 400 by 204, and focus stays in the memo, so further typing goes to the editor and not to the
  // list.
  void CtrlSpaceListsEverything() {
    Key(Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(Completion->ListVisible());
    QCOMPARE(Completion->VisibleNames(), Texts(CEntries));
    QCOMPARE(Completion->ListWidget()->size(), QSize(400, 204));
    QVERIFY(Memo->hasFocus());
  }

  void TypingNarrows_data() {
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QStringList>("Expected");
    // Matching is a case-insensitive prefix test on the name. "sen" keeps SendSysMessage,
    // SendPacket and sender, and "SeNdS" keeps only SendSysMessage. "fun" keeps nothing, since the
    // kind word "function" is not part of the name.
    QTest::newRow("lower") << "sen" << QStringList{CEntries[0].Text, CEntries[1].Text, CEntries[2].Text};
    QTest::newRow("mixed") << "SeNdS" << QStringList{CEntries[0].Text};
    QTest::newRow("kind word ignored") << "fun" << QStringList();
    QTest::newRow("name only") << "sender" << QStringList{CEntries[2].Text};
  }
  void TypingNarrows() {
    QFETCH(QString, Typed);
    QFETCH(QStringList, Expected);
    Key(Qt::Key_Space, Qt::ControlModifier);
    Type(Typed);
    QCOMPARE(Completion->VisibleNames(), Expected);
    // An empty match hides the list instead of showing it empty.
    QCOMPARE(Completion->ListVisible(), !Expected.isEmpty());
  }

  // Trace: "sends" leaves SendSysMessage. Backspace to "send" brings back SendPacket and sender, 3
  // rows. "sendx" matches nothing, so the list hides, yet one Backspace reopens it with 3 rows, so
  // a hidden list still follows the word.
  void BackspaceWidens() {
    Key(Qt::Key_Space, Qt::ControlModifier);
    Type(QStringLiteral("sends"));
    QCOMPARE(Completion->VisibleNames().size(), 1);
    Key(Qt::Key_Backspace);
    QCOMPARE(Completion->VisibleNames().size(), 3);
    Type(QStringLiteral("x"));
    QVERIFY(!Completion->ListVisible());
    Key(Qt::Key_Backspace);
    QCOMPARE(Completion->VisibleNames().size(), 3);
  }

  // Only "SER", the word touching the caret, filters. It keeps property Serial, while "sender"
  // fails on its third letter.
  void CtrlSpaceTakesTheWordBeforeTheCaret() {
    Type(QStringLiteral("x := SER"));
    Key(Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(Completion->VisibleNames(), QStringList{CEntries[3].Text});
  }

  // A function that takes parameters leaves the caret between its brackets with its hint open.
  void AcceptInserts_data() {
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<int>("Downs");
    QTest::addColumn<int>("AcceptKey");
    QTest::addColumn<QString>("Expected");
    QTest::addColumn<int>("Caret");
    QTest::addColumn<QString>("Hint");
    // "x := SE" keeps SendSysMessage, SendPacket, sender and Serial, and two Downs from the first
    // row land on sender. "s" keeps the same four, and three Downs land on Serial. Caret 20 sits
    // just after "x := SendSysMessage(", that is 5 plus 14 plus 1. Halt takes no parameters, so
    // its caret goes past ")" to 6. A property gets no brackets.
    QTest::newRow("enter, function with parameters")
        << "x := sendS" << 0 << int(Qt::Key_Return) << "x := SendSysMessage()" << 20
        << "SendSysMessage(<b>who</b>, text)";
    QTest::newRow("enter, no call") << "x := SE" << 2 << int(Qt::Key_Return) << "x := sender" << 11 << "";
    QTest::newRow("tab, function with parameters, no signature")
        << "sendp" << 0 << int(Qt::Key_Tab) << "SendPacket()" << 11 << "";
    QTest::newRow("enter, function without parameters") << "ha" << 0 << int(Qt::Key_Return) << "Halt()" << 6 << "";
    QTest::newRow("tab, property") << "x.seri" << 0 << int(Qt::Key_Tab) << "x.Serial" << 8 << "";
    QTest::newRow("moved down") << "s" << 3 << int(Qt::Key_Return) << "Serial" << 6 << "";
  }
  // The word is typed before Ctrl+Space, so the list opens already filtered with its first row
  // highlighted; rows with zero Downs accept that row.
  void AcceptInserts() {
    QFETCH(QString, Typed);
    QFETCH(int, Downs);
    QFETCH(int, AcceptKey);
    QFETCH(QString, Expected);
    QFETCH(int, Caret);
    QFETCH(QString, Hint);
    Type(Typed);
    Key(Qt::Key_Space, Qt::ControlModifier);
    for (int I = 0; I < Downs; ++I) Key(Qt::Key_Down);
    Key(Qt::Key(AcceptKey));
    // Accepting replaces the typed fragment: "sendS" becomes "SendSysMessage()", it is not
    // appended after "sendS".
    QCOMPARE(Memo->Lines(), QStringList{Expected});
    QCOMPARE(Memo->CurX(), Caret);
    QVERIFY(!Completion->ListVisible());
    QCOMPARE(Completion->HintVisible(), !Hint.isEmpty());
    if (!Hint.isEmpty()) QCOMPARE(HintText(), Hint);
  }

  // Escape closes the list and leaves the typed "se" untouched.
  void EscapeClosesWithoutInserting() {
    Type(QStringLiteral("se"));
    Key(Qt::Key_Space, Qt::ControlModifier);
    Key(Qt::Key_Escape);
    QVERIFY(!Completion->ListVisible());
    QCOMPARE(Memo->Line(0), QStringLiteral("se"));
  }

  // Trace: "ab se" puts the caret at 5. Left moves it to 4, inside "se", and the list stays. Two
  // more Lefts take it to 2, outside the word, and the list is gone. No list takes the Return that
  // follows, so it splits the line.
  void UnusedKeysReachTheEditor() {
    Type(QStringLiteral("ab se"));
    Key(Qt::Key_Space, Qt::ControlModifier);
    Key(Qt::Key_Left);
    QCOMPARE(Memo->CurX(), 4);
    QVERIFY(Completion->ListVisible());
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    QVERIFY(!Completion->ListVisible());
    QCOMPARE(Memo->CurX(), 2);
    Key(Qt::Key_Return);
    QCOMPARE(Memo->LineCount(), 2);
  }

  // A space is not a word character: it closes the list and is still inserted.
  void NonWordCharacterClosesAndIsTyped() {
    Key(Qt::Key_Space, Qt::ControlModifier);
    Type(QStringLiteral("se "));
    QVERIFY(!Completion->ListVisible());
    QCOMPARE(Memo->Line(0), QStringLiteral("se "));
  }

  void AutoOpens_data() {
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<bool>("Active");
    // With completion active, "." and "(" open the list by themselves. When inactive, neither they
    // nor Ctrl+Space open it.
    QTest::newRow("dot") << "who." << true;
    QTest::newRow("paren") << "Foo(" << true;
    QTest::newRow("dot, inactive") << "who." << false;
    QTest::newRow("paren, inactive") << "Foo(" << false;
  }
  void AutoOpens() {
    QFETCH(QString, Typed);
    QFETCH(bool, Active);
    Completion->SetCompletionActive(Active);
    Type(Typed);
    QCOMPARE(Completion->ListVisible(), Active);
    // The opening character is typed into the line in either case.
    QCOMPARE(Memo->Line(0), Typed);
    if (!Active) {
      Key(Qt::Key_Space, Qt::ControlModifier);
      QVERIFY(!Completion->ListVisible());
      return;
    }
    // After the opening character the word is empty, so every entry shows. "Ha" then narrows to
    // Halt, which Enter inserts after the character as "Halt()".
    QCOMPARE(Completion->VisibleNames(), Texts(CEntries));
    Type(QStringLiteral("Ha"));
    QCOMPARE(Completion->VisibleNames(), QStringList{CEntries[4].Text});
    Key(Qt::Key_Return);
    QCOMPARE(Memo->Line(0), Typed + QStringLiteral("Halt()"));
  }

  // "." and "(" open the list by itself only in code; the tokenizer decides what is code.
  void EnterAfterAutoOpeningCharacter_data() {
    QTest::addColumn<QStringList>("Before");
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<bool>("Opens");
    QTest::newRow("Enter after . in a // comment") << QStringList() << "// Checks the player." << false;
    QTest::newRow("Enter after ( in a // comment") << QStringList() << "// see SendSysMessage(" << false;
    QTest::newRow("in a /* */ comment") << QStringList() << "x := 1; /* Checks the player." << false;
    QTest::newRow("in a /* */ comment begun lines above") << QStringList{"/* Checks"} << "the player." << false;
    QTest::newRow("in a string") << QStringList() << "x := \"Checks the player." << false;
    QTest::newRow("in code") << QStringList() << "who." << true;
    QTest::newRow("in code after a string") << QStringList() << "x := \"a.\" + who." << true;
    QTest::newRow("in code after a /* */ comment") << QStringList{"/* a", "b */"} << "who." << true;
    QTest::newRow("in code, (") << QStringList() << "Foo(" << true;
  }
  // An auto-opened list has no selected row, so it does not take Enter. In every row, open or not,
  // Enter breaks the line and the caret moves to the new empty line. In the rows that stay closed
  // the hint must not show either, for example for "SendSysMessage(" inside a comment.
  void EnterAfterAutoOpeningCharacter() {
    QFETCH(QStringList, Before);
    QFETCH(QString, Typed);
    QFETCH(bool, Opens);
    // Adds an empty line after Before and puts the caret at its start, where typing begins.
    Memo->LoadLines(Before + QStringList(QString()));
    Memo->SetCursor(0, Before.size());
    Type(Typed);
    QCOMPARE(Completion->ListVisible(), Opens);
    if (Opens) QVERIFY(!EntrySelected());
    else QVERIFY(!Completion->HintVisible());
    Key(Qt::Key_Return);
    QCOMPARE(Memo->Lines(), Before + QStringList({Typed, QString()}));
    QCOMPARE(Memo->CurY(), Before.size() + 1);
    QVERIFY(!Completion->ListVisible());
  }

  // A list that opened by itself takes Enter only once the user has typed into it or moved in it.
  void AutoOpenedListKeys_data() {
    QTest::addColumn<QTestEventList>("Events");
    QTest::addColumn<QStringList>("Expected");
    QTest::addColumn<QPoint>("Caret");
    // Builds an event list from key and modifier pairs; the test replays it on the memo with
    // simulate.
    const auto Keys = [](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> AKeys) {
      QTestEventList Events;
      for (const auto &[Key, Modifiers] : AKeys) Events.addKeyClick(Key, Modifiers);
      return Events;
    };
    const QString Call = QStringLiteral("x := who.SendSysMessage()");
    QTest::newRow("enter breaks the line") << Keys({{Qt::Key_Return, {}}}) << QStringList{"x := who.", ""}
                                           << QPoint(0, 2);
    // The line above sets the smart tab's stop.
    QTest::newRow("tab moves on") << Keys({{Qt::Key_Tab, {}}}) << QStringList{"x := who.  "} << QPoint(11, 1);
    // Typing letters into an auto-opened list highlights the first match, here Halt for "ha", so
    // the Enter after them accepts it.
    QTestEventList Letters;
    Letters.addKeyClicks(QStringLiteral("ha"));
    Letters.addKeyClick(Qt::Key_Return);
    QTest::newRow("a letter selects the first match") << Letters << QStringList{"x := who.Halt()"} << QPoint(15, 1);
    QTest::newRow("down then enter accepts") << Keys({{Qt::Key_Down, {}}, {Qt::Key_Return, {}}}) << QStringList{Call}
                                             << QPoint(24, 1);
    QTest::newRow("up then enter accepts") << Keys({{Qt::Key_Up, {}}, {Qt::Key_Return, {}}}) << QStringList{Call}
                                           << QPoint(24, 1);
    QTest::newRow("page down then tab accepts") << Keys({{Qt::Key_PageDown, {}}, {Qt::Key_Tab, {}}})
                                                << QStringList{"x := who.Halt()"} << QPoint(15, 1);
    QTest::newRow("escape, then enter breaks the line") << Keys({{Qt::Key_Escape, {}}, {Qt::Key_Return, {}}})
                                                        << QStringList{"x := who.", ""} << QPoint(0, 2);
    QTest::newRow("ctrl+space then enter accepts")
        << Keys({{Qt::Key_Space, Qt::ControlModifier}, {Qt::Key_Return, {}}}) << QStringList{Call} << QPoint(24, 1);
  }
  void AutoOpenedListKeys() {
    QFETCH(QTestEventList, Events);
    QFETCH(QStringList, Expected);
    QFETCH(QPoint, Caret);
    const QString Above = QStringLiteral("var who := Who(1);");
    // Above gives the smart tab a line to take its stops from; the caret starts on the empty
    // second line.
    Memo->LoadLines({Above, QString()});
    Memo->SetCursor(0, 1);
    Type(QStringLiteral("x := who."));
    QVERIFY(Completion->ListVisible());
    // Every row starts from this state: the list is open and nothing is selected.
    QVERIFY(!EntrySelected());
    Events.simulate(Memo.get());
    QCOMPARE(Memo->Lines(), QStringList{Above} + Expected);
    QCOMPARE(QPoint(Memo->CurX(), Memo->CurY()), Caret);
    QVERIFY(!Completion->ListVisible());
  }

  void HintFollowsTheParameters() {
    // Completion is off, so "(" opens no list and only the hint is checked. In "f(a, \"x,(\"), "
    // the commas inside the inner call and inside the string do not count; only the comma after
    // "f(...)" moves the bold to text. "CStr(" shows the inner call's hint, "1)" closes it and the
    // outer hint returns, and the final ")" closes the outer call and the hint.
    Completion->SetCompletionActive(false);
    Type(QStringLiteral("sendsysmessage("));
    QVERIFY(Completion->HintVisible());
    QCOMPARE(HintText(), QStringLiteral("SendSysMessage(<b>who</b>, text)"));
    Type(QStringLiteral("f(a, \"x,(\"), "));
    QCOMPARE(HintText(), QStringLiteral("SendSysMessage(who, <b>text</b>)"));
    Type(QStringLiteral("CStr("));
    QCOMPARE(HintText(), QStringLiteral("CStr(<b>value</b>)"));
    Type(QStringLiteral("1)"));
    QCOMPARE(HintText(), QStringLiteral("SendSysMessage(who, <b>text</b>)"));
    Type(QStringLiteral(")"));
    QVERIFY(!Completion->HintVisible());
  }

  // With completion on, "(" opens both the list and the hint, placed so that their geometries do
  // not overlap. The first Escape closes only the list, the second closes the hint.
  void HintAndListTogether() {
    Type(QStringLiteral("SendSysMessage("));
    QVERIFY(Completion->HintVisible());
    QVERIFY(Completion->ListVisible());
    QVERIFY(!Completion->HintWidget()->geometry().intersects(Completion->ListWidget()->geometry()));
    Key(Qt::Key_Escape);
    QVERIFY(!Completion->ListVisible());
    QVERIFY(Completion->HintVisible());
    Key(Qt::Key_Escape);
    QVERIFY(!Completion->HintVisible());
  }

  void CtrlShiftSpaceReopensTheHint_data() {
    QTest::addColumn<QString>("Line");
    QTest::addColumn<int>("Column");
    QTest::addColumn<QString>("Expected");
    // In the first line "(" is at 14 and the string "hi" spans 20 to 23, so column 22 is in the
    // second parameter. In the second line "CStr(" starts at 20 and its ")" is at 26, so 26 is
    // still inside CStr. In the third line, 23 is past the closing ")" at 22. Foo has no
    // signature.
    QTest::newRow("second parameter") << "SendSysMessage(who, \"hi\");" << 22 << "SendSysMessage(who, <b>text</b>)";
    QTest::newRow("nested") << "SendSysMessage(who, CStr(n));" << 26 << "CStr(<b>value</b>)";
    QTest::newRow("outside") << "SendSysMessage(who, 1);" << 23 << "";
    QTest::newRow("unknown call") << "Foo(1, 2)" << 5 << "";
  }
  void CtrlShiftSpaceReopensTheHint() {
    QFETCH(QString, Line);
    QFETCH(int, Column);
    QFETCH(QString, Expected);
    Memo->LoadLines({Line});
    Memo->SetCursor(Column, 0);
    Key(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Completion->HintVisible(), !Expected.isEmpty());
    if (!Expected.isEmpty()) QCOMPARE(HintText(), Expected);
    // Turning hints off hides an open hint at once and makes Ctrl+Shift+Space do nothing.
    Completion->SetHintsActive(false);
    QVERIFY(!Completion->HintVisible());
    Key(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!Completion->HintVisible());
  }

  void CaretLeavingTheCallClosesTheHint() {
    Type(QStringLiteral("x := SendSysMessage("));
    QVERIFY(Completion->HintVisible());
    // Column 2 is before the call begins, so moving the caret there closes the hint and leaves no
    // list open.
    Memo->SetCursor(2, 0);
    QVERIFY(!Completion->HintVisible());
    QVERIFY(!Completion->ListVisible());
  }

  void NothingOpensWhenInactive() {
    Completion->SetCompletionActive(false);
    Completion->SetHintsActive(false);
    // With both off, "(" and "." open nothing and are typed as usual.
    Type(QStringLiteral("SendSysMessage(who."));
    QVERIFY(!Completion->ListVisible());
    QVERIFY(!Completion->HintVisible());
    QCOMPARE(Memo->Line(0), QStringLiteral("SendSysMessage(who."));
  }

  void NarrowsManyEntries() {
    QList<TCompletionEntry> Entries;
    const QStringList Syllables = {QStringLiteral("Ka"), QStringLiteral("lo"), QStringLiteral("Mi"),
                                   QStringLiteral("ne"), QStringLiteral("Ro")};
    // Each generated name is built from syllables. N starts at I, each step appends Syllables[N %
    // 5], then N becomes N / 5 + 7, until the name has 12 letters. For I = 0 the steps give 0, 7,
    // 8, 8, 8, 8, so the name is "KaMinenenene", and the "_0" suffix keeps names distinct. The
    // typed "kAmi" matches that name without regard to case.
    for (int I = 0; I < 25000; ++I) {
      QString Name;
      for (int N = I; Name.size() < 12; N = N / Syllables.size() + 7) Name += Syllables[N % Syllables.size()];
      Entries.append({QStringLiteral("function %1_%2(a)").arg(Name).arg(I), 1 + I % 5});
    }
    Completion->SetEntries(Entries);
    Key(Qt::Key_Space, Qt::ControlModifier);
    // Ctrl+Space with no word shows all 25000.
    QCOMPARE(Completion->VisibleNames().size(), Entries.size());
    QString Typed;
    for (const QString &Step : {QStringLiteral("k"), QStringLiteral("A"), QStringLiteral("m"), QStringLiteral("i")}) {
      Type(Step);
      Typed += Step;
      QStringList Expected;
      // Expected is rebuilt after each letter with CompletionName and a case-insensitive prefix
      // test, in entry order. The non-empty check keeps the comparison from passing on two empty
      // lists.
      for (const TCompletionEntry &Entry : std::as_const(Entries))
        if (CompletionName(Entry.Text).startsWith(Typed, Qt::CaseInsensitive)) Expected.append(Entry.Text);
      QVERIFY(!Expected.isEmpty());
      QCOMPARE(Completion->VisibleNames(), Expected);
    }
  }

  // The document's words are asked for once as the list opens, not again while it narrows; they
  // come first, and a name the shared words have, or an earlier one of them, is shown once.
  void SourceAskedOncePerOpening() {
    int Asked = 0;
    // Counts how often the source is asked. "variable sentinel" and "variable Sentinel" differ
    // only in case, and the source's SENDSYSMESSAGE is also a name in CEntries.
    Completion->SetSource([&Asked] {
      ++Asked;
      return TCompletionWords({{QStringLiteral("variable sentinel"), 2},
                               {QStringLiteral("function SENDSYSMESSAGE(x)"), 3},
                               {QStringLiteral("variable Sentinel"), 2}},
                              {QStringLiteral("SENDSYSMESSAGE(x)")});
    });
    Key(Qt::Key_Space, Qt::ControlModifier);
    Type(QStringLiteral("sent"));
    // Four letters typed into one opening still leave a single call, and "sent" shows sentinel
    // once.
    QCOMPARE(Asked, 1);
    QCOMPARE(Completion->VisibleNames(), QStringList{QStringLiteral("variable sentinel")});
    Key(Qt::Key_Escape);
    // Escape and a space end the word, so the next Ctrl+Space is a fresh opening that asks the
    // source again. "s" then lists sentinel ahead of CEntries' four s-names; Halt is filtered out
    // and the source's SENDSYSMESSAGE does not appear.
    Type(QStringLiteral(" "));
    Key(Qt::Key_Space, Qt::ControlModifier);
    Type(QStringLiteral("s"));
    QCOMPARE(Asked, 2);
    QCOMPARE(Completion->VisibleNames(),
             QStringList({QStringLiteral("variable sentinel"), CEntries[0].Text, CEntries[1].Text, CEntries[2].Text,
                          CEntries[3].Text}));
  }

  // Through a whole editor: the names the script and its includes declare, beside the word
  // lists' entries; nothing from comments or strings; nothing for a configuration file.
  void ScriptNames_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");
    const QString Print = QStringLiteral("function Print(text, color)");
    const QString MaxHits = QStringLiteral("constant MAX_HITS");
    // The expected lists run functions, then constants, then variables, across the document and
    // util.inc, whatever order the text declares them in, followed by the word lists' Print and
    // MAX_HITS. In the duplicates row, PRINT and max_hits give way to the word lists, the
    // include's Heal to the document's heal, and count to the earlier Count.
    QTest::newRow("own function, constant and variable")
        << "a.src" << QByteArray("const MAX_LEN := 5;\r\nvar total;\r\nfunction Twice(x, y := 2)\r\nendfunction\r\n")
        << QStringList{"function Twice(x, y := 2)", "constant MAX_LEN", "variable total", Print, MaxHits};
    QTest::newRow("an include's declarations")
        << "a.src" << QByteArray("include \"util\";\r\n")
        << QStringList{"function Heal(who, amount)", "constant LIMIT", Print, MaxHits};
    QTest::newRow("duplicates once: word lists first, then the document, then its includes")
        << "a.src"
        << QByteArray("include \"util\";\r\nfunction PRINT(a)\r\nendfunction\r\nfunction heal(x)\r\nendfunction\r\n"
                      "const max_hits := 1;\r\nvar Count;\r\nvar count;\r\n")
        << QStringList{"function heal(x)", "constant LIMIT", "variable Count", Print, MaxHits};
    QTest::newRow("comments and strings declare nothing")
        << "a.src" << QByteArray("// function Ghost(a)\r\nvar s := \"const FAKE := 1;\";\r\n/* var hidden; */\r\n")
        << QStringList{"variable s", Print, MaxHits};
    QTest::newRow("a configuration file offers the word lists only")
        << "a.cfg" << QByteArray("include \"util\";\r\nfunction Twice(x)\r\nendfunction\r\nvar total;\r\n")
        << QStringList{Print, MaxHits};
  }
  void ScriptNames() {
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    TWindowFixture Fixture;
    QVERIFY(Fixture.Start());
    QVERIFY(WriteWordLists(Fixture));
    QVERIFY(WriteBytes(Fixture.Path("util.inc"), "function Heal(who, amount)\r\nendfunction\r\nconst LIMIT := 3;\r\n"));
    QVERIFY(WriteBytes(Fixture.Path(file), text));
    Fixture.Window()->EditorOpen(Fixture.Path(file));
    TFrmEditor *Editor = Fixture.Window()->CurrentEditor();
    // ScanNow makes the script watch read the declarations before Ctrl+Space is pressed.
    Editor->ScriptWatch()->ScanNow();
    Editor->Memo->setFocus();
    // Every text ends with a line break, so the last line is empty and no word filters the list.
    Editor->Memo->SetCursor(0, Editor->Memo->lines() - 1);
    QTest::keyClick(Editor->Memo, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(Editor->Completion()->VisibleNames(), expected);
    Fixture.Stop();
  }

  // A call of a function the script declares shows its parameters, as one of the functions
  // list does; the name chosen from the list leaves the caret between its brackets.
  void ScriptFunctionHints() {
    TWindowFixture Fixture;
    QVERIFY(Fixture.Start());
    QVERIFY(WriteWordLists(Fixture));
    QVERIFY(WriteBytes(Fixture.Path("a.src"), "function Twice(x, y := 2)\r\nendfunction"));
    Fixture.Window()->EditorOpen(Fixture.Path("a.src"));
    TFrmEditor *Editor = Fixture.Window()->CurrentEditor();
    Editor->ScriptWatch()->ScanNow();
    Editor->Memo->setFocus();
    QTest::keyClick(Editor->Memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(Editor->Memo, Qt::Key_Return);
    const int Line = Editor->Memo->CurY();
    QCOMPARE(Line, 2);
    QTest::keyClicks(Editor->Memo, QStringLiteral("Twice(1, "));
    QVERIFY(Editor->Completion()->HintVisible());
    QCOMPARE(static_cast<QLabel *>(Editor->Completion()->HintWidget())->text(),
             QStringLiteral("Twice(x, <b>y := 2</b>)"));
    QTest::keyClick(Editor->Memo, Qt::Key_Escape);
    QTest::keyClick(Editor->Memo, Qt::Key_Return);
    // "tw", Ctrl+Space and Enter insert Twice(); the caret ends at 6, just after "(", with the
    // hint on x.
    QTest::keyClicks(Editor->Memo, QStringLiteral("tw"));
    QTest::keyClick(Editor->Memo, Qt::Key_Space, Qt::ControlModifier);
    QTest::keyClick(Editor->Memo, Qt::Key_Return);
    QCOMPARE(Editor->Memo->Line(Line + 1), QStringLiteral("Twice()"));
    QCOMPARE(Editor->Memo->CurX(), 6);
    QCOMPARE(static_cast<QLabel *>(Editor->Completion()->HintWidget())->text(),
             QStringLiteral("Twice(<b>x</b>, y := 2)"));
    Fixture.Stop();
  }

private:
  // The word lists every editor of the fixture offers: one function and one constant.
  static bool WriteWordLists(const TWindowFixture &AFixture) {
    // The other four lists are written empty, so Print and MAX_HITS are the only word-list names.
    // The first failed write returns false.
    for (const char *Name : {"identifiers.txt", "keywords.txt", "modules.txt", "members.txt"})
      if (!WriteBytes(AFixture.Path(QStringLiteral("Config/") + QLatin1String(Name)), QByteArray())) return false;
    return WriteBytes(AFixture.Path("Config/functions.txt"), "Print(text, color)\r\n") &&
           WriteBytes(AFixture.Path("Config/constants.txt"), "MAX_HITS\r\n");
  }
};

// QTEST_MAIN creates the application and runs every private slot as a test, with init before and
// cleanup after each one.
QTEST_MAIN(TTestCompletion)
#include "test_completion.moc"
