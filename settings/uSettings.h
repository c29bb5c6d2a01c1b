#pragma once
// The user's preferences, mirrored from settings.ini in the configuration folder (ConfigDir()).
//
// Every user makes its own TSettings, which loads the file when it is made; nothing is shared in
// memory (the parsed file is, while it stays unchanged). Reading never fails and never creates
// anything: what the file lacks, or holds in a form that cannot be read, takes its default, and
// so does a number outside the range the settings dialog offers. A file that is there but cannot
// be read gives every key its default, and is then never written in this run (SavingBlocked()).

#include "common/uCommon.h"

#include <QString>
#include <QStringList>

// The files of the configuration folder (ConfigDir()).
inline const QString ConstantsFileName = QStringLiteral("constants.txt");
inline const QString FunctionsFileName = QStringLiteral("functions.txt");
inline const QString IdentifiersFileName = QStringLiteral("identifiers.txt");
inline const QString KeywordsFileName = QStringLiteral("keywords.txt");
inline const QString ModulesFileName = QStringLiteral("modules.txt");
inline const QString MembersFileName = QStringLiteral("members.txt");
inline const QString SettingsFileName = QStringLiteral("settings.ini");

// The six word lists, in the order the program creates them.
const QStringList &WordListFileNames();

class TSettings {
public:
  TSettings();

  // Reads every field from the file, overwriting what the fields held.
  void Reload();
  // Writes every field to the file, system colours as their current RGB values. Keys and lines
  // of the file that are not ours stay as they are. Raises "Unable to write to <path>" when the
  // file cannot be written; the file is then unchanged. Does nothing while saving is blocked.
  void Save() const;

  static QString FilePath();

  // From now until the program ends, Save leaves the settings file alone; AReason tells the user
  // why. The first reason given stays.
  static void BlockSaving(const QString &AReason);
  // Why the settings are not saved in this run, or empty while they are.
  static QString SavingBlocked();

  static constexpr int MinTabSize = 2;
  static constexpr int MaxTabSize = 24;
  static constexpr int MinFontSize = 8;
  static constexpr int MaxFontSize = 24;

  QString ApplicationSkin;
  bool FullNameAtTabs;
  QString ExplorerRoot;
  int ExplorerWidth;
  int CodeBlocksWidth;
  int MainWindowState;
  TColor ColorBackground;
  TColor ColorDefaultText;
  TColor ColorSymbols;
  TColor ColorNumbers;
  TColor ColorStrings;
  TColor ColorIdentifiers;
  TColor ColorKeywords;
  TColor ColorFunctions;
  TColor ColorConstants;
  TColor ColorModules;
  TColor ColorMembers;
  TColor ColorComments;
  TColor ColorGutter;
  TColor ColorModified;
  TColor ColorLineNumber;
  TColor ColorCodeFolding;
  bool EditorLineHighlight;
  TColor EditorLHTextColor;
  TColor EditorLHBackColor;
  bool EditorCodeCompletion;
  bool EditorEnhacedHomeKey;
  bool EditorGutterVisible;
  bool EditorSmartTabs;
  int EditorTabSize;
  bool EditorAutoIndent;
  QString EditorFontName;
  int EditorFontSize;
  bool EditorIntellisense;
  bool EditorAntialiasing;
  bool EditorShowCodeBlocks;
};
