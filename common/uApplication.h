#pragma once
// The application object: an error that escapes any event handler is shown to the user in an
// error message box, and the program goes on with the next event. It carries the program's name,
// icon and desktop entry, so every window shows the icon and the desktop matches the windows to
// the entry (the name is X11's window class, the entry's name Wayland's application id). Asked to
// end by SIGTERM (a desktop session that ends, kill), it closes its windows as their close boxes
// do, so their usual checks run and what they store is stored; a window may refuse.

#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <utility>

class TApplication : public QApplication {
  Q_OBJECT

public:
  TApplication(int &argc, char **argv);

  bool notify(QObject *AReceiver, QEvent *AEvent) override;

  // Shows an error as the application's handler does; for places that must catch an error
  // themselves (before the message loop runs, or inside the editor control's callbacks).
  static void ShowException(const std::exception &AError);
  static void ShowError(const QString &AMessage);
  // A notice with an Ok button, for what the user should know but needs no answer.
  static void Tell(QWidget *AParent, const QString &AText);
  // A question with the given buttons, in the application's name. Like every message of the
  // program, its text is plain: a file name that looks like markup shows as it is.
  static QMessageBox::StandardButton Ask(QWidget *AParent, const QString &AQuestion,
                                         QMessageBox::StandardButtons AButtons);
  static QString UnexpectedErrorText();

private:
  void WatchTerminationRequests();
};

// Runs a handler that Qt's dispatch calls (a command, a menu entry, a button of a panel or a
// dialog). An error it raises is shown as the application shows any error and goes no further:
// an exception must never cross Qt's own code, which leaves widgets half way through an event.
template <typename THandler>
void RunGuarded(THandler &&AHandler) noexcept {
  try {
    AHandler();
  } catch (const std::exception &Error) {
    TApplication::ShowException(Error);
  } catch (...) {
    TApplication::ShowError(TApplication::UnexpectedErrorText());
  }
}

// A handler without arguments wrapped for connect(): the slot runs it through RunGuarded.
template <typename THandler>
auto Guarded(THandler AHandler) {
  return [Handler = std::move(AHandler)] { RunGuarded(Handler); };
}
