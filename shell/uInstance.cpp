#include "shell/uInstance.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <unistd.h>

namespace {

const QByteArray CGreeting = "VEK1";
constexpr char CAcknowledge = '\1';
constexpr int CConnectTimeout = 1000;
// The running program answers from its message loop, which may be busy starting up.
constexpr int CAnswerTimeout = 10000;

bool Answers(const QString &AName) {
  QLocalSocket Probe;
  Probe.connectToServer(AName);
  return Probe.waitForConnected(CConnectTimeout);
}

}  // namespace

TInstanceServer::TInstanceServer(QObject *AOwner) : QObject(AOwner), FServer(new QLocalServer(this)) {
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  connect(FServer, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket *Socket = FServer->nextPendingConnection()) Accept(Socket);
  });
}

QString TInstanceServer::DefaultName() {
  const QString Override = qEnvironmentVariable("VEK_INSTANCE_NAME");
  if (!Override.isEmpty()) return Override;
  // The runtime folder only where the session names one: Qt would otherwise make one of its own.
  const QString Runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!Runtime.isEmpty() && QFileInfo(Runtime).isDir()) return Runtime + QStringLiteral("/vekscripter.socket");
  return QDir::tempPath() + QStringLiteral("/vekscripter-%1.socket").arg(getuid());
}

QStringList TInstanceServer::AbsoluteFileNames(const QStringList &ANames, const QString &AFolder) {
  const QDir Folder(AFolder);
  QStringList Result;
  for (const QString &Name : ANames) Result.append(QDir::cleanPath(Folder.absoluteFilePath(Name)));
  return Result;
}

bool TInstanceServer::HandOver(const QString &AName, const QStringList &AFileNames) {
  QLocalSocket Socket;
  Socket.connectToServer(AName);
  if (!Socket.waitForConnected(CConnectTimeout)) return false;
  QByteArray Message;
  QDataStream Out(&Message, QIODevice::WriteOnly);
  Out.setVersion(QDataStream::Qt_6_0);
  Out << CGreeting << AFileNames;
  Socket.write(Message);
  if (!Socket.waitForBytesWritten(CAnswerTimeout)) return false;
  // Handed over only once the running program says it has them all.
  while (Socket.bytesAvailable() == 0)
    if (!Socket.waitForReadyRead(CAnswerTimeout)) return false;
  char Answer = 0;
  return Socket.getChar(&Answer) && Answer == CAcknowledge;
}

bool TInstanceServer::Listen(const QString &AName) {
  // Listening replaces a socket of the same name, so one that answers is asked first.
  if (Answers(AName)) return false;
  // Nobody answers on a socket that is there: the program that made it ended without removing it.
  QLocalServer::removeServer(AName);
  return FServer->listen(AName);
}

void TInstanceServer::Accept(QLocalSocket *ASocket) {
  ASocket->setParent(this);
  connect(ASocket, &QLocalSocket::disconnected, ASocket, &QObject::deleteLater);
  connect(ASocket, &QLocalSocket::readyRead, this, [this, ASocket] {
    QDataStream In(ASocket);
    In.setVersion(QDataStream::Qt_6_0);
    In.startTransaction();
    QByteArray Greeting;
    QStringList FileNames;
    In >> Greeting >> FileNames;
    if (!In.commitTransaction()) return;  // the rest is still on its way
    if (Greeting != CGreeting) {
      ASocket->abort();
      return;
    }
    ASocket->putChar(CAcknowledge);
    ASocket->flush();
    ASocket->disconnectFromServer();
    // Opened from the message loop: opening may ask questions, and the socket is done by then.
    QTimer::singleShot(0, this, [this, FileNames] { emit FilesReceived(FileNames); });
  });
}
