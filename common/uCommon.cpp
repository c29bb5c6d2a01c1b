/*
 * Implements the shared helpers: file kinds from extensions, trimming, lenient integer parsing and
 * the program's folders. AppDir reads the override that SetAppDir stores and falls back to the
 * executable's folder. ConfigDir and HelpDir both build on AppDir, so a redirect must be set
 * before they are asked.
 */
#include "common/uCommon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// A function-local static exists on first use, so the override does not depend on the order in
// which files' statics are initialised.
QString &AppDirOverride() {
  static QString Dir;
  return Dir;
}

// Where an installed program's data lie, relative to the executable's folder.
const QString CInstalledDataDir = QStringLiteral("../share/vekscripter/");

// cleanPath drops a trailing slash, so exactly one "/" ends the result.
QString FolderPath(const QString &APath) { return QDir::cleanPath(APath) + u'/'; }

int HexDigitValue(QChar AChar) {
  const char16_t C = AChar.unicode();
  if (C >= u'0' && C <= u'9') return C - u'0';
  if (C >= u'a' && C <= u'f') return C - u'a' + 10;
  if (C >= u'A' && C <= u'F') return C - u'A' + 10;
  return -1;
}

}  // namespace

// Only the final name is searched, so "dir.x/Name.SRC" gives ".src" and "dir.x/Name" gives
// nothing.
QString LowerExtension(const QString &APath) {
  const QString Name = APath.mid(APath.lastIndexOf(u'/') + 1);
  const qsizetype Dot = Name.lastIndexOf(u'.');
  return Dot < 0 ? QString() : Name.mid(Dot).toLower();
}

namespace {

// Indexed by TVEKFileType.
const char *const CExtensions[] = {".src", ".inc", ".cfg"};

}  // namespace

// CExtensions is indexed by these enum values, so its order must follow the enum's.
bool FileTypeOfPath(const QString &APath, TVEKFileType &AFileType) {
  const QString Extension = LowerExtension(APath);
  for (const TVEKFileType Type : {pftScript, pftInclude, pftConfig}) {
    if (Extension == QLatin1String(CExtensions[Type])) {
      AFileType = Type;
      return true;
    }
  }
  return false;
}

// Every character at or below a space counts as blank, tabs, CR, LF and NUL among them; an
// all-blank text gives an empty one.
QString TrimText(const QString &AText) {
  qsizetype Start = 0;
  qsizetype End = AText.size();
  while (Start < End && AText[Start].unicode() <= u' ') ++Start;
  while (End > Start && AText[End - 1].unicode() <= u' ') --End;
  return AText.mid(Start, End - Start);
}

QString UntitledFileName(TVEKFileType AFileType) {
  return QStringLiteral("untitled") + QLatin1String(CExtensions[AFileType]);
}

int IntegerFromText(const QString &AText, int ADefault) {
  const qsizetype Length = AText.size();
  qsizetype I = 0;
  while (I < Length && AText[I] == u' ') ++I;

  bool Negative = false;
  if (I < Length && (AText[I] == u'+' || AText[I] == u'-')) {
    Negative = AText[I] == u'-';
    ++I;
  }

  bool Hex = false;
  if (I < Length && (AText[I] == u'$' || AText[I] == u'x' || AText[I] == u'X')) {
    Hex = true;
    ++I;
  } else if (I + 1 < Length && AText[I] == u'0' && (AText[I + 1] == u'x' || AText[I + 1] == u'X')) {
    Hex = true;
    I += 2;
  }
  // A text that ends after the spaces, the sign or the prefix, such as "-" or "0x", gives
  // ADefault.
  if (I >= Length) return ADefault;

  if (Hex) {
    quint32 Pattern = 0;
    int Significant = 0;
    for (; I < Length; ++I) {
      const int Digit = HexDigitValue(AText[I]);
      if (Digit < 0) return ADefault;
      // Leading zeros are not counted, so "0x000000FF" passes while a ninth significant digit,
      // which would not fit in 32 bits, gives ADefault. "$FFFFFFFF" gives -1, and so does "-$1".
      if (Significant > 0 || Digit != 0) ++Significant;
      if (Significant > 8) return ADefault;
      Pattern = (Pattern << 4) | quint32(Digit);
    }
    // The digits are a 32-bit pattern; a sign before them negates that pattern's value.
    return int(Negative ? quint32(0) - Pattern : Pattern);
  }

  qint64 Value = 0;
  // A negative magnitude may be one larger, so "-2147483648" fits and "2147483648" gives ADefault.
  // Checking after each digit keeps Value far below qint64's limit.
  const qint64 Limit = Negative ? qint64(2147483648LL) : qint64(2147483647LL);
  for (; I < Length; ++I) {
    const char16_t C = AText[I].unicode();
    if (C < u'0' || C > u'9') return ADefault;
    Value = Value * 10 + (C - u'0');
    if (Value > Limit) return ADefault;
  }
  return int(Negative ? -Value : Value);
}

QString AppDir() {
  QString Dir = AppDirOverride();
  if (Dir.isEmpty()) Dir = QCoreApplication::applicationDirPath();
  if (!Dir.endsWith(u'/')) Dir += u'/';
  return Dir;
}

void SetAppDir(const QString &ADir) { AppDirOverride() = ADir; }

QString ConfigDir() {
  const QString Base = AppDir();
  const QString Beside = Base + QStringLiteral("Config/");
  if (QFileInfo(Beside).isDir()) return Beside;
  // Being writable alone does not make a portable copy: an installed program's folder is
  // writable for root, and for a user who installed into a prefix of their own (~/.local).
  const bool Installed = QFileInfo(Base + CInstalledDataDir).isDir();
  if (!Installed && QFileInfo(Base).isWritable()) return Beside;
  return FolderPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                    QStringLiteral("/vekscripter"));
}

QString HelpDir() {
  const QString Beside = AppDir() + QStringLiteral("Help/");
  const QString Installed = FolderPath(AppDir() + CInstalledDataDir + QStringLiteral("Help"));
  // The installed folder is used only when the one beside the executable is missing and the
  // installed one exists.
  return !QFileInfo(Beside).isDir() && QFileInfo(Installed).isDir() ? Installed : Beside;
}

EVekError::EVekError(const QString &AMessage) : std::runtime_error(AMessage.toStdString()) {}

QString EVekError::Message() const { return QString::fromUtf8(what()); }
