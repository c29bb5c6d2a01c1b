#include "common/uApplication.h"

#include "common/uCommon.h"

#include <QMessageBox>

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
  QMessageBox Box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), AMessage, QMessageBox::Ok,
                  QApplication::activeWindow());
  Box.exec();
}

QString TApplication::UnexpectedErrorText() { return QStringLiteral("An unexpected error occurred."); }
