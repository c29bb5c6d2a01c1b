#pragma once
// Types and helpers shared by every part of the program.

#include <QString>
#include <functional>
#include <stdexcept>

// The kind of a document, derived from its file extension.
enum TVEKFileType { pftScript, pftInclude, pftConfig };

// The extension of a path's final name, from its last "." on, lower-cased; empty without a dot.
QString LowerExtension(const QString &APath);
// The kind a path's extension names (".src", ".inc", ".cfg", in any letter case), if any.
bool FileTypeOfPath(const QString &APath, TVEKFileType &AFileType);
// AText without the blanks and control characters at either end.
QString TrimText(const QString &AText);

// "untitled.src", "untitled.inc" or "untitled.cfg".
QString UntitledFileName(TVEKFileType AFileType);

// Where a paste puts the clipboard text.
enum TPastePosition { ppCurrent, ppBegin, ppEnd };

// The state an editor document reports to the main window.
struct TEditorInfo {
  int CursorLine = 1;    // counted from 1
  int CursorColumn = 1;  // counted from 1
  bool Modified = false;
  bool ButtonSave = false;
  bool ButtonCut = false;
  bool ButtonCopy = false;
  bool ButtonDelete = false;
  bool ButtonPaste = false;
  // How the document's file is stored: "ANSI", "UTF-8", "UTF-8 BOM" or "UTF-16".
  QString Encoding;
};

using TEditorInfoEvent = std::function<void(const TEditorInfo &)>;

// A colour: red in bits 0-7, green in 8-15, blue in 16-23. A negative value names a
// system colour by the index in its low byte.
using TColor = qint32;

constexpr TColor RGBToColor(int ARed, int AGreen, int ABlue) {
  return TColor((ARed & 0xFF) | ((AGreen & 0xFF) << 8) | ((ABlue & 0xFF) << 16));
}
constexpr int RedOf(TColor AColor) { return AColor & 0xFF; }
constexpr int GreenOf(TColor AColor) { return (AColor >> 8) & 0xFF; }
constexpr int BlueOf(TColor AColor) { return (AColor >> 16) & 0xFF; }

// Reads a whole text as a signed 32-bit integer: leading spaces, one sign, decimal digits or
// hexadecimal digits after "$", "x", "X", "0x" or "0X", nothing after the digits. Any other
// text, or a value out of range, gives ADefault.
int IntegerFromText(const QString &AText, int ADefault);

// The folder of the executable, ending with "/". SetAppDir redirects it (tests).
QString AppDir();
void SetAppDir(const QString &ADir);

// The folder of the settings file and the word lists, ending with "/". A copy of the program
// that runs from its own folder keeps "Config/" beside itself: when that folder already holds a
// Config folder, or when it is writable and not an installed program's. An installed program
// (one whose data lie in ../share/vekscripter/) uses the user's configuration folder,
// $XDG_CONFIG_HOME/vekscripter/ (by default ~/.config/vekscripter/).
QString ConfigDir();
// The folder of the help pages, ending with "/": "Help/" beside the executable when it is there,
// else the installed ../share/vekscripter/Help/; with neither, the one beside the executable.
QString HelpDir();

// The error every failing operation raises; the application shows its message.
class EVekError : public std::runtime_error {
public:
  explicit EVekError(const QString &AMessage);
  QString Message() const;
};
