#pragma once
// An INI file with the profile semantics the settings rely on: section and key names match
// without regard to case, blanks around keys and values are ignored, a written key is updated
// where it stands or added at the end of its section, a missing section is added at the end of
// the file, and every other line is kept byte for byte.
//
// The file is read once when the object is made (a missing or unreadable file reads as empty;
// nothing is ever created by reading). Writes change the object; UpdateFile writes them all to
// disk in one atomic replace, so the file is never left half written.

#include <QByteArray>
#include <QList>
#include <QString>

class TIniFile {
public:
  static constexpr int MaxStringLength = 2047;

  explicit TIniFile(const QString &AFileName);

  QString FileName() const { return FFileName; }

  QString ReadString(const QString &ASection, const QString &AKey, const QString &ADefault) const;
  // Decimal, or hexadecimal after "0x"/"0X" (or "$"); anything else gives ADefault.
  int ReadInteger(const QString &ASection, const QString &AKey, int ADefault) const;
  // An integer, any non-zero value being true; a non-integer gives ADefault.
  bool ReadBool(const QString &ASection, const QString &AKey, bool ADefault) const;

  // A line break inside a value would end the line early and turn the rest into a line of its
  // own, so each CR or LF in AValue is written as a space.
  void WriteString(const QString &ASection, const QString &AKey, const QString &AValue);
  void WriteInteger(const QString &ASection, const QString &AKey, int AValue);
  void WriteBool(const QString &ASection, const QString &AKey, bool AValue);

  // Raises "Unable to write to <file name>" when the file cannot be replaced; the file on disk
  // is then exactly as it was.
  void UpdateFile() const;

private:
  struct TLine {
    QByteArray Text;  // without its line break
    QByteArray Break;
  };

  int FindSection(const QString &ASection) const;
  int SectionEnd(int AHeader) const;
  int FindKey(int AHeader, const QString &AKey) const;
  void InsertLine(int AIndex, const QByteArray &AText);

  QString FFileName;
  QByteArray FMark;  // a UTF-8 byte-order mark the file started with, kept as it was
  QList<TLine> FLines;
  QByteArray FDefaultBreak = "\r\n";
};
