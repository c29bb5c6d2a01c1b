#include "common/uApplication.h"
#include "common/uCommon.h"
#include "common/uSystemColors.h"
#include "tests/uTestHelpers.h"

#include <QPalette>
#include <QTest>

namespace {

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

int main(int argc, char *argv[]) {
  TApplication App(argc, argv);
  TTestApplication Test;
  return QTest::qExec(&Test, argc, argv);
}

#include "test_application.moc"
