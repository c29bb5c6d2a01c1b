#pragma once
// What the benchmarks of widgets share.

#include "bench/uBenchMain.h"
#include "common/uCommon.h"
#include "settings/uSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

// A configuration folder with empty word lists, made the program's own while it lives, so that
// editors and windows build as they do for a user.
struct TBenchConfig {
  QTemporaryDir Dir;
  TBenchConfig() {
    SetAppDir(Dir.path());
    QDir().mkpath(ConfigDir());
    for (const QString &Name : WordListFileNames()) QFile(ConfigDir() + Name).open(QIODevice::WriteOnly);
  }
};

// A key pressed and released on ATarget.
inline void Press(QWidget *ATarget, int AKey, const QString &AText = QString()) {
  QKeyEvent Down(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
  QApplication::sendEvent(ATarget, &Down);
  QKeyEvent Up(QEvent::KeyRelease, AKey, Qt::NoModifier, AText);
  QApplication::sendEvent(ATarget, &Up);
}

// The main of a benchmark of widgets: an offscreen application, the fixtures made before the
// cases run and dropped after them, while the application still lives.
template <typename TFixtures>
int RunWidgetBenchmarks(int AArgc, char **AArgv, std::unique_ptr<TFixtures> &AFixtures, void (*ARegister)()) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication Application(AArgc, AArgv);
  AFixtures = std::make_unique<TFixtures>();
  ARegister();
  const int Result = RunBenchmarks(&AArgc, AArgv);
  AFixtures.reset();
  return Result;
}
