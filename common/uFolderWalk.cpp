#include "common/uFolderWalk.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

int ForEachFileIn(const QString &ARoot, const QStringList &AExtensions, const std::atomic_bool &ACancel,
                  const std::function<void(const QString &)> &AVisit) {
  QSet<QString> Seen{QFileInfo(ARoot).canonicalFilePath()};
  int Unlisted = 0;
  const std::function<void(const QString &)> Walk = [&](const QString &AFolder) {
    const QDir Dir(AFolder);
    if (!Dir.isReadable()) {
      ++Unlisted;
      return;
    }
    const QFileInfoList Entries =
        Dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    QStringList Folders;
    for (const QFileInfo &Entry : Entries) {
      if (ACancel) return;
      if (Entry.isDir()) {
        // A folder reached again, through a link or twice over, is entered once.
        const QString Real = Entry.canonicalFilePath();
        if (!Real.isEmpty() && !Seen.contains(Real)) {
          Seen.insert(Real);
          Folders << Entry.filePath();
        }
        continue;
      }
      // A link to nothing is handed on, for the reader to find it unreadable; pipes and devices
      // are no files.
      if (!Entry.isFile() && !Entry.isSymLink()) continue;
      const QString Name = Entry.fileName();
      const qsizetype Dot = Name.lastIndexOf(QLatin1Char('.'));
      if (Dot >= 0 && AExtensions.contains(Name.mid(Dot).toLower())) AVisit(Entry.filePath());
    }
    for (const QString &Folder : Folders) {
      if (ACancel) return;
      Walk(Folder);
    }
  };
  Walk(ARoot);
  return Unlisted;
}
