// The editor document's language and options: word lists into the styler, the completion list and
// the parameter hints; colours and options from the settings.

#include "editor/uEditor.h"

#include "common/uSystemColors.h"
#include "controls/uCodeMemo.h"
#include "controls/uCompletion.h"
#include "controls/uStyler.h"
#include "editor/uEditorHost.h"
#include "editor/uVocabulary.h"
#include "settings/uSettings.h"

void TFrmEditor::CreateLanguage() {
  MemoStylerSRC = new TVekStyler(this);
  MemoStylerSRC->setObjectName("MemoStylerSRC");
  FVocabulary = TVocabulary::Design();
  MemoStylerSRC->SetTokenizer(FVocabulary->Tokenizer());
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
  const std::shared_ptr<const TVocabulary> Vocabulary = TVocabulary::Shared();
  if (Vocabulary == FVocabulary) return;
  // A function removed from the list keeps its colour while the document is open.
  QStringList Kept;
  for (const QStringList *Names : {&FVocabulary->Words(tsFunction), &std::as_const(FKeptFunctions)})
    for (const QString &Name : *Names)
      if (!Vocabulary->HasFunction(Name)) Kept.append(Name);
  FVocabulary = Vocabulary;
  FKeptFunctions = Kept;
  if (Kept.isEmpty()) {
    MemoStylerSRC->SetTokenizer(Vocabulary->Tokenizer());
  } else {
    auto Tokenizer = std::make_shared<TTokenizer>(*Vocabulary->Tokenizer());
    Tokenizer->SetWords(tsFunction, Vocabulary->Words(tsFunction) + Kept);
    MemoStylerSRC->SetTokenizer(std::move(Tokenizer));
  }
  FCompletion->SetSignatures(Vocabulary->Signatures());
  FCompletion->SetEntries(Vocabulary->Entries());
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
  // Each group's kind word in the colour of the words it lists.
  for (const TCompletionGroup &Group : CompletionGroups())
    FCompletion->SetKindColor(Group.Category, ColorToQColor(StyleColors[Group.Style - 1]));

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
