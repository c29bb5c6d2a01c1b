#include "common/uTextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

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

// Whether a character can stand in a text file: code-page bytes read in pairs give characters
// that no text holds (unassigned, private-use, most control characters) far more often than not;
// a line break in the code page, CR LF, is one such character, U+0A0D.
bool IsTextCharacter(char32_t ACodePoint) {
  if (ACodePoint < 0x20) return ACodePoint == u'\t' || ACodePoint == u'\n' || ACodePoint == u'\r' || ACodePoint == 0x0C;
  if (ACodePoint >= 0x7F && ACodePoint < 0xA0) return false;
  if (QChar::isNonCharacter(ACodePoint)) return false;
  const QChar::Category Category = QChar::category(ACodePoint);
  return Category != QChar::Other_NotAssigned && Category != QChar::Other_PrivateUse;
}

// The text after a UTF-16 mark, or nothing when those bytes are not UTF-16 text: an odd count, a
// surrogate without its partner (which the decoder lets through), or a character no text holds.
std::optional<QString> DecodeUtf16(const QByteArray &ABytes, QStringConverter::Encoding AEncoding) {
  if (ABytes.size() % 2 != 0) return std::nullopt;
  // ConvertInitialBom: a second mark right after the first is text, not another mark to drop.
  QStringDecoder Decoder(AEncoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  QString Text = Decoder.decode(ABytes);
  if (Decoder.hasError()) return std::nullopt;
  for (qsizetype I = 0; I < Text.size(); ++I) {
    char32_t CodePoint = Text[I].unicode();
    if (Text[I].isSurrogate()) {
      if (!Text[I].isHighSurrogate() || I + 1 >= Text.size() || !Text[I + 1].isLowSurrogate()) return std::nullopt;
      CodePoint = QChar::surrogateToUcs4(Text[I], Text[I + 1]);
      ++I;
    }
    if (!IsTextCharacter(CodePoint)) return std::nullopt;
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

QString NotRegularText() {
  return QStringLiteral("It is not a regular file but a pipe, a device or a socket, which this program neither "
                        "reads nor replaces.");
}

}  // namespace

QString SystemErrorText(int AError) { return QString::fromLocal8Bit(std::strerror(AError)); }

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

QString DecodeText(const QByteArray &ABytes, TTextEncoding *AEncoding, bool *AFalseMark) {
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
  if (AFalseMark) *AFalseMark = !Text && Encoding != teAnsi;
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

std::unique_ptr<QFile> OpenRegularFile(const QString &AFileName) {
  const auto Fail = [&](const QString &AReason) {
    throw EVekError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, AReason));
  };
  // Without O_NONBLOCK, opening a FIFO would wait for a writer that may never come; the type is
  // known only once the file is open, so that nothing can swap it in between.
  const int Descriptor = ::open(QFile::encodeName(AFileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (Descriptor < 0) Fail(SystemErrorText(errno));
  auto File = std::make_unique<QFile>();
  if (!File->open(Descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(Descriptor);
    Fail(File->errorString());
  }
  struct stat Info {};
  if (::fstat(Descriptor, &Info) != 0) Fail(SystemErrorText(errno));
  if (S_ISDIR(Info.st_mode)) Fail(QStringLiteral("It is a folder, not a file."));
  if (!S_ISREG(Info.st_mode)) Fail(NotRegularText());
  return File;
}

QByteArray ReadRegularFile(const QString &AFileName) {
  const std::unique_ptr<QFile> File = OpenRegularFile(AFileName);
  const QByteArray Bytes = File->readAll();
  if (File->error() != QFileDevice::NoError)
    throw EVekError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, File->errorString()));
  return Bytes;
}

QString ReadTextFile(const QString &AFileName, TTextEncoding *AEncoding, bool *AFalseMark) {
  return DecodeText(ReadRegularFile(AFileName), AEncoding, AFalseMark);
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

namespace {

// Writes all of ABytes from the start of the file; false with errno set when some could not be.
bool WriteAll(int ADescriptor, const QByteArray &ABytes) {
  const char *Data = ABytes.constData();
  qsizetype Left = ABytes.size();
  off_t Offset = 0;
  while (Left > 0) {
    const ssize_t Written = ::pwrite(ADescriptor, Data, size_t(Left), Offset);
    if (Written < 0 && errno == EINTR) continue;
    if (Written < 0) return false;
    if (Written == 0) {
      errno = ENOSPC;
      return false;
    }
    Data += Written;
    Left -= Written;
    Offset += Written;
  }
  return true;
}

// The whole contents of an open file; false with errno set when they could not be read.
bool ReadAll(int ADescriptor, QByteArray &ABytes) {
  ABytes.clear();
  char Buffer[65536];
  for (off_t Offset = 0;;) {
    const ssize_t Read = ::pread(ADescriptor, Buffer, sizeof Buffer, Offset);
    if (Read < 0 && errno == EINTR) continue;
    if (Read < 0) return false;
    if (Read == 0) return true;
    ABytes.append(Buffer, Read);
    Offset += Read;
  }
}

// A file that lasts only while a save runs. Its name is short, so that it fits beside a file
// whose own name is as long as the file system allows.
class TScratchFile {
public:
  // Creates the file in AFolder with AMode less the process's umask; Descriptor() is -1 and errno
  // tells why when the folder takes no new file.
  TScratchFile(const QByteArray &AFolder, mode_t AMode) {
    for (int Attempt = 0; Attempt < 100 && FDescriptor < 0; ++Attempt) {
      const QByteArray Path =
          AFolder + "/.vek" + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
      FDescriptor = ::open(Path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, AMode);
      if (FDescriptor >= 0) FPath = Path;
      else if (errno != EEXIST) return;
    }
  }
  ~TScratchFile() {
    const int Error = errno;
    Close();
    if (!FPath.isEmpty()) ::unlink(FPath.constData());
    errno = Error;
  }
  TScratchFile(const TScratchFile &) = delete;
  TScratchFile &operator=(const TScratchFile &) = delete;

  int Descriptor() const { return FDescriptor; }
  const QByteArray &Path() const { return FPath; }
  // Closes the file; false with errno set when its contents may not have reached the disk.
  bool Close() {
    if (FDescriptor < 0) return true;
    const bool Closed = ::close(FDescriptor) == 0;
    FDescriptor = -1;
    return Closed;
  }
  // The file now has another name or must stay: it is no longer removed.
  void Keep() { FPath.clear(); }

private:
  int FDescriptor = -1;
  QByteArray FPath;
};

// The path a name leads to once every symbolic link on the way is followed; for a name that
// leads nowhere, the last name reached, so that a new file is made where the link points.
QString FollowLinks(const QString &AFileName) {
  QString Path = AFileName;
  // As many links as the system itself follows before it calls it a loop.
  for (int Step = 0; Step < 40; ++Step) {
    const QFileInfo Info(Path);
    if (!Info.isSymLink()) break;
    Path = Info.symLinkTarget();
  }
  return Path;
}

QByteArray FolderOf(const QByteArray &APath) {
  const qsizetype Slash = APath.lastIndexOf('/');
  if (Slash < 0) return ".";
  return Slash == 0 ? QByteArray("/") : APath.left(Slash);
}

// Rewrites an existing file where it stands, which keeps its owner, group, mode and every hard
// link. Its old contents are first copied beside it when the folder allows, or else held in
// memory, and put back when the new ones cannot all be written.
bool WriteInPlace(const QByteArray &APath, const struct stat &AOld, const QByteArray &ABytes, QString *AReason) {
  const auto Fail = [&](const QString &AText) {
    *AReason = AText;
    return false;
  };
  const int Descriptor = ::open(APath.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (Descriptor < 0) return Fail(SystemErrorText(errno));
  struct Closer {
    int Descriptor;
    ~Closer() { ::close(Descriptor); }
  } Closing{Descriptor};
  struct stat Now {};
  if (::fstat(Descriptor, &Now) != 0) return Fail(SystemErrorText(errno));
  if (!S_ISREG(Now.st_mode)) return Fail(NotRegularText());
  if (Now.st_dev != AOld.st_dev || Now.st_ino != AOld.st_ino)
    return Fail(QStringLiteral("The file was replaced while it was being saved."));
  QByteArray Old;
  if (!ReadAll(Descriptor, Old))
    return Fail(SystemErrorText(errno) + QStringLiteral(": the old contents could not be kept, so nothing was written."));

  // Readable by its owner only: the file it copies may be private.
  TScratchFile Backup(FolderOf(APath), 0600);
  if (Backup.Descriptor() >= 0 && !(WriteAll(Backup.Descriptor(), Old) && ::fsync(Backup.Descriptor()) == 0 &&
                                    Backup.Close()))
    return Fail(SystemErrorText(errno) + QStringLiteral(": no backup of the old contents could be made, so nothing "
                                                         "was written."));

  if (WriteAll(Descriptor, ABytes) && ::ftruncate(Descriptor, off_t(ABytes.size())) == 0 && ::fsync(Descriptor) == 0)
    return true;
  const QString Reason = SystemErrorText(errno);
  if (WriteAll(Descriptor, Old) && ::ftruncate(Descriptor, off_t(Old.size())) == 0 && ::fsync(Descriptor) == 0)
    return Fail(Reason);
  if (Backup.Path().isEmpty()) return Fail(Reason + QStringLiteral(", and the old contents could not be put back."));
  Backup.Keep();
  return Fail(Reason + QStringLiteral(". The old contents are kept in \"%1\".").arg(QFile::decodeName(Backup.Path())));
}

}  // namespace

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

bool ReplaceFileContents(const QString &AFileName, const QByteArray &ABytes, QString *AReason) {
  const auto Fail = [&](const QString &AText) {
    *AReason = AText;
    return false;
  };
  const QByteArray Path = QFile::encodeName(FollowLinks(AFileName));
  struct stat Old {};
  const bool Exists = ::stat(Path.constData(), &Old) == 0;
  if (!Exists && errno != ENOENT) return Fail(SystemErrorText(errno));
  if (Exists && S_ISDIR(Old.st_mode)) return Fail(QStringLiteral("It is a folder, not a file."));
  if (Exists && !S_ISREG(Old.st_mode)) return Fail(NotRegularText());
  // A new file put in place by a rename would leave the other names with the old contents.
  if (Exists && Old.st_nlink > 1) return WriteInPlace(Path, Old, ABytes, AReason);

  // A new file gets the mode any new file gets there; an existing one's mode is copied below.
  TScratchFile Scratch(FolderOf(Path), 0666);
  const int Descriptor = Scratch.Descriptor();
  if (Descriptor < 0) {
    // A folder that takes no new file may still hold a file that can be written.
    if (Exists) return WriteInPlace(Path, Old, ABytes, AReason);
    return Fail(SystemErrorText(errno));
  }
  if (Exists) {
    struct stat New {};
    if (::fstat(Descriptor, &New) != 0) return Fail(SystemErrorText(errno));
    // The owner first: a change of owner clears the set-user and set-group bits of the mode.
    if ((New.st_uid != Old.st_uid || New.st_gid != Old.st_gid) && ::fchown(Descriptor, Old.st_uid, Old.st_gid) != 0)
      return WriteInPlace(Path, Old, ABytes, AReason);
    if (::fchmod(Descriptor, Old.st_mode & 07777) != 0) return WriteInPlace(Path, Old, ABytes, AReason);
  }
  if (!WriteAll(Descriptor, ABytes) || ::fsync(Descriptor) != 0 || !Scratch.Close())
    return Fail(SystemErrorText(errno));
  if (::rename(Scratch.Path().constData(), Path.constData()) != 0) return Fail(SystemErrorText(errno));
  Scratch.Keep();
  return true;
}
