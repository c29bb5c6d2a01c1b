// Reading and writing text on any file: decoding keeps every byte (the text encodes back to the
// bytes after the mark), a file's text written back in the encoding it was read in and read
// again gives the same lines in the same encoding (UTF-16 is written as UTF-8 with a mark), and
// nothing that was read can fail to be written.

#include "common/uTextFile.h"
#include "fuzz/uFuzzTarget.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringEncoder>

namespace {

// The bytes AText stands for in AEncoding, without a mark.
QByteArray Encoded(const QString &AText, TTextEncoding AEncoding) {
  switch (AEncoding) {
    case teAnsi:
      return EncodeAnsi(AText).value_or(QByteArray("\0unencodable"));
    case teUtf16LE:
      return QStringEncoder(QStringConverter::Utf16LE).encode(AText);
    case teUtf16BE:
      return QStringEncoder(QStringConverter::Utf16BE).encode(AText);
    case teUtf8:
    case teUtf8NoMark:
      break;
  }
  return AText.toUtf8();
}

qsizetype MarkLength(TTextEncoding AEncoding) {
  switch (AEncoding) {
    case teUtf8:
      return 3;
    case teUtf16LE:
    case teUtf16BE:
      return 2;
    case teAnsi:
    case teUtf8NoMark:
      break;
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *AData, std::size_t ASize) {
  const QByteArray Bytes(reinterpret_cast<const char *>(AData), qsizetype(ASize));
  TTextEncoding Encoding = teAnsi;
  const QString Text = DecodeText(Bytes, &Encoding);
  Require(Encoded(Text, Encoding) == Bytes.mid(MarkLength(Encoding)), "decoding keeps every byte after the mark");
  const QStringList Lines = SplitLines(Text);

  static const QString FileName = QDir::temp().filePath(
      QStringLiteral("vek-fuzz-text-%1.txt").arg(QCoreApplication::applicationPid()));
  try {
    WriteTextLines(FileName, Lines, Encoding);
  } catch (const EVekError &) {
    Require(false, "text that was read can be written");
  }
  TTextEncoding Again = teAnsi;
  const QStringList Read = ReadTextLines(FileName, &Again);
  QFile::remove(FileName);
  Require(Read == Lines, "the same lines after writing and reading again");
  const bool Utf16 = Encoding == teUtf16LE || Encoding == teUtf16BE;
  // An empty text is written as an empty file, which has no mark to tell its encoding by.
  if (!Lines.isEmpty()) Require(Again == (Utf16 ? teUtf8 : Encoding), "the same encoding after writing");
  return 0;
}
