// The main window's Settings command.

#include "shell/uPrincipal.h"

#include "editor/uEditor.h"
#include "editor/uVocabulary.h"
#include "settings/uConfig.h"
#include "shell/uEditorPage.h"

#include <QTabWidget>

void TFrmPrincipal::BtnSettingsClick() {
  TFrmConfig Dialog(this);
  if (Dialog.exec() != QDialog::Accepted) return;
  // The dialog leaves the layout keys as the file held them, so the window takes those back.
  ApplyLayoutSettings();
  ReloadEditorSettings();
}

void TFrmPrincipal::ReloadEditorSettings() {
  // The dialog has just written the word lists: read them again whatever their files' times say.
  TVocabulary::Reload();
  for (int Index = 0; Index < MainPages->count(); ++Index)
    if (auto *Page = qobject_cast<TEditorPage *>(MainPages->widget(Index)); Page && Page->EditorForm)
      Page->EditorForm->LoadSettings();
}
