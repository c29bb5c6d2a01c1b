#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[]) {
  QApplication App(argc, argv);
  QWidget Window;
  Window.show();
  return App.exec();
}
