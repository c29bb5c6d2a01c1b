// The main window's pages as a user meets them: the window shows the active page's state at
// once, the page that becomes active takes the keys, and the help page stays inside its folder.

#include "common/uApplication.h"
#include "common/uCommon.h"
#include "controls/uCodeMemo.h"
#include "controls/uStatusBar.h"
#include "editor/uEditor.h"
#include "shell/uEditorPage.h"
#include "shell/uHelp.h"
#include "shell/uPrincipal.h"
#include "tests/uTestHelpers.h"
#include "tests/uWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <memory>

class TTestPages : public QObject {
  Q_OBJECT

private:
  TWindowFixture FFixture;
  TFrmPrincipal *FWindow = nullptr;

  QString Path(const QString &AName) const { return FFixture.Path(AName); }
  TEditorPage *Page(int AIndex) const { return FFixture.Page(AIndex); }
  TFrmEditor *Open(const QString &AName, const QByteArray &ABytes) {
    if (!WriteBytes(Path(AName), ABytes)) return nullptr;
    FWindow->EditorOpen(Path(AName));
    return FWindow->CurrentEditor();
  }
  // What the status bar and the items say: "L: 0005 C: 0003 modified save cut".
  QString Shown() const {
    QStringList Parts = {FWindow->MainStatusBar->Panel(0)->Text(), FWindow->MainStatusBar->Panel(1)->Text(),
                         FWindow->MainStatusBar->Panel(4)->Text()};
    if (FWindow->MainStatusBar->Panel(2)->isVisible()) Parts << "modified";
    if (FWindow->BtnFileSave->isEnabled()) Parts << "save";
    if (FWindow->BtnEditCut->isEnabled()) Parts << "cut";
    return Parts.join(u' ');
  }

private slots:
  void init() {
    QVERIFY(FFixture.Start());
    FWindow = FFixture.Window();
  }
  void cleanup() { FFixture.Stop(); }

  void WindowShowsTheActivePageAtOnce() {
    TFrmEditor *First = Open("first.src", "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n");
    QVERIFY(First);
    First->Memo->SetCursor(2, 4);
    First->Memo->SetSelEnd(0, 4);
    First->Memo->SetModified(true);
    QCOMPARE(Shown(), QStringLiteral("L: 0005 C: 0001 ANSI modified save cut"));

    // A newly opened file shows its own state, not the first one's.
    QVERIFY(Open("second.src", "Ver\xC3\xA4ndern\r\n"));
    QCOMPARE(Shown(), QStringLiteral("L: 0001 C: 0001 UTF-8"));

    FWindow->MainPages->setCurrentIndex(0);
    QCOMPARE(Shown(), QStringLiteral("L: 0005 C: 0001 ANSI modified save cut"));

    // A help page has nothing to edit and no position.
    FWindow->MainRibbonHelpButtonClick();
    QCOMPARE(Shown(), QStringLiteral("L: 0000 C: 0000 "));

    FWindow->MainPagesCanClose();
    QCOMPARE(FWindow->MainPages->currentIndex(), 1);
    QCOMPARE(Shown(), QStringLiteral("L: 0001 C: 0001 UTF-8"));
  }

  // Closing a page by its button, or by No in its question, gives the keys to the page that
  // becomes active.
  void ActivePageTakesTheKeysAfterAClose_data() {
    QTest::addColumn<bool>("Modified");
    QTest::newRow("unmodified") << false;
    QTest::newRow("modified, answered No") << true;
  }
  void ActivePageTakesTheKeysAfterAClose() {
    QFETCH(bool, Modified);
    TFrmEditor *Stays = Open("stays.src", "abc\r\n");
    TFrmEditor *Goes = Open("goes.src", "def\r\n");
    Goes->Memo->setFocus();
    if (Modified) QTest::keyClick(Goes->Memo, Qt::Key_X);
    TMessageBoxAnswerer Answerer(QMessageBox::No);
    QTest::mouseClick(FWindow->BtnPageClose, Qt::LeftButton);
    QCOMPARE(Answerer.Texts.size(), Modified ? 1 : 0);
    QTRY_COMPARE(FWindow->MainPages->count(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Stays->Memo));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y);
    QCOMPARE(Stays->Memo->Lines(), QStringList({"yabc"}));
  }

  void PageButtonsShowWithoutPages() {
    QCOMPARE(FWindow->MainPages->count(), 0);
    for (QToolButton *Button : {FWindow->BtnPagesList, FWindow->BtnPageClose}) {
      QVERIFY(Button->isVisible());
      QVERIFY(Button->width() >= 20 && Button->height() >= 20);
    }
  }

  // Pages and pictures come from the Help folder only; a missing page says which file it is, and
  // Back and Home lead out of it.
  void HelpStaysInItsFolder() {
    QVERIFY(QDir(Path(QString())).mkpath("Help"));
    QVERIFY(WriteBytes(Path("outside.html"), "<p>Outside the help</p>"));
    QVERIFY(WriteBytes(Path("Help/index.html"),
                       "<h1>Index</h1><a href=\"next.html\">next</a> <a href=\"gone.html\">gone</a> "
                       "<a href=\"../outside.html\">outside</a>"));
    QVERIFY(WriteBytes(Path("Help/next.html"), "<h1>Next page</h1>"));
    FWindow->MainRibbonHelpButtonClick();
    TFrmHelp *Help = Page(0)->HelpForm;
    QTextBrowser *Browser = Help->WebBrowser;
    QVERIFY(Browser->toPlainText().contains("Index"));
    QVERIFY(!Help->BtnHelpBack->isEnabled());

    Browser->setSource(QUrl("next.html"));
    QVERIFY(Browser->toPlainText().contains("Next page"));
    QVERIFY(Help->BtnHelpBack->isEnabled());
    Browser->setFocus();
    QTest::keyClick(Browser, Qt::Key_Left, Qt::AltModifier);
    QVERIFY(Browser->toPlainText().contains("Index"));

    Browser->setSource(QUrl("gone.html"));
    QVERIFY2(Browser->toPlainText().contains(QDir::toNativeSeparators(Path("Help/gone.html"))),
             qPrintable(Browser->toPlainText()));
    Help->BtnHelpBack->trigger();
    QVERIFY(Browser->toPlainText().contains("Index"));

    Browser->setSource(QUrl("../outside.html"));
    QVERIFY(!Browser->toPlainText().contains("Outside the help"));
    QVERIFY(Browser->toPlainText().contains("outside.html"));
    QTest::keyClick(Browser, Qt::Key_Home, Qt::AltModifier);
    QVERIFY(Browser->toPlainText().contains("Index"));
  }
};

int main(int argc, char *argv[]) {
  TApplication Application(argc, argv);
  TApplication::setApplicationName(QStringLiteral("VEK Scripter"));
  TTestPages Test;
  return QTest::qExec(&Test, argc, argv);
}

#include "test_pages.moc"
