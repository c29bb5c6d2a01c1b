#pragma once
// Notices when another program changes, replaces or deletes a document's file.
//
// One watcher serves every document. A file stays watched when a program replaces it by renaming
// another file over it (as safe saves do) and when it is deleted and made again. Changes are told
// once things have been quiet for a moment, so a file written in several pieces is told once.
// Whether anything really changed is the owner's to decide, from the file's stamp.

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QTimer;

// What is compared to tell whether a file changed since it was last read or written.
struct TDiskStamp {
  bool Exists = false;
  qint64 Size = 0;
  QDateTime Modified;

  static TDiskStamp Of(const QString &AFileName);
  bool operator==(const TDiskStamp &) const = default;
};

class TDiskWatch : public QObject {
  Q_OBJECT

public:
  static TDiskWatch &Instance();

  // Calls AChanged whenever the file AFileName may have changed on disk, until AOwner is
  // watched under another name, unwatched or destroyed.
  void Watch(QObject *AOwner, const QString &AFileName, const std::function<void()> &AChanged);
  void Unwatch(QObject *AOwner);

private:
  explicit TDiskWatch(QObject *AOwner);

  struct TEntry {
    QString FileName;
    QString Folder;
    std::function<void()> Changed;
    QTimer *Quiet;
  };

  void PathChanged(const QString &APath, bool AFolder);
  void Tell(QObject *AOwner);
  // Watches the file, once there is one, and its folder, so both a change in place and a file
  // renamed over it or made again are seen.
  void Follow(const TEntry &AEntry);
  void Drop(const QString &APath);

  QFileSystemWatcher FWatcher;
  QHash<QObject *, TEntry> FEntries;
};
