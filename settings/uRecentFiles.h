#pragma once
// The files most recently opened or saved, newest first, each once. They are kept in a section of
// their own in settings.ini, which the settings store leaves alone.

#include <QString>
#include <QStringList>

class TIniFile;

class TRecentFiles {
public:
  static constexpr int MaxCount = 10;
  static const QString SectionName;

  QStringList Files() const { return FFiles; }
  // Puts AFileName first. An entry naming the same file (through a link, say) goes; the oldest
  // entries beyond MaxCount drop off.
  void Add(const QString &AFileName);
  void Remove(const QString &AFileName);

  // Reads the list from AIni: entries "File1" to "File10", empty ones and repeats skipped.
  void Load(const TIniFile &AIni);
  // Writes the whole list into AIni; entries no longer in the list are written empty.
  void Save(TIniFile &AIni) const;

private:
  QStringList FFiles;
};
