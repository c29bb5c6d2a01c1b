#pragma once
// What the benchmarks of widgets share.

#include "common/uCommon.h"
#include "settings/uSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWidget>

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
