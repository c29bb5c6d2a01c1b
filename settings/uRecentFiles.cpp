/*
 * Keeps the recent-file list in memory and maps it onto the numbered keys of one ini section. Add
 * and Remove compare names through SameFile, so two paths to one file count as one entry, while
 * Load and Save walk the fixed key range from the first to the MaxCount-th.
 */
#include "settings/uRecentFiles.h"

#include "controls/uIniFile.h"

#include <QFileInfo>

namespace {

// Keys are one-based: index 0 gives "File1" and index 9 gives "File10".
QString KeyName(int AIndex) { return QStringLiteral("File%1").arg(AIndex + 1); }

// Two names of one file compare equal once links are resolved; a name that leads nowhere only
// equals itself.
bool SameFile(const QString &AName, const QString &AOther) {
  if (AName == AOther) return true;
  const QString Canonical = QFileInfo(AName).canonicalFilePath();
  // canonicalFilePath is empty for a file that does not exist, so two missing names never match
  // through it.
  return !Canonical.isEmpty() && Canonical == QFileInfo(AOther).canonicalFilePath();
}

}  // namespace

const QString TRecentFiles::SectionName = QStringLiteral("RECENT FILES");

void TRecentFiles::Add(const QString &AFileName) {
  // Removing first means that adding a file already in the list moves it to the front rather than
  // adding a second entry.
  Remove(AFileName);
  FFiles.prepend(AFileName);
  while (FFiles.size() > MaxCount) FFiles.removeLast();
}

void TRecentFiles::Remove(const QString &AFileName) {
  FFiles.removeIf([&AFileName](const QString &AEntry) { return SameFile(AEntry, AFileName); });
}

void TRecentFiles::Load(const TIniFile &AIni) {
  FFiles.clear();
  for (int Index = 0; Index < MaxCount; ++Index) {
    const QString FileName = AIni.ReadString(SectionName, KeyName(Index), QString());
    // Load compares exact strings only, so two spellings of one file can both survive a load.
    if (!FileName.isEmpty() && !FFiles.contains(FileName)) FFiles.append(FileName);
  }
}

void TRecentFiles::Save(TIniFile &AIni) const {
  // value() gives an empty string past the end, so a list of three writes File4 to File10 empty,
  // which clears entries left by a longer list.
  for (int Index = 0; Index < MaxCount; ++Index) AIni.WriteString(SectionName, KeyName(Index), FFiles.value(Index));
}
