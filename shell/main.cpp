#include "common/uApplication.h"
#include "common/uTextFile.h"
#include "controls/uCursors.h"
#include "shell/uPrincipal.h"

#include <QIcon>

int main(int argc, char *argv[]) {
  IgnoreFileSizeSignal();
  RegisterCursor(crHandPoint, Qt::PointingHandCursor);
  TApplication Application(argc, argv);
  // The name, not a display name: Qt would append a display name to every window's title.
  TApplication::setApplicationName(QStringLiteral("VEK Scripter"));
  QIcon::setThemeName(QStringLiteral("breeze"));
  TFrmPrincipal FrmPrincipal;
  FrmPrincipal.ShowStored();
  return TApplication::exec();
}
