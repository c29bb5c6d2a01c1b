#pragma once
// The application object: an error that escapes any event handler is shown to the user in an
// error message box, and the program goes on with the next event.

#include <QApplication>
#include <exception>

class TApplication : public QApplication {
  Q_OBJECT

public:
  TApplication(int &argc, char **argv);

  bool notify(QObject *AReceiver, QEvent *AEvent) override;

  // Shows an error as the application's handler does; for places that must catch an error
  // themselves (before the message loop runs, or inside the editor control's callbacks).
  static void ShowException(const std::exception &AError);
  static void ShowError(const QString &AMessage);
};
