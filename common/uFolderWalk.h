#pragma once
// Visiting the files of a folder tree, for work that reads many scripts at once.

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Calls AVisit with the path of each file under ARoot whose lower-case extension (from the last
// "." of its name, dot included) is one of AExtensions, sub-folders after the files of their
// folder, names in order. Hidden files and folders are left out; every real folder is entered once,
// so a symbolic link back to a folder already seen (a loop) is not followed. Stops early once
// ACancel is set. Returns how many folders could not be listed.
int ForEachFileIn(const QString &ARoot, const QStringList &AExtensions, const std::atomic_bool &ACancel,
                  const std::function<void(const QString &)> &AVisit);
