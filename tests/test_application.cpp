#include "common/uApplication.h"
#include "common/uCommon.h"
#include "common/uSystemColors.h"
#include "tests/uTestHelpers.h"

#include <QCloseEvent>
#include <QIcon>
#include <QPalette>
#include <QTest>
#include <csignal>

namespace {

// A top-level window that counts the requests to close it and may refuse them, as the main
// window does while a document's save prompt is answered with Cancel.
class TClosingWindow : public QWidget {
public:
  int Requests = 0;
  bool Refuse = false;

protected:
  void closeEvent(QCloseEvent *AEvent) override {
    ++Requests;
    AEvent->setAccepted(!Refuse);
  }
};

class TThrowingObject : public QObject {
public:
  int Handled = 0;
  bool event(QEvent *AEvent) override {
    if (AEvent->type() != QEvent::User) return QObject::event(AEvent);
    ++Handled;
    throw EVekError(QStringLiteral("Something failed"));
  }
};

}  // namespace

// The application object: its last-resort error handler, and the colours it resolves.
class TTestApplication : public QObject {
  Q_OBJECT

private slots:
  void SystemColorsResolve();
  void ApplicationShowsEscapedErrorsAndGoesOn();
  void ApplicationCarriesTheProgramsIdentity();
  void TerminationRequestClosesTheWindow();
};

void TTestApplication::SystemColorsResolve() {
  QCOMPARE(ColorToRGB(16711680), 16711680);
  const QColor Highlight = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
  // The highlight system colour (index 13).
  QCOMPARE(ColorToRGB(int(0xFF00000D)), RGBToColor(Highlight.red(), Highlight.green(), Highlight.blue()));
  QCOMPARE(ColorToQColor(int(0xFF00000D)), Highlight.toRgb());
  QVERIFY(ColorToRGB(int(0xFF00000D)) >= 0);
  QCOMPARE(ColorToRGB(int(0xFF0000FE)), 0);
}

void TTestApplication::ApplicationShowsEscapedErrorsAndGoesOn() {
  TThrowingObject Object;
  const TMessageBoxAnswerer Answerer;
  QCoreApplication::postEvent(&Object, new QEvent(QEvent::User));
  QTRY_COMPARE(Answerer.Texts, QStringList({"Something failed"}));

  // The loop goes on: the next event is delivered and handled like the first.
  QCoreApplication::postEvent(&Object, new QEvent(QEvent::User));
  QTRY_COMPARE(Object.Handled, 2);
  QTRY_COMPARE(Answerer.Texts, QStringList({"Something failed", "Something failed"}));
}

void TTestApplication::ApplicationCarriesTheProgramsIdentity() {
  QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("VEK Scripter"));
  QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("vekscripter"));
  // Our icon, not a stand-in: the V badge at its lower right is orange.
  for (const int Size : {48, 256}) {
    const QImage Picture = QApplication::windowIcon().pixmap(Size).toImage();
    QCOMPARE(Picture.width(), Size);
    const QColor Badge = Picture.pixelColor(Size * 186 / 256, Size * 186 / 256);
    QVERIFY2(Badge.red() > 200 && Badge.green() > 60 && Badge.green() < 180 && Badge.blue() < 90,
             qPrintable(QStringLiteral("%1 px: %2").arg(Size).arg(Badge.name())));
  }
  QWidget Window;
  QCOMPARE(Window.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}

void TTestApplication::TerminationRequestClosesTheWindow() {
  TClosingWindow Window;
  Window.show();
  // A refused close keeps the window and the process; the next request is asked again.
  Window.Refuse = true;
  QCOMPARE(std::raise(SIGTERM), 0);
  QTRY_COMPARE(Window.Requests, 1);
  QVERIFY(Window.isVisible());
  Window.Refuse = false;
  QCOMPARE(std::raise(SIGTERM), 0);
  QTRY_COMPARE(Window.Requests, 2);
  QVERIFY(!Window.isVisible());
}

int main(int argc, char *argv[]) {
  TApplication App(argc, argv);
  TTestApplication Test;
  return QTest::qExec(&Test, argc, argv);
}

#include "test_application.moc"
