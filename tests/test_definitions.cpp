// Where names are declared: in the document, in its includes, and what the mouse is told; F12
// and Alt+Left in the window.
#include "controls/uCodeMemo.h"
#include "controls/uStatusBar.h"
#include "controls/uShellTree.h"
#include "editor/uDefinitions.h"
#include "editor/uScriptIndex.h"
#include "tests/uTestHelpers.h"
#include "tests/uWindowFixture.h"

#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Includes in these tests resolve from this folder, and Describe prints file names relative to it.
const QString CFixture = QStringLiteral(VEK_FIXTURES "/learn");

QList<TDeclaration> Scan(const QByteArray &AText) { return ScanDeclarations(AText.toStdString()); }

// Prints one line per place as "file:line text", with "-" for a place without a file name, which
// is a declaration of the scanned document itself. Lines count from zero, so "var total" on the
// first line prints as "-:0 var total". An empty list gives an empty string, which the rows that
// find nothing expect.
QString Describe(const QList<TDefinitionPlace> &APlaces) {
  QStringList Lines;
  for (const TDefinitionPlace &Place : APlaces)
    Lines << QStringLiteral("%1:%2 %3")
                 .arg(Place.FileName.isEmpty() ? QStringLiteral("-") : QDir(CFixture).relativeFilePath(Place.FileName))
                 .arg(Place.Declaration.Line)
                 .arg(DeclarationText(Place.Declaration));
  return Lines.join(QLatin1Char('\n'));
}

}  // namespace

class TTestDefinitions : public QObject {
  Q_OBJECT

private slots:
  void Find_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");
    QTest::newRow("in the document, any letter case")
        << QByteArray("include \"util\";\nvar hits;\nfunction HIT()\nendfunction") << "hit" << "-:2 function HIT()";
    // util.inc is included directly and sub/Other.INC only through it, so util.inc's Hit comes
    // first.
    QTest::newRow("in includes, nearest first") << QByteArray("include \"util\";\nHit(me);") << "Hit"
                                                 << "util.inc:5 function Hit(who, amount := 1)\n"
                                                    "sub/Other.INC:3 function hit(other)";
    // The include is written "Util" for util.inc, and "heal" still finds Heal in sub/Other.INC,
    // reached through util.inc.
    QTest::newRow("in an include of an include, name in other letter case")
        << QByteArray("include \"Util\";") << "heal" << "sub/Other.INC:6 function Heal(who, amount)";
    QTest::newRow("every declaration of the nearest files")
        << QByteArray("include \"util\";") << "MAX_HITS" << "util.inc:9 const max_hits := 11";
    QTest::newRow("variables of the document") << QByteArray("var total;\ntotal := 1;") << "total" << "-:0 var total";
    QTest::newRow("not found") << QByteArray("include \"util\";") << "Nowhere" << "";
    QTest::newRow("an include that does not exist") << QByteArray("include \"gone\";") << "Hit" << "";
    QTest::newRow("a module is no declaration") << QByteArray("use uo;") << "uo" << "";
  }
  void Find() {
    QFETCH(QByteArray, document);
    QFETCH(QString, name);
    QFETCH(QString, found);
    QCOMPARE(Describe(FindDefinitions(name, Scan(document), CFixture, QString())), found);
  }

  void IncludesFromTheRoot() {
    // The document lies elsewhere: its include is found under the scripts' root.
    QTemporaryDir Elsewhere;
    // "util" gets the .inc extension and, since it is not in the document's folder, is found under
    // the root. With no root it resolves to an empty string, and a name that already has its
    // extension is used as it is.
    QCOMPARE(ResolveInclude("util", Elsewhere.path(), CFixture), CFixture + "/util.inc");
    QCOMPARE(ResolveInclude("util", Elsewhere.path(), QString()), QString());
    QCOMPARE(ResolveInclude("util.inc", CFixture, QString()), CFixture + "/util.inc");
  }

  void IncludeCycleEnds() {
    // util includes sub/Other, which includes util again.
    const QList<TDefinitionPlace> All = IncludedDeclarations(Scan("include \"util\";"), CFixture, QString());
    // Files keeps each file name once, in first-seen order. Two entries show that the way back
    // from sub/Other.INC to util.inc is not followed again.
    QStringList Files;
    for (const TDefinitionPlace &Place : All)
      if (!Files.contains(Place.FileName)) Files << Place.FileName;
    QCOMPARE(Files, QStringList({CFixture + "/util.inc", CFixture + "/sub/Other.INC"}));
  }

  void Tips() {
    const QList<TDefinitionPlace> Hit = FindDefinitions("Hit", Scan("include \"util\";"), CFixture, QString());
    // A tip is the declaration text, an empty line, then the comment written above the
    // declaration.
    QCOMPARE(DefinitionTip(Hit.first().Declaration), QStringLiteral("function Hit(who, amount := 1)\n\nDeals damage."));
    const QList<TDeclaration> Constant = Scan("const MAX := 3;");
    // Without a comment the tip is just the text, with no semicolon and no trailing empty line.
    QCOMPARE(DefinitionTip(Constant.first()), QStringLiteral("const MAX := 3"));
  }

  // The document tells what the mouse rests on: a declaration, a function of the functions list,
  // and the faults of the line.
  void EditorTip() {
    TWindowFixture Fixture;
    QVERIFY(Fixture.Start());
    QVERIFY(WriteBytes(Fixture.Path("Config/functions.txt"), "Print(text, color)\r\n"));
    Fixture.Window()->EditorNew(pftScript);
    TFrmEditor *Editor = Fixture.Window()->CurrentEditor();
    Editor->Memo->LoadLines({"// Doubles it.", "function Twice(x)", "  Print(Twice(x));", "  if (x)", "endfunction"});
    // Line and column count from zero: At(2, 9) lands on "Twice" inside "Print(Twice(x))", At(2,
    // 3) on "Print", and At(3, 3) on "if".
    const auto At = [Editor](int ALine, int AColumn) {
      return Editor->TipAt(int(Editor->Memo->positionFromLineIndex(ALine, AColumn)));
    };
    QCOMPARE(At(2, 9), QStringLiteral("function Twice(x)\n\nDoubles it."));
    QCOMPARE(At(2, 3), QStringLiteral("Print(text, color)"));
    // "if" declares nothing, so the tip shows the line's fault instead.
    QCOMPARE(At(3, 3), QStringLiteral("\"if\" without \"endif\""));
    QCOMPARE(At(4, 0), QString());
    Fixture.Stop();
  }

  // The index of the root finds what no include declares, and follows changes on disk.
  void RootIndex() {
    QTemporaryDir Root;
    QVERIFY(QDir(Root.path()).mkpath("deep/er"));
    QVERIFY(WriteBytes(Root.filePath("deep/er/far.inc"), "// Far away.\r\nfunction FarAway(x)\r\nendfunction\r\n"));
    QVERIFY(WriteBytes(Root.filePath("notes.txt"), "function NotAScript()\r\n"));
    TScriptIndex Index(nullptr);
    // Finished comes once per completed reading, so each wait below is for exactly one more
    // reading.
    QSignalSpy Finished(&Index, &TScriptIndex::Finished);
    Index.SetRoot(Root.path());
    QTRY_COMPARE(Finished.count(), 1);
    const QList<TDefinitionPlace> Far = Index.Find("faraway");
    QCOMPARE(Far.size(), 1);
    QCOMPARE(Far.first().FileName, Root.filePath("deep/er/far.inc"));
    QCOMPARE(DefinitionTip(Far.first().Declaration), QStringLiteral("function FarAway(x)\n\nFar away."));
    QVERIFY(Index.Find("NotAScript").isEmpty());

    QVERIFY(WriteBytes(Root.filePath("deep/er/new.src"), "const ADDED := 1;\r\n"));
    // Adding a file under the root brings a second reading without another SetRoot call; the wait
    // allows 10000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(Finished.count(), 2, 10000);
    QCOMPARE(Index.Find("ADDED").size(), 1);

    // The whole file system is never read.
    Index.SetRoot(QString());
    // An empty root drops what was indexed and starts no reading.
    QVERIFY(Index.Find("faraway").isEmpty());
    QVERIFY(!Index.Reading());
  }

  // F12 jumps into an include, opening it once; Alt+Left comes back; with several declarations
  // the user picks one; a name declared nowhere is said so in the status bar; a name no include
  // declares is found under the explorer's root.
  void JumpAndBack() {
    TWindowFixture Fixture;
    QVERIFY(Fixture.Start());
    TFrmPrincipal *Window = Fixture.Window();
    QVERIFY(QDir(Fixture.Path(QString())).mkpath("lib"));
    QVERIFY(WriteBytes(Fixture.Path("lib/far.inc"), "function Elsewhere()\r\nendfunction\r\n"));
    QSignalSpy Indexed(Window->ScriptIndex, &TScriptIndex::Finished);
    Window->TreeFileExplorer->SetRootPath(Fixture.Path("lib"));
    QTRY_COMPARE(Indexed.count(), 1);
    QVERIFY(WriteBytes(Fixture.Path("a.src"), "include \"b\";\r\nProbe(1);\r\nTwin(2);\r\nElsewhere();\r\n"));
    QVERIFY(WriteBytes(Fixture.Path("b.inc"),
                       "include \"c\";\r\n\r\nfunction Probe(x)\r\nendfunction\r\nfunction Twin(a)\r\nendfunction\r\n"));
    QVERIFY(WriteBytes(Fixture.Path("c.inc"), "function TWIN(b)\r\nendfunction\r\n"));
    Window->EditorOpen(Fixture.Path("a.src"));
    TFrmEditor *Main = Window->CurrentEditor();
    Main->Memo->SetCursor(2, 1);
    QCOMPARE(Main->WordAtCaret(), QStringLiteral("Probe"));
    Window->BtnSearchGoToDefinition->trigger();
    QCOMPARE(QFileInfo(Window->CurrentEditor()->EditorFileName()).fileName(), QStringLiteral("b.inc"));
    QCOMPARE(Window->CurrentEditor()->Memo->CurY(), 2);
    QCOMPARE(Window->MainPages->count(), 2);

    Window->BtnSearchGoBack->trigger();
    QCOMPARE(Window->CurrentEditor(), Main);
    QCOMPARE(Main->Memo->CurY(), 1);
    Window->BtnSearchGoToDefinition->trigger();
    // The second jump reuses the open b.inc page.
    QCOMPARE(Window->MainPages->count(), 2);
    Window->BtnSearchGoBack->trigger();

    // Two declarations: the list offers both, nearest first; the second is picked.
    Main->Memo->SetCursor(1, 2);
    // The choice menu blocks the trigger call, so this timer, queued before it, records the
    // entries, activates the last one and presses Return. If no menu is up, Offered stays empty
    // and the check fails.
    QStringList Offered;
    QTimer::singleShot(50, [&Offered] {
      auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
      if (!Menu) return;
      for (QAction *Action : Menu->actions()) Offered << Action->text();
      Menu->setActiveAction(Menu->actions().last());
      QTest::keyClick(Menu, Qt::Key_Return);
    });
    Window->BtnSearchGoToDefinition->trigger();
    QCOMPARE(Offered, QStringList({"function Twin(a)    (b.inc, line 5)", "function TWIN(b)    (c.inc, line 1)"}));
    QCOMPARE(QFileInfo(Window->CurrentEditor()->EditorFileName()).fileName(), QStringLiteral("c.inc"));
    Window->BtnSearchGoBack->trigger();
    QCOMPARE(Window->CurrentEditor(), Main);

    Main->Memo->SetCursor(2, 3);
    Window->BtnSearchGoToDefinition->trigger();
    // No include declares Elsewhere; the index of the explorer root finds it in lib/far.inc.
    QCOMPARE(QFileInfo(Window->CurrentEditor()->EditorFileName()).fileName(), QStringLiteral("far.inc"));
    Window->BtnSearchGoBack->trigger();

    Main->Memo->SetCursor(0, 0);  // on "include"
    Window->BtnSearchGoToDefinition->trigger();
    QCOMPARE(Window->CurrentEditor(), Main);
    QCOMPARE(Window->MainStatusBar->currentMessage(), QStringLiteral("No declaration of include found."));
    Fixture.Stop();
  }
};

QTEST_MAIN(TTestDefinitions)
#include "test_definitions.moc"
