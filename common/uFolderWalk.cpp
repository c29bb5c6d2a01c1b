#include "common/uFolderWalk.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

int ForEachFileIn(const QString &ARoot, const QStringList &AExtensions, const std::atomic_bool &ACancel,
                  const std::function<void(const QString &)> &AVisit) {
  QSet<QString> Seen;
  QStringList Pending{ARoot};
  int Unlisted = 0;
  while (!Pending.isEmpty() && !ACancel) {
    const QString Folder = Pending.takeFirst();
    const QString Real = QFileInfo(Folder).canonicalFilePath();
    if (Real.isEmpty() || Seen.contains(Real)) continue;
    Seen.insert(Real);
    const QDir Dir(Folder);
    if (!Dir.isReadable()) {
      ++Unlisted;
      continue;
    }
    const QFileInfoList Entries =
        Dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsLast);
    QStringList Folders;
    for (const QFileInfo &Entry : Entries) {
      if (ACancel) break;
      if (Entry.isDir()) {
        Folders << Entry.filePath();
        continue;
      }
      const QString Name = Entry.fileName();
      const qsizetype Dot = Name.lastIndexOf(QLatin1Char('.'));
      if (Dot >= 0 && AExtensions.contains(Name.mid(Dot).toLower())) AVisit(Entry.filePath());
    }
    Pending = Folders + Pending;
  }
  return Unlisted;
}
