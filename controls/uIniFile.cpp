#include "controls/uIniFile.h"

#include "common/uCommon.h"
#include "common/uTextFile.h"

#include <QFile>
#include <QStringDecoder>
#include <optional>

namespace {

const QByteArray CUtf8Mark("\xEF\xBB\xBF", 3);

// Values are written in UTF-8; a line that is not valid UTF-8 was written by someone else in the
// code page.
QString DecodeLine(const QByteArray &ALine) {
  QStringDecoder Decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString Text = Decoder.decode(ALine);
  return Decoder.hasError() ? DecodeAnsi(ALine) : Text;
}

bool IsBlank(char AChar) { return AChar == ' ' || AChar == '\t'; }

QByteArray TrimBlanks(const QByteArray &AText) {
  qsizetype Start = 0;
  qsizetype End = AText.size();
  while (Start < End && IsBlank(AText[Start])) ++Start;
  while (End > Start && IsBlank(AText[End - 1])) --End;
  return AText.mid(Start, End - Start);
}

// The name of a section header line, or nothing when the line is not one.
std::optional<QString> SectionName(const QByteArray &ALine) {
  const QByteArray Text = TrimBlanks(ALine);
  if (!Text.startsWith('[')) return std::nullopt;
  qsizetype Close = Text.indexOf(']');
  if (Close < 0) Close = Text.size();
  return DecodeLine(TrimBlanks(Text.mid(1, Close - 1)));
}

bool IsComment(const QByteArray &ALine) {
  const QByteArray Text = TrimBlanks(ALine);
  return Text.startsWith(';') || Text.startsWith('#');
}

bool SameName(const QString &A, const QString &B) { return A.compare(B, Qt::CaseInsensitive) == 0; }

QString KeyOf(const QByteArray &ALine) {
  if (IsComment(ALine)) return {};
  const qsizetype Equals = ALine.indexOf('=');
  return Equals < 0 ? QString() : DecodeLine(TrimBlanks(ALine.left(Equals)));
}

}  // namespace

TIniFile::TIniFile(const QString &AFileName) : FFileName(AFileName) {
  QFile File(AFileName);
  if (!File.open(QIODevice::ReadOnly)) return;
  QByteArray Bytes = File.readAll();
  if (Bytes.startsWith(CUtf8Mark)) {
    FMark = CUtf8Mark;
    Bytes.remove(0, CUtf8Mark.size());
  }
  qsizetype Start = 0;
  while (Start < Bytes.size()) {
    qsizetype End = Start;
    while (End < Bytes.size() && Bytes[End] != '\r' && Bytes[End] != '\n') ++End;
    qsizetype BreakEnd = End;
    if (BreakEnd < Bytes.size() && Bytes[BreakEnd] == '\r') ++BreakEnd;
    if (BreakEnd < Bytes.size() && Bytes[BreakEnd] == '\n') ++BreakEnd;
    FLines.append({Bytes.mid(Start, End - Start), Bytes.mid(End, BreakEnd - End)});
    Start = BreakEnd;
  }
  if (!FLines.isEmpty() && !FLines.first().Break.isEmpty()) FDefaultBreak = FLines.first().Break;
}

int TIniFile::FindSection(const QString &ASection) const {
  for (int I = 0; I < FLines.size(); ++I) {
    const std::optional<QString> Name = SectionName(FLines[I].Text);
    if (Name && SameName(*Name, ASection)) return I;
  }
  return -1;
}

int TIniFile::SectionEnd(int AHeader) const {
  int I = AHeader + 1;
  while (I < FLines.size() && !SectionName(FLines[I].Text)) ++I;
  return I;
}

int TIniFile::FindKey(int AHeader, const QString &AKey) const {
  const int End = SectionEnd(AHeader);
  for (int I = AHeader + 1; I < End; ++I)
    if (SameName(KeyOf(FLines[I].Text), AKey)) return I;
  return -1;
}

QString TIniFile::ReadString(const QString &ASection, const QString &AKey, const QString &ADefault) const {
  const int Header = FindSection(ASection);
  const int Line = Header < 0 ? -1 : FindKey(Header, AKey);
  if (Line < 0) return ADefault;
  const QByteArray &Text = FLines[Line].Text;
  return DecodeLine(TrimBlanks(Text.mid(Text.indexOf('=') + 1))).left(MaxStringLength);
}

int TIniFile::ReadInteger(const QString &ASection, const QString &AKey, int ADefault) const {
  return IntegerFromText(ReadString(ASection, AKey, QString()), ADefault);
}

bool TIniFile::ReadBool(const QString &ASection, const QString &AKey, bool ADefault) const {
  return ReadInteger(ASection, AKey, ADefault ? 1 : 0) != 0;
}

void TIniFile::InsertLine(int AIndex, const QByteArray &AText) {
  // The line before a new one must end, or the two would run together.
  if (AIndex > 0 && FLines[AIndex - 1].Break.isEmpty()) FLines[AIndex - 1].Break = FDefaultBreak;
  // A lone CR before a blank line ending in LF would read back as one CR LF, losing that line.
  const bool JoinsNext = FDefaultBreak == "\r" && AIndex < FLines.size() && FLines[AIndex].Text.isEmpty() &&
                         FLines[AIndex].Break.startsWith('\n');
  FLines.insert(AIndex, {AText, JoinsNext ? QByteArray("\r\n") : FDefaultBreak});
}

void TIniFile::WriteString(const QString &ASection, const QString &AKey, const QString &AValue) {
  QString Value = AValue;
  Value.replace(u'\r', u' ').replace(u'\n', u' ');
  const QByteArray Text = AKey.toUtf8() + '=' + Value.toUtf8();

  const int Header = FindSection(ASection);
  if (Header < 0) {
    InsertLine(FLines.size(), '[' + ASection.toUtf8() + ']');
    InsertLine(FLines.size(), Text);
    return;
  }
  const int Line = FindKey(Header, AKey);
  if (Line >= 0) {
    FLines[Line].Text = Text;
    return;
  }
  // After the section's last non-blank line, so blank lines that part it from the next section
  // stay where they are.
  int Last = SectionEnd(Header) - 1;
  while (Last > Header && TrimBlanks(FLines[Last].Text).isEmpty()) --Last;
  InsertLine(Last + 1, Text);
}

void TIniFile::WriteInteger(const QString &ASection, const QString &AKey, int AValue) {
  WriteString(ASection, AKey, QString::number(AValue));
}

void TIniFile::WriteBool(const QString &ASection, const QString &AKey, bool AValue) {
  WriteString(ASection, AKey, AValue ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::UpdateFile() const {
  QByteArray Bytes = FMark;
  for (const TLine &Line : FLines) Bytes += Line.Text + Line.Break;
  QString Reason;
  if (!ReplaceFileContents(FFileName, Bytes, &Reason))
    throw EVekError(QStringLiteral("Unable to write to %1").arg(FFileName));
}
