#pragma once
// The application object: an error that escapes any event handler is shown to the user in an
// error message box, and the program goes on with the next event.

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
