// Everyday work in the main window: the standard keys.

#include "common/uCommon.h"
#include "controls/uCodeMemo.h"
#include "editor/uEditor.h"
#include "shell/uEditorPage.h"
#include "shell/uPrincipal.h"
#include "tests/uTestHelpers.h"
#include "tests/uWindowFixture.h"

#include <QAction>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace {

// Closes every modal window that opens while it lives without confirming it (a save question is
// cancelled).
class TModalCloser : public QObject {
public:
  TModalCloser() {
    connect(&FTimer, &QTimer::timeout, this, [this] {
      if (auto *Dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
        // Not reject(): the program's own dialogs do not close on Escape.
        Dialog->done(QDialog::Rejected);
      }
    });
    FTimer.start(5);
  }

private:
  QTimer FTimer;
};

}  // namespace

class TTestWorkflow : public QObject {
  Q_OBJECT

private:
  TWindowFixture FFixture;
  TFrmPrincipal *FWindow = nullptr;

  QString Path(const QString &AName) const { return FFixture.Path(AName); }
  TFrmEditor *Open(const QString &AName, const QByteArray &ABytes) {
    if (!WriteBytes(Path(AName), ABytes)) return nullptr;
    FWindow->EditorOpen(Path(AName));
    return FWindow->CurrentEditor();
  }

private slots:
  void init() {
    QVERIFY(FFixture.Start());
    FWindow = FFixture.Window();
  }
  void cleanup() { FFixture.Stop(); }

  void KeysReachTheirCommandsFromTheText_data();
  void KeysReachTheirCommandsFromTheText();
  void PageKeysMoveRoundAndClose();
  void SaveKeyWritesTheFile();
};

void TTestWorkflow::KeysReachTheirCommandsFromTheText_data() {
  QTest::addColumn<QKeyCombination>("key");
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("tip");
  QTest::newRow("Ctrl+N") << (Qt::CTRL | Qt::Key_N) << "BtnFileNew" << "New (Ctrl+N)";
  QTest::newRow("Ctrl+O") << (Qt::CTRL | Qt::Key_O) << "BtnFileOpen" << "Open (Ctrl+O)";
  QTest::newRow("Ctrl+S") << (Qt::CTRL | Qt::Key_S) << "BtnFileSave" << "Save (Ctrl+S)";
  QTest::newRow("Ctrl+Shift+S") << (Qt::CTRL | Qt::SHIFT | Qt::Key_S) << "BtnFileSaveAs" << "Save as.. (Ctrl+Shift+S)";
  QTest::newRow("Ctrl+W") << (Qt::CTRL | Qt::Key_W) << "BtnFileClose" << "Close (Ctrl+W)";
  QTest::newRow("Ctrl+F4") << (Qt::CTRL | Qt::Key_F4) << "BtnFileClose" << "Close (Ctrl+W)";
  QTest::newRow("Ctrl+Tab") << (Qt::CTRL | Qt::Key_Tab) << "BtnPageNext" << "Next page (Ctrl+Tab)";
  QTest::newRow("Ctrl+Shift+Tab") << (Qt::CTRL | Qt::SHIFT | Qt::Key_Tab) << "BtnPagePrevious"
                                  << "Previous page (Ctrl+Shift+Tab)";
  // What an X11 keyboard sends for Ctrl+Shift+Tab.
  QTest::newRow("Ctrl+Shift+Backtab") << (Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab) << "BtnPagePrevious"
                                      << "Previous page (Ctrl+Shift+Tab)";
  QTest::newRow("Ctrl+G") << (Qt::CTRL | Qt::Key_G) << "BtnSearchGoToLine" << "Go to line (Ctrl+G)";
  QTest::newRow("Ctrl+B") << (Qt::CTRL | Qt::Key_B) << "BtnSearchSaveBookmark" << "Set bookmark (Ctrl+B)";
  QTest::newRow("Ctrl+Q") << (Qt::CTRL | Qt::Key_Q) << "BtnExit" << "Exit (Ctrl+Q)";
}

void TTestWorkflow::KeysReachTheirCommandsFromTheText() {
  QFETCH(QKeyCombination, key);
  QFETCH(QString, item);
  QFETCH(QString, tip);
  QAction *Action = FWindow->findChild<QAction *>(item);
  QVERIFY(Action);
  QCOMPARE(Action->toolTip(), tip);

  FWindow->EditorNew(pftScript);
  TFrmEditor *Document = FWindow->CurrentEditor();
  Document->Memo->setFocus();
  // A change, so that Save is live.
  QTest::keyClick(Document->Memo, Qt::Key_A);
  QSignalSpy Triggered(Action, &QAction::triggered);
  const TModalCloser Closer;
  QTest::keyClick(Document->Memo, key.key(), key.keyboardModifiers());
  QCOMPARE(Triggered.count(), 1);
  // The text control kept nothing of the key for itself.
  QCOMPARE(Document->Memo->Lines(), QStringList({"a"}));
}

void TTestWorkflow::PageKeysMoveRoundAndClose() {
  for (const char *Name : {"one.src", "two.src", "three.src"}) QVERIFY(Open(Name, "x\r\n"));
  QWidget *Keys = FWindow->CurrentEditor()->Memo;
  const auto Active = [this] { return QFileInfo(FWindow->CurrentEditor()->EditorFileName()).fileName(); };
  QTest::keyClick(Keys, Qt::Key_Tab, Qt::ControlModifier);
  QCOMPARE(Active(), QStringLiteral("one.src"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(Active(), QStringLiteral("three.src"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(Active(), QStringLiteral("two.src"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
  QCOMPARE(FWindow->MainPages->count(), 2);
  QCOMPARE(Active(), QStringLiteral("three.src"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
  QCOMPARE(FWindow->MainPages->count(), 1);
  QCOMPARE(Active(), QStringLiteral("one.src"));
}

void TTestWorkflow::SaveKeyWritesTheFile() {
  TFrmEditor *Document = Open("keys.src", "abc\r\n");
  QVERIFY(Document);
  Document->Memo->setFocus();
  QTest::keyClick(Document->Memo, Qt::Key_Z);
  QTest::keyClick(Document->Memo, Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(ReadBytes(Path("keys.src")), QByteArray("zabc\r\n"));
  QVERIFY(!Document->Memo->Modified());

  TModalScript Script;
  Script.Then(Script.Choose(Path("copy.src")));
  QTest::keyClick(Document->Memo, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  QVERIFY(Script.Done());
  QCOMPARE(ReadBytes(Path("copy.src")), QByteArray("zabc\r\n"));
}

QTEST_MAIN(TTestWorkflow)

#include "test_workflow.moc"
