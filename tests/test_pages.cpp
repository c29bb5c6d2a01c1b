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
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <memory>

// Stands in for the desktop's browser: notes each address it is asked to open.
class TUrlCatcher : public QObject {
  Q_OBJECT

public:
  QStringList Opened;

public slots:
  void Open(const QUrl &AUrl) { Opened.append(AUrl.toString()); }
};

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

  // What a click on a link does: pages inside the folder open, web links go to the desktop's
  // browser, anything else (files elsewhere, other schemes, a link out of the folder) does nothing.
  void HelpLinks_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("opened");
    QTest::newRow("page inside") << "next.html" << "Next page" << "";
    QTest::newRow("missing page inside") << "gone.html" << "gone.html" << "";
    QTest::newRow("up and out") << "../outside.html" << "Index" << "";
    QTest::newRow("file elsewhere") << "file:///etc/passwd" << "Index" << "";
    QTest::newRow("link out of the folder") << "escape.html" << "Index" << "";
    QTest::newRow("web") << "https://example.org/x" << "Index" << "https://example.org/x";
    QTest::newRow("plain web") << "http://example.org/" << "Index" << "http://example.org/";
    QTest::newRow("mail") << "mailto:someone@example.org" << "Index" << "";
    QTest::newRow("other scheme") << "ftp://example.org/" << "Index" << "";
  }

  void HelpLinks() {
    QFETCH(QString, link);
    QFETCH(QString, shown);
    QFETCH(QString, opened);
    QVERIFY(QDir(Path(QString())).mkpath("Help"));
    QVERIFY(WriteBytes(Path("outside.html"), "<p>Outside the help</p>"));
    QVERIFY(WriteBytes(Path("Help/index.html"), "<h1>Index</h1>"));
    QVERIFY(WriteBytes(Path("Help/next.html"), "<h1>Next page</h1>"));
    QFile::remove(Path("Help/escape.html"));
    QVERIFY(QFile::link(Path("outside.html"), Path("Help/escape.html")));
    TUrlCatcher Catcher;
    for (const char *Scheme : {"http", "https", "mailto", "ftp", "file"})
      QDesktopServices::setUrlHandler(QLatin1String(Scheme), &Catcher, "Open");
    FWindow->MainRibbonHelpButtonClick();
    QTextBrowser *Browser = Page(0)->HelpForm->WebBrowser;
    emit Browser->anchorClicked(QUrl(link));
    for (const char *Scheme : {"http", "https", "mailto", "ftp", "file"})
      QDesktopServices::unsetUrlHandler(QLatin1String(Scheme));
    QVERIFY2(Browser->toPlainText().contains(shown), qPrintable(Browser->toPlainText()));
    QVERIFY(!Browser->toPlainText().contains("Outside the help"));
    QCOMPARE(Catcher.Opened, opened.isEmpty() ? QStringList() : QStringList{opened});
  }

  // Pictures: from the Help folder only, whatever path or link leads elsewhere.
  void HelpPictures() {
    QVERIFY(QDir(Path(QString())).mkpath("Help"));
    QImage Picture(4, 4, QImage::Format_RGB32);
    Picture.fill(Qt::red);
    QVERIFY(Picture.save(Path("Help/inside.png")));
    QVERIFY(Picture.save(Path("secret.png")));
    QFile::remove(Path("Help/leak.png"));
    QVERIFY(QFile::link(Path("secret.png"), Path("Help/leak.png")));
    QVERIFY(WriteBytes(Path("Help/index.html"), "<h1>Index</h1>"));
    FWindow->MainRibbonHelpButtonClick();
    QTextBrowser *Browser = Page(0)->HelpForm->WebBrowser;
    const auto Load = [&](const QString &AName) {
      return Browser->loadResource(QTextDocument::ImageResource, Browser->source().resolved(QUrl(AName)));
    };
    QVERIFY(Load("inside.png").isValid());
    QVERIFY(!Load("../secret.png").isValid());
    QVERIFY(!Load(QUrl::fromLocalFile(Path("secret.png")).toString()).isValid());
    QVERIFY(!Load("leak.png").isValid());
    QVERIFY(!Load("/etc/passwd").isValid());
  }
};

int main(int argc, char *argv[]) {
  TApplication Application(argc, argv);
  TApplication::setApplicationName(QStringLiteral("VEK Scripter"));
  TTestPages Test;
  return QTest::qExec(&Test, argc, argv);
}

#include "test_pages.moc"
