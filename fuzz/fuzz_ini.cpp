// The INI file on any file: writing one key and reading the file again gives the value back,
// and every other line of the file is kept, byte for byte and in order.
//
// Input: the file's bytes, then NUL, the section, NUL, the key, NUL, the value.

#include "controls/uIniFile.h"
#include "fuzz/uFuzzTarget.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>

namespace {

// A name made of letters, digits and "_" only: other characters would make it another line.
QString Name(const QByteArray &APart, const char *AFallback) {
  QString Result;
  for (const char Char : APart) {
    const unsigned char Byte = static_cast<unsigned char>(Char);
    Result.append(QChar(std::isalnum(Byte) || Byte == '_' ? Char : char('a' + Byte % 26)));
  }
  return Result.isEmpty() ? QString::fromLatin1(AFallback) : Result.left(40);
}

QString Value(const QByteArray &APart) {
  QString Result;
  for (const char Char : APart) {
    const unsigned char Byte = static_cast<unsigned char>(Char);
    Result.append(QChar(Byte >= 0x20 && Byte < 0x7F ? Char : ' '));
  }
  return Result.left(200);
}

// The file's lines without their breaks, split at CR LF, lone CR and lone LF.
QList<QByteArray> Lines(const QByteArray &ABytes) {
  QList<QByteArray> Result;
  qsizetype Start = 0;
  for (qsizetype Index = 0; Index < ABytes.size(); ++Index) {
    if (ABytes[Index] != '\r' && ABytes[Index] != '\n') continue;
    Result.append(ABytes.mid(Start, Index - Start));
    if (ABytes[Index] == '\r' && Index + 1 < ABytes.size() && ABytes[Index + 1] == '\n') ++Index;
    Start = Index + 1;
  }
  if (Start < ABytes.size()) Result.append(ABytes.mid(Start));
  return Result;
}

// Whether AOld stands in ANew in order, with at most ASkips of its lines missing.
bool KeptInOrder(const QList<QByteArray> &AOld, const QList<QByteArray> &ANew, int ASkips) {
  qsizetype Next = 0;
  int Skipped = 0;
  for (const QByteArray &Line : AOld) {
    qsizetype Found = Next;
    while (Found < ANew.size() && ANew[Found] != Line) ++Found;
    if (Found == ANew.size()) {
      if (++Skipped > ASkips) return false;
      continue;
    }
    Next = Found + 1;
  }
  return true;
}

QByteArray ReadAll(const QString &AFileName) {
  QFile File(AFileName);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *AData, std::size_t ASize) {
  const QList<QByteArray> Parts = QByteArray(reinterpret_cast<const char *>(AData), qsizetype(ASize)).split('\0');
  const QByteArray Content = Parts.value(0);
  const QString Section = Name(Parts.value(1), "Section");
  const QString Key = Name(Parts.value(2), "Key");
  const QString Written = Value(Parts.value(3));

  static const QString FileName = QDir::temp().filePath(
      QStringLiteral("vek-fuzz-ini-%1.ini").arg(QCoreApplication::applicationPid()));
  {
    QFile File(FileName);
    Require(File.open(QIODevice::WriteOnly | QIODevice::Truncate) && File.write(Content) == Content.size(),
            "the fixture file is written");
  }
  const QString Absent = QStringLiteral("\x01");
  TIniFile Ini(FileName);
  const bool HadKey = Ini.ReadString(Section, Key, Absent) != Absent;
  Ini.WriteString(Section, Key, Written);
  Ini.UpdateFile();

  const QByteArray After = ReadAll(FileName);
  Require(TIniFile(FileName).ReadString(Section, Key, Absent) == Written.trimmed(), "the value is read back");
  Require(KeptInOrder(Lines(Content), Lines(After), HadKey ? 1 : 0), "every other line is kept in order");
  QFile::remove(FileName);
  return 0;
}
