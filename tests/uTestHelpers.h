#pragma once
// Small helpers shared by the test programs.

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <csignal>
#include <sys/resource.h>

inline QByteArray ReadBytes(const QString &AFileName) {
  QFile File(AFileName);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

inline bool WriteBytes(const QString &AFileName, const QByteArray &ABytes) {
  QFile File(AFileName);
  return File.open(QIODevice::WriteOnly) && File.write(ABytes) == ABytes.size();
}

// While it lives, no file of this process may grow past a few bytes: writes fail with an error
// even for root, who may write read-only files.
class TFileSizeLimit {
public:
  explicit TFileSizeLimit(rlim_t ABytes = 16) {
    getrlimit(RLIMIT_FSIZE, &FOld);
    FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Limit = FOld;
    Limit.rlim_cur = ABytes;
    setrlimit(RLIMIT_FSIZE, &Limit);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &FOld);
    std::signal(SIGXFSZ, FOldHandler);
  }
  TFileSizeLimit(const TFileSizeLimit &) = delete;
  TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
  rlimit FOld{};
  void (*FOldHandler)(int) = nullptr;
};

// While it lives, answers every message box that shows with AButton and records its text.
class TMessageBoxAnswerer : public QObject {
public:
  explicit TMessageBoxAnswerer(QMessageBox::StandardButton AButton = QMessageBox::Ok) : FButton(AButton) {
    qApp->installEventFilter(this);
  }
  ~TMessageBoxAnswerer() override { qApp->removeEventFilter(this); }

  QStringList Texts;

protected:
  bool eventFilter(QObject *AWatched, QEvent *AEvent) override {
    auto *Box = qobject_cast<QMessageBox *>(AWatched);
    if (Box && AEvent->type() == QEvent::Show) {
      Texts.append(Box->text());
      QPointer<QAbstractButton> Button = Box->button(FButton);
      QTimer::singleShot(0, Box, [Button] {
        if (Button) Button->click();
      });
    }
    return false;
  }

private:
  QMessageBox::StandardButton FButton;
};
