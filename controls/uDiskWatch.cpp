#include "controls/uDiskWatch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace {

// Long enough for a program to finish a write of several pieces.
constexpr int CQuietTime = 150;

}  // namespace

TDiskStamp TDiskStamp::Of(const QString &AFileName) {
  const QFileInfo File(AFileName);
  if (!File.exists()) return {};
  return {true, File.size(), File.lastModified()};
}

TDiskWatch::TDiskWatch(QObject *AOwner) : QObject(AOwner) {
  connect(&FWatcher, &QFileSystemWatcher::fileChanged, this, [this](const QString &APath) { PathChanged(APath, false); });
  connect(&FWatcher, &QFileSystemWatcher::directoryChanged, this,
          [this](const QString &APath) { PathChanged(APath, true); });
}

TDiskWatch &TDiskWatch::Instance() {
  // Owned by the application, so it goes before the event loop it relies on.
  static QPointer<TDiskWatch> Watch;
  if (!Watch) Watch = new TDiskWatch(QCoreApplication::instance());
  return *Watch;
}

void TDiskWatch::Watch(QObject *AOwner, const QString &AFileName, const std::function<void()> &AChanged) {
  Unwatch(AOwner);
  const QFileInfo File(AFileName);
  TEntry Entry{File.absoluteFilePath(), File.absolutePath(), AChanged, new QTimer(this)};
  Entry.Quiet->setSingleShot(true);
  Entry.Quiet->setInterval(CQuietTime);
  connect(Entry.Quiet, &QTimer::timeout, this, [this, AOwner] { Tell(AOwner); });
  connect(AOwner, &QObject::destroyed, this, [this, AOwner] { Unwatch(AOwner); });
  FEntries.insert(AOwner, Entry);
  Follow(Entry);
}

void TDiskWatch::Unwatch(QObject *AOwner) {
  const auto Found = FEntries.constFind(AOwner);
  if (Found == FEntries.constEnd()) return;
  const TEntry Entry = *Found;
  FEntries.erase(Found);
  disconnect(AOwner, &QObject::destroyed, this, nullptr);
  delete Entry.Quiet;
  Drop(Entry.FileName);
  Drop(Entry.Folder);
}

void TDiskWatch::Follow(const TEntry &AEntry) {
  // A path already watched, or one that is not there, is refused quietly.
  if (QFileInfo::exists(AEntry.FileName) && !FWatcher.files().contains(AEntry.FileName))
    FWatcher.addPath(AEntry.FileName);
  if (!FWatcher.directories().contains(AEntry.Folder)) FWatcher.addPath(AEntry.Folder);
}

void TDiskWatch::Drop(const QString &APath) {
  for (const TEntry &Entry : std::as_const(FEntries))
    if (Entry.FileName == APath || Entry.Folder == APath) return;
  FWatcher.removePath(APath);
}

void TDiskWatch::PathChanged(const QString &APath, bool AFolder) {
  for (auto Entry = FEntries.cbegin(); Entry != FEntries.cend(); ++Entry)
    if ((AFolder ? Entry->Folder : Entry->FileName) == APath) Entry->Quiet->start();
}

void TDiskWatch::Tell(QObject *AOwner) {
  const auto Found = FEntries.constFind(AOwner);
  if (Found == FEntries.constEnd()) return;
  // A file replaced or deleted is no longer watched under its name.
  Follow(*Found);
  const std::function<void()> Changed = Found->Changed;
  Changed();
}
