#include "common/uApplication.h"

#include "common/uCommon.h"

namespace {

// Every message box of the program: its text is plain, so a file name shows as it is spelled.
QMessageBox::StandardButton ShowMessage(QMessageBox::Icon AIcon, QWidget *AParent, const QString &AText,
                                        QMessageBox::StandardButtons AButtons) {
  QMessageBox Box(AIcon, QGuiApplication::applicationDisplayName(), AText, AButtons, AParent);
  Box.setTextFormat(Qt::PlainText);
  return QMessageBox::StandardButton(Box.exec());
}

}  // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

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
