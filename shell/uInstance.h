#pragma once
// One running program per user: a later start hands the files it was given to the program that
// is already running and ends, so opening files from a file manager adds tabs to the one window.

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

class TInstanceServer : public QObject {
  Q_OBJECT

public:
  explicit TInstanceServer(QObject *AOwner = nullptr);

  // Where the running program listens: in the user's runtime folder, or a name of the user's
  // own in the temporary folder. The environment variable VEK_INSTANCE_NAME names another place
  // (tests use one of their own, so they never reach a program the user is running).
  static QString DefaultName();
  // Each name made absolute against AFolder.
  static QStringList AbsoluteFileNames(const QStringList &ANames, const QString &AFolder);
  // Hands the files to the program listening under AName and waits until it has them; false
  // when no program answers there.
  static bool HandOver(const QString &AName, const QStringList &AFileNames);

  // Starts listening under AName, for this user only. A socket left behind by a program that
  // ended without removing it is replaced; false when another program answers there or the
  // socket cannot be made.
  bool Listen(const QString &AName);

signals:
  // A later start handed these files over (absolute names; none when it was started without).
  void FilesReceived(const QStringList &AFileNames);

private:
  void Accept(QLocalSocket *ASocket);

  QLocalServer *FServer;
};
