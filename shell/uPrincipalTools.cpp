// The main window's tools: the colour picker and the number converter, each taking the active
// document's selection as its starting value and putting its result in place of it.

#include "shell/uPrincipal.h"

#include "controls/uCodeMemo.h"
#include "editor/uEditor.h"
#include "tools/uColorPicker.h"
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
