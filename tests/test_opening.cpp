// Opening big files: read on a worker thread while the window goes on, with progress and Cancel
// in the status bar; refused before reading when it would not fit; no crash and no tab when memory
// runs out; typing in a very long line.

#include "common/uCommon.h"
#include "controls/uCodeMemo.h"
#include "controls/uStatusBar.h"
#include "editor/uDocumentLoader.h"
#include "editor/uEditor.h"
#include "shell/uPageOpening.h"
#include "shell/uPrincipal.h"
#include "tests/uTestHelpers.h"
#include "tests/uWindowFixture.h"

#include <QProgressBar>
#include <QSemaphore>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <sys/resource.h>

namespace {

// A script bigger than what is read at once: every line numbered, with a tab, CR LF line ends and
// a letter outside ASCII, so that a page holding the exact text shows the whole file was read,
// decoded and converted.
QByteArray BigScript(QStringList *ALines) {
  QByteArray Bytes;
  for (int Line = 0; Bytes.size() <= TPageOpening::CBackgroundBytes; ++Line) {
    const QByteArray Text =
        "\tvar caf\xC3\xA9_" + QByteArray::number(Line) + " := " + QByteArray::number(Line * 7) + ";";
    Bytes += Text + "\r\n";
    ALines->append(QString::fromUtf8(Text));
  }
  return Bytes;
}

}  // namespace

class TTestOpening : public QObject {
  Q_OBJECT

private:
  TWindowFixture FFixture;
  TFrmPrincipal *FWindow = nullptr;

  TStatusProgress *Progress() const { return FWindow->MainStatusBar->findChild<TStatusProgress *>(); }
  int Pages() const { return FWindow->MainPages->count(); }

private slots:
  void init() {
    QVERIFY(FFixture.Start());
    FWindow = FFixture.Window();
  }
  void cleanup() {
    TDocumentLoader::SetAllocationProbe({});
    FFixture.Stop();
  }

  // The window goes on while the file is read: the call returns at once with the progress in the
  // status bar, another document can be made meanwhile, and the page comes with the exact text.
  void BigFileOpensWhileTheWindowGoesOn() {
    QStringList Lines;
    const QString Path = FFixture.Path("big.src");
    QVERIFY(WriteBytes(Path, BigScript(&Lines)));
    FWindow->EditorOpen(Path);
    QCOMPARE(Pages(), 0);
    QVERIFY(Progress());
    QCOMPARE(Progress()->Caption(), QStringLiteral("Opening big.src"));
    FWindow->EditorNew(pftInclude);
    QCOMPARE(Pages(), 1);
    QTRY_COMPARE(Pages(), 2);
    QVERIFY(!Progress());
    TFrmEditor *Editor = FWindow->CurrentEditor();
    QCOMPARE(Editor->EditorFileName(), Path);
    QCOMPARE(Editor->Encoding(), teUtf8NoMark);
    // Tabs as the editor's tab size says.
    Lines.replaceInStrings(QStringLiteral("\t"), QString(Editor->Memo->TabSize(), u' '));
    QCOMPARE(Editor->Memo->Lines(), Lines);
    QVERIFY(!Editor->Memo->Modified());
    QVERIFY(!Editor->Memo->CanUndo());
  }

  void CancelLeavesNoPage() {
    QStringList Lines;
    const QString Path = FFixture.Path("big.src");
    QVERIFY(WriteBytes(Path, BigScript(&Lines)));
    // The worker waits before its first block until the test lets it go.
    QSemaphore Gate;
    TDocumentLoader::SetAllocationProbe([&Gate](qint64) { Gate.acquire(); });
    FWindow->EditorOpen(Path);
    QVERIFY(Progress());
    auto *Cancel = Progress()->findChild<QToolButton *>(QStringLiteral("BtnCancel"));
    QVERIFY(Cancel);
    QCOMPARE(Cancel->text(), QStringLiteral("Cancel"));
    Cancel->click();
    QTRY_VERIFY(!Progress());
    Gate.release(3);
    QTest::qWait(200);
    QCOMPARE(Pages(), 0);
  }

  // A cancel while the editor takes the text piece by piece, after the reading ended.
  void CancelWhileTheEditorTakesTheText() {
    const QString Path = FFixture.Path("big.src");
    QVERIFY(WriteBytes(Path, QByteArray("x := 1;\r\n").repeated(int(TPageOpening::CPieceBytes / 4))));
    FWindow->EditorOpen(Path);
    QVERIFY(Progress());
    auto *Bar = Progress()->findChild<QProgressBar *>();
    auto *Cancel = Progress()->findChild<QToolButton *>(QStringLiteral("BtnCancel"));
    QVERIFY(Bar && Cancel);
    bool Cancelled = false;
    connect(Bar, &QProgressBar::valueChanged, Cancel, [&](int AValue) {
      if (AValue > CReadDocumentDone && !Cancelled) {
        Cancelled = true;
        Cancel->click();
      }
    });
    QTRY_VERIFY(Cancelled);
    QTRY_VERIFY(!Progress());
    QTest::qWait(200);
    QCOMPARE(Pages(), 0);
  }

  void FileOverTheMaximumIsRefused() {
    const QString Path = FFixture.Path("huge.src");
    QFile File(Path);
    // Sparse: as big as it says without taking the disk.
    QVERIFY(File.open(QIODevice::WriteOnly) && File.resize(COpenMaximumBytes + 1));
    File.close();
    TMessageBoxAnswerer Answerer;
    FWindow->EditorOpen(Path);
    QTRY_COMPARE(Answerer.Texts.size(), 1);
    const QString Text = Answerer.Texts.constFirst();
    const QString Start = QStringLiteral("Cannot open file \"%1\". The file holds 1025 MB, more than the ").arg(Path);
    QVERIFY2(Text.startsWith(Start), qPrintable(Text));
    QVERIFY2(Text.contains(QStringLiteral("no file over 1024 MB is opened")), qPrintable(Text));
    QTRY_VERIFY(!Progress());
    QCOMPARE(Pages(), 0);
  }

  // The limit follows the memory the process may have: with the address space nearly used up, a
  // file of 64 MB is refused before a byte of it is read, and a small file whose tabs make a big
  // text is refused before that text is made.
  void FileOverTheMemoryIsRefused_data() {
    QTest::addColumn<QByteArray>("Bytes");
    QTest::addColumn<qint64>("Size");
    QTest::addColumn<int>("TabSize");
    QTest::addColumn<QString>("Reason");
    QTest::newRow("file") << QByteArray() << qint64(64 << 20) << 4
                          << QStringLiteral("The file holds 64 MB, more than the ");
    QTest::newRow("text with its tabs") << QByteArray(4 << 20, '\t') << qint64(4 << 20) << 24
                                        << QStringLiteral("In the editor its text takes 96 MB, and opening it needs 3 "
                                                          "times that in memory; ");
  }
  void FileOverTheMemoryIsRefused() {
    QFETCH(QByteArray, Bytes);
    QFETCH(qint64, Size);
    QFETCH(int, TabSize);
    QFETCH(QString, Reason);
    const QString Path = FFixture.Path("big.src");
    QFile File(Path);
    // Sparse when no bytes are given: as big as it says without taking the disk.
    QVERIFY(File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size() && File.resize(Size));
    File.close();
    rlimit Old{};
    QVERIFY(getrlimit(RLIMIT_AS, &Old) == 0);
    const qint64 Used = ProcessMemory("VmSize");
    QVERIFY(Used > 0);
    rlimit Limit = Old;
    Limit.rlim_cur = rlim_t(Used + (100 << 20));
    QVERIFY(setrlimit(RLIMIT_AS, &Limit) == 0);
    QString Message;
    qint64 Available = 0;
    try {
      Available = AvailableMemory();
      ReadDocument(Path, TabSize);
    } catch (const EVekError &Error) {
      Message = Error.Message();
    }
    setrlimit(RLIMIT_AS, &Old);
    QVERIFY(Available <= 100 << 20);
    const QString Start = QStringLiteral("Cannot open file \"%1\". ").arg(Path) + Reason;
    QVERIFY2(Message.startsWith(Start), qPrintable(Message));
    QVERIFY2(Message.contains(QStringLiteral(" MB are available")), qPrintable(Message));
  }

  // Each large block the load asks for in turn: the file's bytes, the decoded text, the editor's
  // text.
  void MemoryRunningOutGivesAnErrorAndNoPage_data() {
    QTest::addColumn<int>("Failing");
    QTest::newRow("file's bytes") << 0;
    QTest::newRow("decoded text") << 1;
    QTest::newRow("editor's text") << 2;
  }
  void MemoryRunningOutGivesAnErrorAndNoPage() {
    QFETCH(int, Failing);
    QStringList Lines;
    const QString Path = FFixture.Path("big.src");
    QVERIFY(WriteBytes(Path, BigScript(&Lines)));
    std::atomic<int> Blocks = 0;
    TDocumentLoader::SetAllocationProbe([&Blocks, Failing](qint64) {
      if (Blocks++ == Failing) throw std::bad_alloc();
    });
    TMessageBoxAnswerer Answerer;
    FWindow->EditorOpen(Path);
    QTRY_COMPARE(Answerer.Texts.size(), 1);
    QCOMPARE(Answerer.Texts.constFirst(),
             QStringLiteral("Cannot open file \"%1\". There is not enough memory to open it.").arg(Path));
    QCOMPARE(Blocks.load(), Failing + 1);
    QTRY_VERIFY(!Progress());
    QCOMPARE(Pages(), 0);
  }

  // A key typed in the middle of a line of a megabyte lands there, and the caret's column shows.
  void TypingInALongLine() {
    const QString Path = FFixture.Path("line.src");
    const QByteArray Line = QByteArray("x := Foo(who, 1) + 2; ").repeated(50'000);
    QVERIFY(WriteBytes(Path, Line));
    FWindow->EditorOpen(Path);
    QTRY_COMPARE(Pages(), 1);
    TFrmEditor *Editor = FWindow->CurrentEditor();
    const int Middle = int(Line.size() / 2);
    Editor->Memo->SetCursor(Middle, 0);
    QTest::keyClicks(Editor->Memo, QStringLiteral("ab("));
    QTest::keyClick(Editor->Memo, Qt::Key_Backspace);
    QString Expected = QString::fromLatin1(Line);
    Expected.insert(Middle, QStringLiteral("ab"));
    QCOMPARE(Editor->Memo->Lines(), QStringList{Expected});
    QCOMPARE(Editor->Memo->CurX(), Middle + 2);
    QCOMPARE(FWindow->MainStatusBar->Panel(1)->Text(), QStringLiteral("C: %1").arg(Middle + 3));
  }
};

QTEST_MAIN(TTestOpening)
#include "test_opening.moc"
