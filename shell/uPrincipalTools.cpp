// The main window's tools: the colour picker and the number converter, each taking the active
// document's selection as its starting value and putting its result in place of it, and learning
// the word lists from a folder of scripts.

#include "shell/uPrincipal.h"

#include "controls/uCodeMemo.h"
#include "controls/uSaveEncoding.h"
#include "controls/uShellTree.h"
#include "editor/uEditor.h"
#include "tools/uColorPicker.h"
#include "settings/uLearn.h"
#include "tools/uConversor.h"

namespace {

// Runs one tool's dialog, which lives only for this call, also when a step raises. Its answer
// replaces the selection, or goes in at the caret, if an editor is still active then.
template <typename TTool>
void InsertFromTool(TFrmPrincipal &AWindow) {
  TTool Dialog(&AWindow);
  QString Text;
  if (AWindow.ActiveEditor()) Text = AWindow.CurrentEditor()->Memo->Selection();
  if (Dialog.Execute(AWindow.ActiveEditor(), Text) && AWindow.ActiveEditor())
    AWindow.CurrentEditor()->Memo->InsertText(Text);
}

}  // namespace

void TFrmPrincipal::BtnToolsColorPaletteClick() { InsertFromTool<TFrmColorPicker>(*this); }

void TFrmPrincipal::BtnToolsHexConversorClick() { InsertFromTool<TFrmConversor>(*this); }

void TFrmPrincipal::BtnToolsLearnClick() {
  // The lists as they are on disk now; one that cannot be read stops here with its error, before
  // anything is scanned or written.
  TLearnedLists Existing;
  std::array<TTextEncoding, CLearnedListCount> Encodings{};
  for (int List = 0; List < CLearnedListCount; ++List)
    Existing[static_cast<std::size_t>(List)] =
        ReadTextLines(LearnedListPath(static_cast<TLearnedList>(List)), &Encodings[static_cast<std::size_t>(List)]);
  const std::optional<TLearnedLists> Chosen = LearnFromChosenFolder(this, TreeFileExplorer->RootPath(), Existing);
  if (!Chosen) return;
  bool Changed = false;
  for (int List = 0; List < CLearnedListCount; ++List) {
    const QStringList &New = (*Chosen)[static_cast<std::size_t>(List)];
    if (New.isEmpty()) continue;
    const QString Path = LearnedListPath(static_cast<TLearnedList>(List));
    const QStringList Lines = Existing[static_cast<std::size_t>(List)] + New;
    const std::optional<TTextEncoding> Encoding =
        ChooseSaveEncoding(this, Path, Lines, Encodings[static_cast<std::size_t>(List)]);
    if (!Encoding) continue;
    WriteTextLines(Path, Lines, *Encoding);
    Changed = true;
  }
  if (Changed) ReloadEditorSettings();
}
