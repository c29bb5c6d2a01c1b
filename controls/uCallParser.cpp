#include "controls/uCallParser.h"

#include <string_view>
#include <vector>

namespace {

// The length of the UTF-8 sequence that starts with ALead.
int SequenceLength(unsigned char ALead) {
  if (ALead < 0xC0) return 1;
  if (ALead < 0xE0) return 2;
  if (ALead < 0xF0) return 3;
  return 4;
}

}  // namespace

QList<bool> CodeColumns(const QString &ALine, TTokenState AStart) {
  // Strings and comments do not depend on word lists, so a tokenizer without any will do.
  static const TTokenizer Tokenizer;
  const QByteArray Bytes = ALine.toUtf8();
  std::vector<unsigned char> Styles(static_cast<std::size_t>(Bytes.size()));
  std::vector<TLineInfo> Lines;
  Tokenizer.Tokenize(std::string_view(Bytes.constData(), Styles.size()), AStart, Styles.data(), Lines);

  // The encoder writes one sequence per character, a lone surrogate included (as "?"), so the
  // characters of the line and the sequences of its bytes pair up one to one.
  QList<bool> Code(ALine.size(), true);
  qsizetype Byte = 0;
  for (qsizetype I = 0; I < ALine.size() && Byte < Bytes.size(); ++I) {
    const unsigned char Style = Styles[static_cast<std::size_t>(Byte)];
    Code[I] = Style != tsString && Style != tsComment;
    if (ALine[I].isHighSurrogate() && I + 1 < ALine.size() && ALine[I + 1].isLowSurrogate()) {
      ++I;
      Code[I] = Code[I - 1];
    }
    Byte += SequenceLength(static_cast<unsigned char>(Bytes[Byte]));
  }
  return Code;
}

QList<int> OpenCalls(const QString &ALine, TTokenState AStart, int AColumn) {
  const QList<bool> Code = CodeColumns(ALine, AStart);
  const int End = qMin(AColumn, int(ALine.size()));
  QList<int> Open;
  for (int I = 0; I < End; ++I) {
    if (!Code[I]) continue;
    if (ALine[I] == u'(') Open.append(I);
    else if (ALine[I] == u')' && !Open.isEmpty()) Open.removeLast();
  }
  return Open;
}

int CallParameter(const QString &ALine, TTokenState AStart, int AParenColumn, int AColumn) {
  if (AParenColumn < 0 || AColumn <= AParenColumn || AColumn > ALine.size()) return CNotInCall;
  const QList<bool> Code = CodeColumns(ALine, AStart);
  // An edit can have turned the call's "(" into a string or comment, or removed it.
  if (ALine[AParenColumn] != u'(' || !Code[AParenColumn]) return CNotInCall;
  int Depth = 0;
  int Parameter = 0;
  for (int I = AParenColumn + 1; I < AColumn; ++I) {
    if (!Code[I]) continue;
    const QChar C = ALine[I];
    if (C == u'(') ++Depth;
    else if (C == u')' && Depth-- == 0) return CNotInCall;
    else if (C == u',' && Depth == 0) ++Parameter;
  }
  return Parameter;
}

bool IsWordChar(QChar AChar) { return AChar.isLetterOrNumber() || AChar == u'_'; }

int WordStart(const QString &ALine, int AColumn) {
  int Start = qMin(AColumn, int(ALine.size()));
  while (Start > 0 && IsWordChar(ALine[Start - 1])) --Start;
  return Start;
}

QString CallName(const QString &ALine, int AParenColumn) {
  int End = qMin(AParenColumn, int(ALine.size()));
  while (End > 0 && ALine[End - 1] == u' ') --End;
  const int Start = WordStart(ALine, End);
  return ALine.mid(Start, End - Start);
}

QList<std::pair<int, int>> SignatureParameters(const QString &ASignature) {
  QList<std::pair<int, int>> Result;
  const QList<bool> Code = CodeColumns(ASignature, {});
  int Open = 0;
  while (Open < ASignature.size() && (ASignature[Open] != u'(' || !Code[Open])) ++Open;
  if (Open == ASignature.size()) return Result;
  int Depth = 0;
  int Start = Open + 1;
  for (int I = Open + 1; I < ASignature.size(); ++I) {
    const QChar C = ASignature[I];
    // Leading blanks stay outside the parameter, so only its text turns bold.
    if (I == Start && C.isSpace()) ++Start;
    else if (!Code[I]) continue;
    else if (C == u'(') ++Depth;
    else if (C == u')' && Depth-- == 0) {
      Result.append({Start, I});
      break;
    } else if (C == u',' && Depth == 0) {
      Result.append({Start, I});
      Start = I + 1;
    }
  }
  return Result;
}
