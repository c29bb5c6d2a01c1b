#pragma once
// Small helpers shared by the test programs.

#include <QAbstractButton>
#include "settings/uSettings.h"

#include <QApplication>
#include <QDir>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <functional>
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

// The Config folder under AAppDir with the six word lists, all empty, as a first start makes it.
inline bool CreateEmptyWordLists(const QString &AAppDir) {
  if (!QDir(AAppDir).mkpath(ConfigFolderName)) return false;
  for (const QString &Name : WordListFileNames())
    if (!WriteBytes(AAppDir + "/" + Name, QByteArray())) return false;
  return true;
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

// Answers the modal windows that show while it lives, one step each, in order: a message box is
// answered with a button, a file dialog with a file name or a cancel.
class TModalScript : public QObject {
public:
  using TStep = std::function<void(QWidget *)>;

  TModalScript() {
    FTimer.setInterval(5);
    QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Tick(); });
    FTimer.start();
  }

  TModalScript &Then(const TStep &AStep) {
    FSteps.append(AStep);
    return *this;
  }
  bool Done() const { return FSteps.isEmpty(); }
  // The texts of the message boxes answered so far.
  QStringList Texts;

  TStep Press(QMessageBox::StandardButton AButton) {
    return [this, AButton](QWidget *AWindow) {
      auto *Box = qobject_cast<QMessageBox *>(AWindow);
      if (!Box) return Fail(AWindow, "a message box");
      Texts.append(Box->text());
      Box->button(AButton)->click();
    };
  }
  TStep Choose(const QString &AFileName) {
    return [this, AFileName](QWidget *AWindow) {
      auto *Dialog = qobject_cast<QFileDialog *>(AWindow);
      if (!Dialog) return Fail(AWindow, "a file dialog");
      // As a user types a full path into the name field.
      auto *NameEdit = Dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
      if (!NameEdit) return Fail(AWindow, "a file dialog with a name field");
      NameEdit->setText(AFileName);
      // accept() is a protected slot; a user would press the dialog's button, which calls it.
      QMetaObject::invokeMethod(Dialog, "accept");
    };
  }
  TStep Cancel() {
    return [](QWidget *AWindow) {
      if (auto *Dialog = qobject_cast<QDialog *>(AWindow)) Dialog->reject();
    };
  }
  QStringList Unexpected;

private:
  void Fail(QWidget *AWindow, const char *AExpected) {
    Unexpected.append(QStringLiteral("expected %1, got %2").arg(QLatin1String(AExpected),
                                                                QLatin1String(AWindow->metaObject()->className())));
    if (auto *Dialog = qobject_cast<QDialog *>(AWindow)) Dialog->reject();
  }
  // A window is answered each time it becomes the active modal window: a file dialog is answered
  // again once the question it asked is gone.
  void Tick() {
    QWidget *Window = QApplication::activeModalWidget();
    if (Window == FLastSeen.data()) return;
    // A window whose step is still running (it opened a window of its own that has just closed)
    // is not answered twice; it is looked at again once that step is over, when it may be asking
    // anew.
    if (Window && FAnswering.contains(Window)) return;
    FLastSeen = Window;
    if (!Window || FSteps.isEmpty()) return;
    // Answered from a fresh event, so that a window the answer opens in turn (a question asked
    // by the file dialog, say) finds this timer free to fire again.
    QTimer::singleShot(0, Window, [this, Step = FSteps.takeFirst(), Window] {
      FAnswering.append(Window);
      Step(Window);
      FAnswering.removeOne(Window);
    });
  }

  QList<TStep> FSteps;
  QList<QWidget *> FAnswering;
  QPointer<QWidget> FLastSeen;
  QTimer FTimer;
};
