// The editor document's language and options: word lists into the styler, the completion list and
// the parameter hints; colours and options from the settings.

#include "editor/uEditor.h"

#include "common/uSystemColors.h"
#include "common/uTextFile.h"
#include "controls/uCodeMemo.h"
#include "controls/uCompletion.h"
#include "controls/uStyler.h"
#include "editor/uEditorHost.h"
#include "settings/uSettings.h"

#include <algorithm>

namespace {

// The completion list's groups, in their order: kind word, category, and the style whose words
// they list (functions come first and from their signatures).
struct TCompletionGroup {
  TTokenStyle Style;
  const char *KindWord;
  int Category;
};
const TCompletionGroup CFunctionGroup = {tsFunction, "function ", 3};
const TCompletionGroup CWordGroups[] = {
    {tsModule, "module ", 1}, {tsIdentifier, "identifier ", 2}, {tsKeyword, "keyword ", 4}, {tsConstant, "constant ", 5}};

QStringList SortedIgnoringCase(QStringList AWords) {
  std::stable_sort(AWords.begin(), AWords.end(),
                   [](const QString &A, const QString &B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
  return AWords;
}

void AddEntries(QList<TCompletionEntry> &AEntries, const TCompletionGroup &AGroup, const QStringList &AWords) {
  for (const QString &Word : SortedIgnoringCase(AWords)) {
    const QString Entry = TrimText(Word);
    if (!Entry.isEmpty()) AEntries.append({QLatin1String(AGroup.KindWord) + Entry, AGroup.Category});
  }
}

QString WordListPath(const QString &ARelativeName) { return AppDir() + ARelativeName; }

}  // namespace

void TFrmEditor::CreateLanguage() {
  MemoStylerSRC = new TVekStyler(this);
  MemoStylerSRC->setObjectName("MemoStylerSRC");
  for (const TStyleWords &Design : DesignWords()) {
    FWords[Design.Style] = Design.Words;
    if (Design.Style == tsFunction)
      for (const QString &Word : Design.Words) FFunctionKeys.insert(Word.toCaseFolded());
    MemoStylerSRC->SetWords(Design.Style, Design.Words);
  }
  FCompletion = new TCompletion(Memo);
}

void TFrmEditor::LoadSettings() {
  Memo->setLexer(nullptr);
  FCompletion->SetCompletionActive(false);
  FCompletion->SetHintsActive(false);
  Settings->Reload();
  LoadWordLists();
  ApplyColors();
  ApplyOptions();
  if (FEditorPage && !FFileName.isEmpty()) FEditorPage->SetCaption(CustomFileName());
  if (!Settings->EditorIntellisense) {
    Memo->ClearLanguage();
    return;
  }
  Memo->setLexer(MemoStylerSRC);
  FCompletion->SetCompletionActive(Settings->EditorCodeCompletion);
  FCompletion->SetHintsActive(true);
  Memo->RefreshMemo();
}

void TFrmEditor::LoadWordLists() {
  const std::pair<TTokenStyle, QString> Files[] = {{tsIdentifier, IdentifiersFileName},
                                                   {tsKeyword, KeywordsFileName},
                                                   {tsConstant, ConstantsFileName},
                                                   {tsModule, ModulesFileName},
                                                   {tsMember, MembersFileName}};
  for (const auto &[Style, Name] : Files) {
    FWords[Style] = ReadTextLines(WordListPath(Name));
    MemoStylerSRC->SetWords(Style, FWords[Style]);
  }
  const QStringList Signatures = ReadTextLines(WordListPath(FunctionsFileName));
  FCompletion->SetSignatures(Signatures);

  QList<TCompletionEntry> Entries;
  // Function names join the design names and those of earlier loads, so a function removed from
  // the list keeps its colour while the document is open.
  QStringList &Functions = FWords[tsFunction];
  for (const QString &Signature : SortedIgnoringCase(Signatures)) {
    const QString Line = TrimText(Signature);
    if (Line.isEmpty()) continue;
    Entries.append({QLatin1String(CFunctionGroup.KindWord) + Line, CFunctionGroup.Category});
    const qsizetype Bracket = Line.indexOf(u'(');
    if (Bracket <= 0) continue;
    const QString Name = Line.left(Bracket);
    if (!FFunctionKeys.contains(Name.toCaseFolded())) {
      FFunctionKeys.insert(Name.toCaseFolded());
      Functions.append(Name);
    }
  }
  MemoStylerSRC->SetWords(tsFunction, Functions);
  for (const TCompletionGroup &Group : CWordGroups) AddEntries(Entries, Group, FWords[Group.Style]);
  FCompletion->SetEntries(Entries);
}

void TFrmEditor::ApplyColors() {
  const QColor Background = ColorToQColor(Settings->ColorBackground);
  const QColor Text = ColorToQColor(Settings->ColorDefaultText);
  MemoStylerSRC->SetBackground(Background);
  MemoStylerSRC->setColor(Text, tsDefault);
  const TColor StyleColors[TVekStyler::CLanguageStyleCount] = {
      Settings->ColorSymbols,   Settings->ColorSymbols,   Settings->ColorStrings,
      Settings->ColorIdentifiers, Settings->ColorKeywords, Settings->ColorFunctions,
      Settings->ColorConstants, Settings->ColorModules,   Settings->ColorMembers};
  for (int Index = 0; Index < TVekStyler::CLanguageStyleCount; ++Index)
    MemoStylerSRC->SetStyleColor(Index, ColorToQColor(StyleColors[Index]));
  MemoStylerSRC->setColor(ColorToQColor(Settings->ColorNumbers), tsNumber);
  MemoStylerSRC->setColor(ColorToQColor(Settings->ColorComments), tsComment);
  Memo->setPaper(Background);
  Memo->setColor(Text);

  FCompletion->SetBackground(Background);
  FCompletion->SetKindColor(CFunctionGroup.Category, ColorToQColor(Settings->ColorFunctions));
  FCompletion->SetKindColor(1, ColorToQColor(Settings->ColorModules));
  FCompletion->SetKindColor(2, ColorToQColor(Settings->ColorIdentifiers));
  FCompletion->SetKindColor(4, ColorToQColor(Settings->ColorKeywords));
  FCompletion->SetKindColor(5, ColorToQColor(Settings->ColorConstants));

  Memo->SetGutterColors(ColorToQColor(Settings->ColorGutter), ColorToQColor(Settings->ColorLineNumber),
                        ColorToQColor(Settings->ColorCodeFolding));
  Memo->SetModifiedMarkColor(ColorToQColor(Settings->ColorModified));
  Memo->RefreshMemo();
}

void TFrmEditor::ApplyOptions() {
  const QColor ActiveBack = ColorToQColor(Settings->EditorLHBackColor);
  Memo->SetActiveLine(Settings->EditorLineHighlight, ColorToQColor(Settings->EditorLHTextColor), ActiveBack);
  Memo->SetEnhancedHomeKey(Settings->EditorEnhacedHomeKey);
  Memo->SetGutterVisible(Settings->EditorGutterVisible);
  Memo->SetSmartTabs(Settings->EditorSmartTabs);
  Memo->setAutoIndent(Settings->EditorAutoIndent);
  Memo->SetAntialiasing(Settings->EditorAntialiasing);
  Memo->SetCodeBlocks(Settings->EditorShowCodeBlocks, ActiveBack);
  Memo->SetTabSize(Settings->EditorTabSize);

  QFont Font(Settings->EditorFontName, Settings->EditorFontSize);
  Font.setStyleHint(QFont::TypeWriter);
  Memo->setFont(Font);
  Memo->setMarginsFont(Font);
  MemoStylerSRC->setFont(Font);
  QFont Italic = Font;
  Italic.setItalic(true);
  MemoStylerSRC->setFont(Italic, tsComment);
  Memo->RefreshMemo();
}
