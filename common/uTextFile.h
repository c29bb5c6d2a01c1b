#pragma once
// Reading and writing the program's plain-text files.
//
// Files without a byte-order mark are in the 8-bit code page (Windows-1252, with its five
// unassigned bytes kept as the C1 control characters of the same value), so every byte of such a
// file round-trips; the exception is a file whose bytes are valid UTF-8 holding non-ASCII text,
// which is UTF-8 without a mark. UTF-8 and UTF-16 byte-order marks are recognised on reading; when
// the bytes after a mark do not decode, the whole file is read in the code page instead.

#include "common/uCommon.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <memory>
#include <optional>

// teUtf8 is UTF-8 with a byte-order mark, teUtf8NoMark without one.
enum TTextEncoding { teAnsi, teUtf8, teUtf16LE, teUtf16BE, teUtf8NoMark };

// The name the user sees: "ANSI", "UTF-8", "UTF-8 BOM" or "UTF-16".
QString EncodingName(TTextEncoding AEncoding);

// A place in a text, both counted from 1 as the user sees them; columns count characters.
struct TTextPosition {
  int Line = 1;
  int Column = 1;
  bool operator==(const TTextPosition &) const = default;
};

// Raised when text must be written in the code page but holds a character it cannot store.
class ETextEncodingError : public EVekError {
public:
  ETextEncodingError(const QString &AFileName, TTextPosition APosition);
  TTextPosition Position() const { return FPosition; }

private:
  TTextPosition FPosition;
};

QString DecodeAnsi(const QByteArray &ABytes);
// Encodes into the code page; returns nothing when some character has no byte there.
std::optional<QByteArray> EncodeAnsi(const QString &AText);
bool IsAnsiChar(char32_t ACodePoint);

// Decodes a whole file's bytes after looking at its byte-order mark. *AFalseMark tells whether
// the bytes began with a mark that the rest did not follow, so that they were read in the code
// page, mark and all.
QString DecodeText(const QByteArray &ABytes, TTextEncoding *AEncoding = nullptr, bool *AFalseMark = nullptr);
// The text of a whole file's bytes in UTF-8, decoded as DecodeText does. Bytes that are all ASCII
// are their own UTF-8 and come back as they are, without a copy.
QByteArray DecodeTextToUtf8(const QByteArray &ABytes);
// Splits at CR LF, lone CR and lone LF; a break at the very end opens no further line.
QStringList SplitLines(const QString &AText);

// The first character that the code page cannot hold, if any.
std::optional<TTextPosition> FindNonAnsiChar(const QStringList &ALines);

// Replaces a file's contents by ABytes, writing through symbolic links to their target. Only a
// regular file, or a name that holds nothing yet, is written. The new contents go to a file of a
// short name in the same folder, which then takes the old one's place with its mode, owner and
// group. When that cannot keep them (another user's file, a folder that takes no new file) or the
// file has further hard links, the file is rewritten where it stands after its old contents were
// copied beside it. On failure the old contents are on disk, false is returned and *AReason tells
// why.
bool ReplaceFileContents(const QString &AFileName, const QByteArray &ABytes, QString *AReason);

// A write past the process's file-size limit then fails like a write to a full disk instead of
// ending the program with every unsaved document. Called once at start-up.
void IgnoreFileSizeSignal();

// The system's text for an errno value.
QString SystemErrorText(int AError);

// A regular file (following symbolic links) opened for reading. Anything else, a FIFO or a device
// included, is refused without waiting on it or reading from it. Raises "Cannot open file ..."
// naming the path and the reason.
std::unique_ptr<QFile> OpenRegularFile(const QString &AFileName);
// The whole contents of a regular file, refused and raised as OpenRegularFile says.
QByteArray ReadRegularFile(const QString &AFileName);

// A file's whole text. Raises "Cannot open file ..." when the file cannot be read.
QString ReadTextFile(const QString &AFileName, TTextEncoding *AEncoding = nullptr, bool *AFalseMark = nullptr);
// A file's lines. Raises "Cannot open file ..." when the file cannot be read.
QStringList ReadTextLines(const QString &AFileName, TTextEncoding *AEncoding = nullptr);

// Writes every line followed by CR LF, replacing the file only once all of it is written.
// teAnsi writes the code page without a mark and raises ETextEncodingError (nothing written) for
// text it cannot hold; teUtf8NoMark writes UTF-8 without a mark; any other encoding (UTF-16
// included) writes UTF-8 with a byte-order mark. Other failures raise "Cannot create file ...".
void WriteTextLines(const QString &AFileName, const QStringList &ALines, TTextEncoding AEncoding = teAnsi);
