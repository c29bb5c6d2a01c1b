// The editor document's language and options: word lists into the styler, the completion list and
// the parameter hints; colours and options from the settings.

#include "editor/uEditor.h"

#include "common/uApplication.h"
#include "common/uSystemColors.h"
#include "controls/uBlockMarks.h"
#include "controls/uCodeMemo.h"
#include "controls/uOutlineBox.h"
#include "controls/uScriptWatch.h"
#include "controls/uCompletion.h"
#include "controls/uStyler.h"
#include "editor/uEditorHost.h"
#include "editor/uVocabulary.h"
#include "settings/uMemoSettings.h"
#include "settings/uSettings.h"

#include <QBoxLayout>
#include <QToolTip>

void TFrmEditor::CreateLanguage() {
  MemoStylerSRC = new TVekStyler(this);
  MemoStylerSRC->setObjectName("MemoStylerSRC");
  FVocabulary = TVocabulary::Design();
  MemoStylerSRC->SetTokenizer(FVocabulary->Tokenizer());
  FCompletion = new TCompletion(Memo);
  FScriptWatch = new TScriptWatch(Memo);
  FCompletion->SetSource([this] { return ScriptWords(); });
  FBlockMarks = new TBlockMarks(Memo, FScriptWatch);
  // Tips wait for the mouse to rest, as tool tips do.
  Memo->SendScintilla(QsciScintillaBase::SCI_SETMOUSEDWELLTIME, 500L);
  connect(Memo, &QsciScintillaBase::SCN_DWELLSTART, this,
          [this](int, int AX, int AY) { RunGuarded([&] { ShowTip(QPoint(AX, AY)); }); });
  connect(Memo, &QsciScintillaBase::SCN_DWELLEND, this, [] { QToolTip::hideText(); });
  connect(Memo, &TCodeMemo::MemoCtrlClick, this, &TFrmEditor::DefinitionWanted);
  Outline = new TOutlineBox(this, Memo, FScriptWatch);
  static_cast<QBoxLayout *>(layout())->insertWidget(0, Outline);
  connect(Outline, &TOutlineBox::Jump, this, [this](int ALine) {
    RunGuarded([&] {
      Memo->SetCursor(0, ALine);
      Memo->setFocus();
    });
  });
}

void TFrmEditor::UpdateScriptWatch() {
  // Settings are read after the language is made; until then nothing is read.
  FScriptWatch->SetEnabled(Settings && Settings->EditorIntellisense && FFileType != pftConfig);
}

void TFrmEditor::LoadSettings() {
  Memo->setLexer(nullptr);
  FCompletion->SetCompletionActive(false);
  FCompletion->SetHintsActive(false);
  Settings->Reload();
  UpdateScriptWatch();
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
