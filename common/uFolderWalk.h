#pragma once
// Visiting the files of a folder tree, for work that reads many scripts at once.

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Calls AVisit with the path of each file under ARoot whose lower-case extension (from the last
// "." of its name, dot included) is one of AExtensions: each folder's files by name, then its
// folders. Links are followed, but every real folder is entered once, so a link back to a folder
// already seen (a loop) ends there; a link to nothing is visited too, for the reader to find it
// unreadable. Stops early once ACancel is set. Returns how many folders could not be listed.
int ForEachFileIn(const QString &ARoot, const QStringList &AExtensions, const std::atomic_bool &ACancel,
                  const std::function<void(const QString &)> &AVisit);
