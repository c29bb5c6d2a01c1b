#pragma once
// An INI file with the profile semantics the settings rely on: section and key names match
// without regard to case, blanks around keys and values are ignored, a written key is updated
// where it stands or added at the end of its section, a missing section is added at the end of
// the file, and every other line is kept byte for byte.
//
// The file is read and indexed once when the object is made, so that finding a key costs the same
// in a file of any size (a missing file reads as empty, and so does one that cannot be read, which
// ReadError() then tells; nothing is ever created by reading). Writes change the object;
// UpdateFile writes them all to disk in one replace, so the file is never left half written.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class TIniFile {
public:
  static constexpr int MaxStringLength = 2047;

  explicit TIniFile(const QString &AFileName);

  QString FileName() const { return FFileName; }
  // Why a file that exists could not be read ("Cannot open file ..."), or empty when it was read
  // or does not exist.
  QString ReadError() const { return FReadError; }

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

  // The first section of a name: only its keys are ever read or written.
  struct TSection {
    int Header;                 // the index of its header line
    QHash<QString, int> Keys;  // case-folded name -> the index of the key's first line
  };

  void ReadFile();
  void BuildIndex();
  TSection *FindSection(const QString &ASection);
  const TSection *FindSection(const QString &ASection) const;
  int SectionEnd(int AHeader) const;
  int FindKey(const TSection &ASection, const QString &AKey) const;
  // Inserts a line before AIndex, moving every indexed line from there on one further.
  void InsertLine(int AIndex, const QByteArray &AText);

  QString FFileName;
  QString FReadError;
  QByteArray FMark;  // a UTF-8 byte-order mark the file started with, kept as it was
  QList<TLine> FLines;
  QByteArray FDefaultBreak = "\r\n";
  QList<int> FHeaders;  // the index of every section header line, in order
  QHash<QString, TSection> FSections;  // by case-folded name
};
