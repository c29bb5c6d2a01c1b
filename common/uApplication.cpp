#include "common/uApplication.h"

#include "common/uCommon.h"

#include <QIcon>
#include <QMessageBox>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Every message box of the program: its text is plain, so a file name shows as it is spelled.
QMessageBox::StandardButton ShowMessage(QMessageBox::Icon AIcon, QWidget *AParent, const QString &AText,
                                        QMessageBox::StandardButtons AButtons) {
  QMessageBox Box(AIcon, QGuiApplication::applicationDisplayName(), AText, AButtons, AParent);
  Box.setTextFormat(Qt::PlainText);
  return QMessageBox::StandardButton(Box.exec());
}

}  // namespace

namespace {

// A signal handler may do next to nothing: it writes a byte that the event loop reads. A request
// that comes before the loop runs waits in the socket until it does.
int TerminationSocket[2] = {-1, -1};

void TerminationHandler(int) {
  const char Byte = 1;
  [[maybe_unused]] const ssize_t Written = ::write(TerminationSocket[0], &Byte, 1);
}

}  // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {
  Q_INIT_RESOURCE(vekscripter);
  // The name, not a display name: Qt would append a display name to every window's title.
  setApplicationName(QStringLiteral("VEK Scripter"));
  setDesktopFileName(QStringLiteral("vekscripter"));
  setWindowIcon(QIcon(QStringLiteral(":/vekscripter.svg")));
  WatchTerminationRequests();
}

bool TApplication::notify(QObject *AReceiver, QEvent *AEvent) {
  bool Result = false;
  RunGuarded([&] { Result = QApplication::notify(AReceiver, AEvent); });
  return Result;
}

void TApplication::ShowException(const std::exception &AError) {
  const auto *VekError = dynamic_cast<const EVekError *>(&AError);
  ShowError(VekError ? VekError->Message() : QString::fromLocal8Bit(AError.what()));
}

void TApplication::ShowError(const QString &AMessage) {
  ShowMessage(QMessageBox::Critical, QApplication::activeWindow(), AMessage, QMessageBox::Ok);
}

void TApplication::Tell(QWidget *AParent, const QString &AText) {
  ShowMessage(QMessageBox::Information, AParent, AText, QMessageBox::Ok);
}

QMessageBox::StandardButton TApplication::Ask(QWidget *AParent, const QString &AQuestion,
                                              QMessageBox::StandardButtons AButtons) {
  return ShowMessage(QMessageBox::Question, AParent, AQuestion, AButtons);
}

QString TApplication::UnexpectedErrorText() { return QStringLiteral("An unexpected error occurred."); }

void TApplication::WatchTerminationRequests() {
  // Without the socket SIGTERM keeps its default: the program ends at once, as if unwatched.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, TerminationSocket) != 0) {
    ShowError(QStringLiteral("Cannot watch for requests to end the program: %1")
                  .arg(QString::fromLocal8Bit(std::strerror(errno))));
    return;
  }
  auto *Notifier = new QSocketNotifier(TerminationSocket[1], QSocketNotifier::Read, this);
  connect(Notifier, &QSocketNotifier::activated, this, [] {
    char Byte;
    [[maybe_unused]] const ssize_t Read = ::read(TerminationSocket[1], &Byte, 1);
    closeAllWindows();
  });
  struct sigaction Action {};
  Action.sa_handler = TerminationHandler;
  sigemptyset(&Action.sa_mask);
  Action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &Action, nullptr);
}
