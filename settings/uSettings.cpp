#include "settings/uSettings.h"

#include "common/uFileStamp.h"
#include "common/uSystemColors.h"
#include "controls/uIniFile.h"

#include <array>
#include <memory>
#include <optional>
#include <variant>

namespace {

// Wider than any screen, small enough that the window's sums of widths cannot overflow.
constexpr int CMaxPanelWidth = 100000;

enum TKeyForm { kfString, kfInteger, kfColor, kfBoolean };

using TMember = std::variant<QString TSettings::*, int TSettings::*, bool TSettings::*>;

struct TKey {
  const char *Section;
  const char *Name;
  TKeyForm Form;
  TMember Member;
  int Default;                    // integers, colours and booleans
  const char *StringDefault = "";  // strings
  // The values an integer may take; others read as the default. The widest range would let a
  // value hang the editor (a tab of a million columns) or overflow a window's arithmetic.
  int Min = 0;
  int Max = 0;
};

// Every key once, in the order of a newly written file.
const std::array<TKey, 36> CKeys = {{
    {"SYSTEM", "Appearance", kfString, &TSettings::ApplicationSkin, 0, "Darkroom"},
    {"SYSTEM", "ExplorerRoot", kfString, &TSettings::ExplorerRoot, 0, ""},
    {"SYSTEM", "ExplorerWidth", kfInteger, &TSettings::ExplorerWidth, 210, "", 0, CMaxPanelWidth},
    {"SYSTEM", "CodeBlocksWidth", kfInteger, &TSettings::CodeBlocksWidth, 210, "", 0, CMaxPanelWidth},
    {"SYSTEM", "FullNameAtTabs", kfBoolean, &TSettings::FullNameAtTabs, 0},
    {"SYSTEM", "MainWindowState", kfInteger, &TSettings::MainWindowState, 0, "", 0, 2},
    {"COLORS", "Background", kfColor, &TSettings::ColorBackground, 0},
    {"COLORS", "DefaultText", kfColor, &TSettings::ColorDefaultText, 14803425},
    {"COLORS", "Symbols", kfColor, &TSettings::ColorSymbols, 255},
    {"COLORS", "Numbers", kfColor, &TSettings::ColorNumbers, 16711935},
    {"COLORS", "Strings", kfColor, &TSettings::ColorStrings, 65535},
    {"COLORS", "Identifiers", kfColor, &TSettings::ColorIdentifiers, 255},
    {"COLORS", "Keywords", kfColor, &TSettings::ColorKeywords, 16776960},
    {"COLORS", "Functions", kfColor, &TSettings::ColorFunctions, 65280},
    {"COLORS", "Constants", kfColor, &TSettings::ColorConstants, 26367},
    {"COLORS", "Modules", kfColor, &TSettings::ColorModules, 16744448},
    {"COLORS", "Members", kfColor, &TSettings::ColorMembers, 32768},
    {"COLORS", "Comments", kfColor, &TSettings::ColorComments, 3355443},
    {"COLORS", "Gutter", kfColor, &TSettings::ColorGutter, 3355443},
    {"COLORS", "Modified", kfColor, &TSettings::ColorModified, 65535},
    {"COLORS", "LineNumber", kfColor, &TSettings::ColorLineNumber, 8421504},
    {"COLORS", "CodeFolding", kfColor, &TSettings::ColorCodeFolding, 3355443},
    {"EDITOR", "LHTextColor", kfColor, &TSettings::EditorLHTextColor, 16777215},
    {"EDITOR", "LHBackColor", kfColor, &TSettings::EditorLHBackColor, 1644825},
    {"EDITOR", "TabSize", kfInteger, &TSettings::EditorTabSize, 8, "", TSettings::MinTabSize, TSettings::MaxTabSize},
    {"EDITOR", "LineHighlight", kfBoolean, &TSettings::EditorLineHighlight, 1},
    {"EDITOR", "CodeCompletion", kfBoolean, &TSettings::EditorCodeCompletion, 1},
    {"EDITOR", "EnhacedHomeKey", kfBoolean, &TSettings::EditorEnhacedHomeKey, 1},
    {"EDITOR", "VisibleGutter", kfBoolean, &TSettings::EditorGutterVisible, 1},
    {"EDITOR", "AutoIndent", kfBoolean, &TSettings::EditorAutoIndent, 1},
    {"EDITOR", "SmartTabs", kfBoolean, &TSettings::EditorSmartTabs, 1},
    {"EDITOR", "Intellisense", kfBoolean, &TSettings::EditorIntellisense, 1},
    {"EDITOR", "Antialiasing", kfBoolean, &TSettings::EditorAntialiasing, 1},
    {"EDITOR", "ShowCodeBlocks", kfBoolean, &TSettings::EditorShowCodeBlocks, 1},
    {"EDITOR", "FontName", kfString, &TSettings::EditorFontName, 0, "Courier New"},
    {"EDITOR", "FontSize", kfInteger, &TSettings::EditorFontSize, 10, "", TSettings::MinFontSize, TSettings::MaxFontSize},
}};

void ReadKey(const TIniFile &AIni, const TKey &AKey, TSettings &ASettings) {
  const QString Section = QLatin1String(AKey.Section);
  const QString Name = QLatin1String(AKey.Name);
  switch (AKey.Form) {
    case kfString:
      ASettings.*std::get<QString TSettings::*>(AKey.Member) =
          AIni.ReadString(Section, Name, QString::fromUtf8(AKey.StringDefault));
      break;
    case kfInteger: {
      const int Value = AIni.ReadInteger(Section, Name, AKey.Default);
      ASettings.*std::get<int TSettings::*>(AKey.Member) = Value >= AKey.Min && Value <= AKey.Max ? Value : AKey.Default;
      break;
    }
    case kfColor:
      ASettings.*std::get<int TSettings::*>(AKey.Member) = AIni.ReadInteger(Section, Name, AKey.Default);
      break;
    case kfBoolean:
      ASettings.*std::get<bool TSettings::*>(AKey.Member) = AIni.ReadBool(Section, Name, AKey.Default != 0);
      break;
  }
}

void WriteKey(TIniFile &AIni, const TKey &AKey, const TSettings &ASettings) {
  const QString Section = QLatin1String(AKey.Section);
  const QString Name = QLatin1String(AKey.Name);
  switch (AKey.Form) {
    case kfString:
      AIni.WriteString(Section, Name, ASettings.*std::get<QString TSettings::*>(AKey.Member));
      break;
    case kfInteger:
      AIni.WriteInteger(Section, Name, ASettings.*std::get<int TSettings::*>(AKey.Member));
      break;
    case kfColor:
      // The file only ever receives fixed RGB values; the field keeps its system colour.
      AIni.WriteInteger(Section, Name, ColorToRGB(ASettings.*std::get<int TSettings::*>(AKey.Member)));
      break;
    case kfBoolean:
      AIni.WriteBool(Section, Name, ASettings.*std::get<bool TSettings::*>(AKey.Member));
      break;
  }
}

// The settings file as last parsed, shared by every TSettings while the file stays as it was: a
// large file is then read once, not once per document.
struct TParsedFile {
  std::optional<TFileStamp> Stamp;
  // Whether the stamp tells every later change: the file had not changed shortly before.
  bool Settled = false;
  std::shared_ptr<const TIniFile> Ini;
};

TParsedFile &Parsed() {
  static TParsedFile File;
  return File;
}

std::shared_ptr<const TIniFile> ParsedSettingsFile() {
  const QString Path = TSettings::FilePath();
  // Taken before reading, so a file that changes while it is read is read again next time.
  const timespec Now = TFileStamp::Now();
  TFileStamp Stamp(Path);
  TParsedFile &File = Parsed();
  if (File.Ini != nullptr && File.Settled && File.Stamp == Stamp) return File.Ini;
  File.Ini = std::make_shared<const TIniFile>(Path);
  File.Settled = !Stamp.Unsettled(Now);
  File.Stamp = std::move(Stamp);
  return File.Ini;
}

// Why the settings file of a path is not to be written in this run.
struct TSavingBlock {
  QString Path;
  QString Reason;
};

TSavingBlock &SavingBlock() {
  static TSavingBlock Block;
  return Block;
}

}  // namespace

const QStringList &WordListFileNames() {
  static const QStringList Names = {ConstantsFileName,   FunctionsFileName, IdentifiersFileName,
                                    KeywordsFileName,    ModulesFileName,   MembersFileName};
  return Names;
}

TSettings::TSettings() { Reload(); }

QString TSettings::FilePath() { return ConfigDir() + SettingsFileName; }

void TSettings::Reload() {
  const std::shared_ptr<const TIniFile> Ini = ParsedSettingsFile();
  // What could not be read is never overwritten: the keys take their defaults, and the file is
  // left alone for the rest of the run.
  if (!Ini->ReadError().isEmpty())
    BlockSaving(Ini->ReadError() +
                QStringLiteral("\n\nThe program runs on the default settings and leaves this file as it is until "
                               "it is started again."));
  for (const TKey &Key : CKeys) ReadKey(*Ini, Key, *this);
}

void TSettings::Save() const {
  if (!SavingBlocked().isEmpty()) return;
  TIniFile Ini(*ParsedSettingsFile());
  if (!Ini.ReadError().isEmpty()) throw EVekError(Ini.ReadError());
  for (const TKey &Key : CKeys) WriteKey(Ini, Key, *this);
  Parsed().Ini.reset();
  Ini.UpdateFile();
}

void TSettings::BlockSaving(const QString &AReason) {
  TSavingBlock &Block = SavingBlock();
  if (Block.Path == FilePath() && !Block.Reason.isEmpty()) return;
  Block = {FilePath(), AReason};
}

QString TSettings::SavingBlocked() {
  const TSavingBlock &Block = SavingBlock();
  return Block.Path == FilePath() ? Block.Reason : QString();
}
