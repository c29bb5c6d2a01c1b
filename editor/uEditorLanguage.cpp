// The editor document's language and options: word lists into the styler, the completion list and
// the parameter hints; colours and options from the settings.

#include "editor/uEditor.h"

#include "common/uSystemColors.h"
#include "controls/uCodeMemo.h"
#include "controls/uCompletion.h"
#include "controls/uStyler.h"
#include "editor/uEditorHost.h"
#include "editor/uVocabulary.h"
#include "settings/uMemoSettings.h"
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
  FCompletion->SetWords(Vocabulary->CompletionWords());
}

void TFrmEditor::ApplyColors() {
  ApplyMemoColors(*Settings, *Memo, *MemoStylerSRC);
  FCompletion->SetBackground(ColorToQColor(Settings->ColorBackground));
  // Each group's kind word in the colour of the words it lists.
  const auto StyleColors = LanguageStyleColors(*Settings);
  for (const TCompletionGroup &Group : CompletionGroups())
    FCompletion->SetKindColor(Group.Category, ColorToQColor(StyleColors[std::size_t(Group.Style - 1)]));
}

void TFrmEditor::ApplyOptions() {
  ApplyMemoOptions(*Settings, *Memo, *MemoStylerSRC);
  Memo->SetCodeBlocks(Settings->EditorShowCodeBlocks, ColorToQColor(Settings->EditorLHBackColor));
}
