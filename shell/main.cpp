#include "common/uApplication.h"
#include "common/uTextFile.h"
#include "controls/uCursors.h"
#include "shell/uInstance.h"
#include "shell/uPrincipal.h"

#include <QDir>
#include <QIcon>

int main(int argc, char *argv[]) {
  IgnoreFileSizeSignal();
  RegisterCursor(crHandPoint, Qt::PointingHandCursor);
  TApplication Application(argc, argv);

  // Every argument is a file to open; a program already running for this user opens them.
  const QStringList FileNames = TInstanceServer::AbsoluteFileNames(TApplication::arguments().mid(1), QDir::currentPath());
  const QString InstanceName = TInstanceServer::DefaultName();
  if (TInstanceServer::HandOver(InstanceName, FileNames)) return 0;
  TInstanceServer Instance;
  // Started at the same moment as another one that got there first.
  if (!Instance.Listen(InstanceName) && TInstanceServer::HandOver(InstanceName, FileNames)) return 0;

  QIcon::setThemeName(QStringLiteral("breeze"));
  TFrmPrincipal FrmPrincipal;
  QObject::connect(&Instance, &TInstanceServer::FilesReceived, &FrmPrincipal, &TFrmPrincipal::OpenHandedOverFiles);
  FrmPrincipal.ShowStored();
  FrmPrincipal.OpenFiles(FileNames);
  return TApplication::exec();
}
