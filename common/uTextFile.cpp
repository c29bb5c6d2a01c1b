#include "common/uTextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <array>
#include <cerrno>
#include <cstring>

namespace {

// Characters of bytes 0x80..0x9F; the unassigned five keep their own value.
constexpr std::array<char16_t, 32> CHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int AnsiByteOf(char32_t ACodePoint) {
  if (ACodePoint < 0x80 || (ACodePoint >= 0xA0 && ACodePoint <= 0xFF)) return int(ACodePoint);
  for (int I = 0; I < int(CHighHalf.size()); ++I)
    if (CHighHalf[I] == ACodePoint) return 0x80 + I;
  return -1;
}

const QByteArray CUtf8Mark("\xEF\xBB\xBF", 3);
const QByteArray CUtf16LEMark("\xFF\xFE", 2);
const QByteArray CUtf16BEMark("\xFE\xFF", 2);

// The text after a UTF-16 mark, or nothing when those bytes are not UTF-16: an odd count, or a
// surrogate without its partner (which the decoder lets through).
std::optional<QString> DecodeUtf16(const QByteArray &ABytes, QStringConverter::Encoding AEncoding) {
  if (ABytes.size() % 2 != 0) return std::nullopt;
  // ConvertInitialBom: a second mark right after the first is text, not another mark to drop.
  QStringDecoder Decoder(AEncoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  QString Text = Decoder.decode(ABytes);
  if (Decoder.hasError()) return std::nullopt;
  for (qsizetype I = 0; I < Text.size(); ++I) {
    if (!Text[I].isSurrogate()) continue;
    if (!Text[I].isHighSurrogate() || I + 1 >= Text.size() || !Text[I + 1].isLowSurrogate()) return std::nullopt;
    ++I;
  }
  return Text;
}

// The bytes as UTF-8, or nothing when they are not valid UTF-8 (overlong forms, encoded
// surrogates and cut sequences included).
std::optional<QString> DecodeUtf8(QByteArrayView ABytes) {
  QStringDecoder Decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  QString Text = Decoder.decode(ABytes);
  if (Decoder.hasError()) return std::nullopt;
  return Text;
}

}  // namespace

ETextEncodingError::ETextEncodingError(const QString &AFileName, TTextPosition APosition)
    : EVekError(QStringLiteral("Cannot write \"%1\" in the 8-bit code page: the character at line %2, "
                               "column %3 has no place in it.")
                    .arg(AFileName)
                    .arg(APosition.Line)
                    .arg(APosition.Column)),
      FPosition(APosition) {}

QString DecodeAnsi(const QByteArray &ABytes) {
  // Latin-1 differs from the code page in 0x80..0x9F only; Qt's decoder is vectorised, so fixing
  // those few characters afterwards beats a table lookup per byte.
  QString Text = QString::fromLatin1(ABytes);
  for (QChar &Char : Text)
    if (Char.unicode() >= 0x80 && Char.unicode() < 0xA0) Char = QChar(CHighHalf[Char.unicode() - 0x80]);
  return Text;
}

bool IsAnsiChar(char32_t ACodePoint) { return AnsiByteOf(ACodePoint) >= 0; }

std::optional<QByteArray> EncodeAnsi(const QString &AText) {
  QByteArray Bytes(AText.size(), Qt::Uninitialized);
  char *Out = Bytes.data();
  for (const QChar Char : AText) {
    // A surrogate half never has a byte, so pairs need no special case here.
    const int Byte = AnsiByteOf(Char.unicode());
    if (Byte < 0) return std::nullopt;
    *Out++ = char(Byte);
  }
  return Bytes;
}

QString EncodingName(TTextEncoding AEncoding) {
  switch (AEncoding) {
    case teAnsi: break;
    case teUtf8: return QStringLiteral("UTF-8 BOM");
    case teUtf8NoMark: return QStringLiteral("UTF-8");
    case teUtf16LE:
    case teUtf16BE: return QStringLiteral("UTF-16");
  }
  return QStringLiteral("ANSI");
}

QString DecodeText(const QByteArray &ABytes, TTextEncoding *AEncoding) {
  std::optional<QString> Text;
  TTextEncoding Encoding = teAnsi;
  if (ABytes.startsWith(CUtf8Mark)) {
    Encoding = teUtf8;
    Text = DecodeUtf8(QByteArrayView(ABytes).sliced(CUtf8Mark.size()));
  } else if (ABytes.startsWith(CUtf16LEMark)) {
    Encoding = teUtf16LE;
    Text = DecodeUtf16(ABytes.mid(CUtf16LEMark.size()), QStringConverter::Utf16LE);
  } else if (ABytes.startsWith(CUtf16BEMark)) {
    Encoding = teUtf16BE;
    Text = DecodeUtf16(ABytes.mid(CUtf16BEMark.size()), QStringConverter::Utf16BE);
  } else {
    // One decoding serves ASCII and UTF-8 files alike: ASCII decodes to one character per byte,
    // as the code page would give, while any non-ASCII UTF-8 sequence yields fewer characters
    // than bytes.
    Text = DecodeUtf8(ABytes);
    if (Text && Text->size() != ABytes.size()) Encoding = teUtf8NoMark;
  }
  // What does not decode is read in the code page, mark and all, so that every byte survives.
  if (!Text) {
    Encoding = teAnsi;
    Text = DecodeAnsi(ABytes);
  }
  if (AEncoding) *AEncoding = Encoding;
  return std::move(*Text);
}

QByteArray DecodeTextToUtf8(const QByteArray &ABytes) {
  // Every mark starts with a byte beyond ASCII, so all-ASCII bytes hold no mark either. One pass
  // without a branch per byte, which the compiler turns into vector code.
  quint8 High = 0;
  for (const char Byte : ABytes) High |= quint8(Byte);
  return High < 0x80 ? ABytes : DecodeText(ABytes).toUtf8();
}

QStringList SplitLines(const QString &AText) {
  QStringList Lines;
  const qsizetype Length = AText.size();
  qsizetype Start = 0;
  for (qsizetype I = 0; I < Length; ++I) {
    const QChar C = AText[I];
    if (C != u'\r' && C != u'\n') continue;
    Lines.append(AText.mid(Start, I - Start));
    if (C == u'\r' && I + 1 < Length && AText[I + 1] == u'\n') ++I;
    Start = I + 1;
  }
  if (Start < Length) Lines.append(AText.mid(Start));
  return Lines;
}

std::optional<TTextPosition> FindNonAnsiChar(const QStringList &ALines) {
  for (int LineIndex = 0; LineIndex < ALines.size(); ++LineIndex) {
    const QString &Line = ALines[LineIndex];
    int Column = 0;
    for (qsizetype I = 0; I < Line.size(); ++I) {
      ++Column;
      char32_t CodePoint = Line[I].unicode();
      if (Line[I].isHighSurrogate() && I + 1 < Line.size() && Line[I + 1].isLowSurrogate()) {
        CodePoint = QChar::surrogateToUcs4(Line[I], Line[I + 1]);
        ++I;
      }
      if (!IsAnsiChar(CodePoint)) return TTextPosition{LineIndex + 1, Column};
    }
  }
  return std::nullopt;
}

QString ReadTextFile(const QString &AFileName, TTextEncoding *AEncoding) {
  QFile File(AFileName);
  if (!File.open(QIODevice::ReadOnly))
    throw EVekError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, File.errorString()));
  const QByteArray Bytes = File.readAll();
  if (File.error() != QFileDevice::NoError)
    throw EVekError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, File.errorString()));
  return DecodeText(Bytes, AEncoding);
}

QStringList ReadTextLines(const QString &AFileName, TTextEncoding *AEncoding) {
  return SplitLines(ReadTextFile(AFileName, AEncoding));
}

void WriteTextLines(const QString &AFileName, const QStringList &ALines, TTextEncoding AEncoding) {
  QString Text;
  for (const QString &Line : ALines) {
    Text += Line;
    Text += QLatin1String("\r\n");
  }

  QByteArray Bytes;
  switch (AEncoding) {
    case teAnsi: {
      std::optional<QByteArray> Encoded = EncodeAnsi(Text);
      if (!Encoded) throw ETextEncodingError(AFileName, FindNonAnsiChar(ALines).value_or(TTextPosition{}));
      Bytes = std::move(*Encoded);
      break;
    }
    case teUtf8NoMark: Bytes = Text.toUtf8(); break;
    case teUtf8:
    case teUtf16LE:
    case teUtf16BE: Bytes = CUtf8Mark + Text.toUtf8(); break;
  }

  QString Reason;
  if (!ReplaceFileContents(AFileName, Bytes, &Reason))
    throw EVekError(QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, Reason));
}

bool ReplaceFileContents(const QString &AFileName, const QByteArray &ABytes, QString *AReason) {
  QSaveFile File(AFileName);
  if (!File.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    *AReason = File.errorString();
    return false;
  }
  // Unbuffered, so that a short write (a full disk) shows here: a buffered write may report
  // success and leave the temporary file cut short, which commit would then put in place.
  errno = 0;
  if (File.write(ABytes) != ABytes.size()) {
    *AReason = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno))
                          : QStringLiteral("The file could not be written completely.");
    File.cancelWriting();
    return false;
  }
  if (!File.commit()) {
    *AReason = File.errorString();
    return false;
  }
  return true;
}
