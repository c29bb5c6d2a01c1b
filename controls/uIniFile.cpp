#include "controls/uIniFile.h"

#include "common/uCommon.h"
#include "common/uTextFile.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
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

QString KeyOf(const QByteArray &ALine) {
  if (IsComment(ALine)) return {};
  const qsizetype Equals = ALine.indexOf('=');
  return Equals < 0 ? QString() : DecodeLine(TrimBlanks(ALine.left(Equals)));
}

}  // namespace

TIniFile::TIniFile(const QString &AFileName) : FFileName(AFileName) {
  // A missing file is silently empty; one that is there but cannot be read is an error the
  // settings must know of, or they would overwrite what they could not read.
  if (!QFileInfo::exists(AFileName)) return;
  try {
    ReadFile();
  } catch (const EVekError &Error) {
    FReadError = Error.Message();
    FLines.clear();
    FMark.clear();
  }
  BuildIndex();
}

void TIniFile::ReadFile() {
  QByteArray Bytes = ReadRegularFile(FFileName);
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

void TIniFile::BuildIndex() {
  TSection *Current = nullptr;
  for (int I = 0; I < FLines.size(); ++I) {
    if (const std::optional<QString> Name = SectionName(FLines[I].Text)) {
      FHeaders.append(I);
      const QString Folded = Name->toCaseFolded();
      // Keys of a later section of the same name are never looked at.
      Current = FSections.contains(Folded) ? nullptr : &FSections.insert(Folded, {I, {}}).value();
      continue;
    }
    if (Current == nullptr) continue;
    const QString Key = KeyOf(FLines[I].Text).toCaseFolded();
    if (!Key.isEmpty() && !Current->Keys.contains(Key)) Current->Keys.insert(Key, I);
  }
}

TIniFile::TSection *TIniFile::FindSection(const QString &ASection) {
  const auto Found = FSections.find(ASection.toCaseFolded());
  return Found == FSections.end() ? nullptr : &Found.value();
}

const TIniFile::TSection *TIniFile::FindSection(const QString &ASection) const {
  const auto Found = FSections.constFind(ASection.toCaseFolded());
  return Found == FSections.constEnd() ? nullptr : &Found.value();
}

int TIniFile::SectionEnd(int AHeader) const {
  const auto Next = std::upper_bound(FHeaders.cbegin(), FHeaders.cend(), AHeader);
  return Next == FHeaders.cend() ? int(FLines.size()) : *Next;
}

int TIniFile::FindKey(const TSection &ASection, const QString &AKey) const {
  return ASection.Keys.value(AKey.toCaseFolded(), -1);
}

QString TIniFile::ReadString(const QString &ASection, const QString &AKey, const QString &ADefault) const {
  const TSection *Section = FindSection(ASection);
  const int Line = Section == nullptr ? -1 : FindKey(*Section, AKey);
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
  const auto Move = [AIndex](int &ALine) {
    if (ALine >= AIndex) ++ALine;
  };
  for (int &Header : FHeaders) Move(Header);
  for (TSection &Section : FSections) {
    Move(Section.Header);
    for (int &Line : Section.Keys) Move(Line);
  }
}

void TIniFile::WriteString(const QString &ASection, const QString &AKey, const QString &AValue) {
  QString Value = AValue;
  Value.replace(u'\r', u' ').replace(u'\n', u' ');
  const QByteArray Text = AKey.toUtf8() + '=' + Value.toUtf8();
  const QString Key = AKey.toCaseFolded();

  TSection *Section = FindSection(ASection);
  if (Section == nullptr) {
    const int Header = int(FLines.size());
    InsertLine(Header, '[' + ASection.toUtf8() + ']');
    InsertLine(Header + 1, Text);
    FHeaders.append(Header);
    FSections.insert(ASection.toCaseFolded(), {Header, {{Key, Header + 1}}});
    return;
  }
  const int Line = FindKey(*Section, AKey);
  if (Line >= 0) {
    FLines[Line].Text = Text;
    return;
  }
  // After the section's last non-blank line, so blank lines that part it from the next section
  // stay where they are.
  int Last = SectionEnd(Section->Header) - 1;
  while (Last > Section->Header && TrimBlanks(FLines[Last].Text).isEmpty()) --Last;
  InsertLine(Last + 1, Text);
  Section->Keys.insert(Key, Last + 1);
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
