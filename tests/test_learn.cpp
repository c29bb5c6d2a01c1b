// Learning word lists from a folder of scripts: what is learned, what counts as new, and the Tools
// command that merges it into the lists.
#include "controls/uCompletion.h"
#include "controls/uLearnedWords.h"
#include "editor/uVocabulary.h"
#include "settings/uConfig.h"
#include "settings/uLearn.h"
#include "tests/uTestHelpers.h"
#include "tests/uWindowFixture.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString CFixture = QStringLiteral(VEK_FIXTURES "/learn");

// Runs a scan to its end.
std::unique_ptr<TLearnJob> Scan(const QString &AFolder) {
  auto Job = std::make_unique<TLearnJob>(AFolder, nullptr);
  QSignalSpy Finished(Job.get(), &TLearnJob::Finished);
  Job->Start();
  // The worker may finish before a wait could start, so the spy is polled.
  const QDeadlineTimer Deadline(10000);
  while (Finished.isEmpty() && !Deadline.hasExpired()) QTest::qWait(5);
  return Finished.isEmpty() ? nullptr : std::move(Job);
}

}  // namespace

class TTestLearn : public QObject {
  Q_OBJECT

private slots:
  void LearnsFromScriptsAndIncludesOnly() {
    const auto Job = Scan(CFixture);
    QVERIFY(Job);
    QCOMPARE(Job->FilesRead(), 3);
    QCOMPARE(Job->Skipped(), 0);
    // Letter case ignored for duplicates; comments, strings and other kinds of file teach nothing.
    QCOMPARE(Job->Words().Entries(llFunctions), QStringList({"Hit(who, amount := 1)", "Heal(who, amount)"}));
    QCOMPARE(Job->Words().Entries(llConstants), QStringList({"MAX_HITS", "MIN_HITS"}));
    QCOMPARE(Job->Words().Entries(llModules), QStringList({"uo", "os", "cfgfile"}));
  }

  void FollowsNoLinkLoop() {
    QTemporaryDir Dir;
    QVERIFY(QDir(Dir.path()).mkpath("a"));
    QVERIFY(WriteBytes(Dir.filePath("a/x.src"), "use looped;\n"));
    QVERIFY(QFile::link(Dir.path(), Dir.filePath("a/back")));
    const auto Job = Scan(Dir.path());
    QVERIFY(Job);
    QCOMPARE(Job->FilesRead(), 1);
    QCOMPARE(Job->Words().Entries(llModules), QStringList({"looped"}));
  }

  void NewEntries_data() {
    QTest::addColumn<int>("list");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QStringList>("added");
    QTest::newRow("function known by name, other parameters")
        << int(llFunctions) << QStringList({"HIT(a)", " Print(text) "}) << QStringList({"Hit(who)", "Heal(who)", "print()"})
        << QStringList({"Heal(who)"});
    QTest::newRow("constants, any case") << int(llConstants) << QStringList({"max_hits"})
                                         << QStringList({"MAX_HITS", "MIN_HITS"}) << QStringList({"MIN_HITS"});
    QTest::newRow("nothing new") << int(llModules) << QStringList({"uo"}) << QStringList({"UO"}) << QStringList();
    QTest::newRow("empty list") << int(llModules) << QStringList() << QStringList({"uo", "os"})
                                << QStringList({"uo", "os"});
  }
  void NewEntries() {
    QFETCH(int, list);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, found);
    QFETCH(QStringList, added);
    QCOMPARE(NewLearnedEntries(TLearnedList(list), existing, found), added);
  }

  // Through the Tools command: the chosen folder is read, the constants are left out by the user,
  // the other lists keep their entries and order with the new ones after them, and an open
  // document learns the new names at once.
  void ToolsCommandMergesTickedLists() {
    TWindowFixture Fixture;
    QVERIFY(Fixture.Start());
    TFrmPrincipal *Window = Fixture.Window();
    QVERIFY(WriteBytes(Fixture.Path("Config/functions.txt"), "Zap(target)\r\nheal(x)\r\n"));
    QVERIFY(WriteBytes(Fixture.Path("Config/modules.txt"), "basic\r\n"));
    const QByteArray Constants = ReadBytes(Fixture.Path("Config/constants.txt"));
    Window->EditorNew(pftScript);
    TFrmEditor *Editor = Window->CurrentEditor();

    TModalScript Script;
    QStringList Shown;
    Script.Then(Script.Choose(CFixture)).Then([&Shown](QWidget *AWindow) {
      auto *Preview = qobject_cast<TFrmLearn *>(AWindow);
      if (!Preview) return;
      for (QCheckBox *Box : Preview->EdtMerge) Shown << Box->text();
      Preview->EdtMerge[llConstants]->setChecked(false);
      Preview->BtnOk->click();
    });
    Window->BtnToolsLearn->trigger();
    QTRY_VERIFY(Script.Done());
    QVERIFY2(Script.Unexpected.isEmpty(), qPrintable(Script.Unexpected.join('\n')));
    QCOMPARE(Shown, QStringList({"Merge into functions.txt: 1 new", "Merge into constants.txt: 2 new",
                                 "Merge into modules.txt: 3 new"}));
    QCOMPARE(ReadBytes(Fixture.Path("Config/functions.txt")), QByteArray("Zap(target)\r\nheal(x)\r\nHit(who, amount := 1)\r\n"));
    QCOMPARE(ReadBytes(Fixture.Path("Config/modules.txt")), QByteArray("basic\r\nuo\r\nos\r\ncfgfile\r\n"));
    QCOMPARE(ReadBytes(Fixture.Path("Config/constants.txt")), Constants);
    QVERIFY(TVocabulary::Shared()->HasFunction(QStringLiteral("Hit")));
    const QList<TCompletionEntry> &Entries = Editor->Completion()->Entries();
    QVERIFY(std::any_of(Entries.begin(), Entries.end(),
                        [](const TCompletionEntry &AEntry) { return AEntry.Text.contains(QLatin1String(" Hit(")); }));
    Fixture.Stop();
  }

  // The settings dialog's button fills its pages, not the files: Ok writes them, as it writes
  // everything typed into the pages.
  void SettingsDialogFillsItsPages() {
    QTemporaryDir Dir;
    SetAppDir(Dir.path());
    QVERIFY(CreateEmptyWordLists(Dir.path()));
    QVERIFY(WriteBytes(Dir.filePath("Config/modules.txt"), "basic\r\n"));
    TFrmConfig Dialog(nullptr);
    Dialog.show();
    auto *Learn = Dialog.findChild<QPushButton *>("BtnLearnModules");
    QVERIFY(Learn);
    TModalScript Script;
    Script.Then(Script.Choose(CFixture)).Then([](QWidget *AWindow) {
      if (auto *Preview = qobject_cast<TFrmLearn *>(AWindow)) Preview->BtnOk->click();
    });
    Learn->click();
    QTRY_VERIFY(Script.Done());
    QCOMPARE(Dialog.EdtMemoModules->toPlainText(), QStringLiteral("basic\nuo\nos\ncfgfile"));
    QCOMPARE(Dialog.EdtMemoConstants->toPlainText(), QStringLiteral("MAX_HITS\nMIN_HITS"));
    QCOMPARE(Dialog.EdtMemoFunctions->toPlainText(), QStringLiteral("Hit(who, amount := 1)\nHeal(who, amount)"));
    QCOMPARE(ReadBytes(Dir.filePath("Config/modules.txt")), QByteArray("basic\r\n"));
    Dialog.close();
    SetAppDir(QString());
  }

  // Cancelling the folder question changes nothing.
  void CancelWritesNothing() {
    TWindowFixture Fixture;
    QVERIFY(Fixture.Start());
    const QByteArray Before = ReadBytes(Fixture.Path("Config/functions.txt"));
    TModalScript Script;
    Script.Then(Script.Cancel());
    Fixture.Window()->BtnToolsLearn->trigger();
    QTRY_VERIFY(Script.Done());
    QCOMPARE(ReadBytes(Fixture.Path("Config/functions.txt")), Before);
    Fixture.Stop();
  }
};

QTEST_MAIN(TTestLearn)
#include "test_learn.moc"
