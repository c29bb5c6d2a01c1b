#include "common/uApplication.h"
#include "common/uTextFile.h"
#include "controls/uCursors.h"
#include "shell/uPrincipal.h"

#include <QIcon>

int main(int argc, char *argv[]) {
  IgnoreFileSizeSignal();
  RegisterCursor(crHandPoint, Qt::PointingHandCursor);
  TApplication Application(argc, argv);
  QIcon::setThemeName(QStringLiteral("breeze"));
  TFrmPrincipal FrmPrincipal;
  FrmPrincipal.ShowStored();
  FrmPrincipal.OpenFiles(TApplication::arguments().mid(1));
  return TApplication::exec();
}
