#pragma once
// The main window as a first start makes it, in a fresh folder of its own, closed afterwards
// without questions.

#include "common/uCommon.h"
#include "controls/uCodeMemo.h"
#include "editor/uEditor.h"
#include "shell/uEditorPage.h"
#include "shell/uPrincipal.h"

#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class TWindowFixture {
public:
  // Starts the window; false when it never became the active window.
  bool Start() {
    FDir = std::make_unique<QTemporaryDir>();
    SetAppDir(FDir->path());
    FWindow = std::make_unique<TFrmPrincipal>();
    FWindow->ShowStored();
    return QTest::qWaitForWindowActive(FWindow.get());
  }
  void Stop() {
    for (int Index = 0; Index < FWindow->MainPages->count(); ++Index)
      if (TEditorPage *Page = this->Page(Index); Page && Page->EditorForm) Page->EditorForm->Memo->SetModified(false);
    FWindow.reset();
    SetAppDir(QString());
    FDir.reset();
  }

  TFrmPrincipal *Window() const { return FWindow.get(); }
  // A new script page, made the active one, holding ALines.
  TFrmEditor *NewEditor(const QStringList &ALines) const {
    FWindow->EditorNew(pftScript);
    TFrmEditor *Editor = FWindow->CurrentEditor();
    Editor->Memo->LoadLines(ALines);
    return Editor;
  }
  QString Path(const QString &AName) const { return FDir->filePath(AName); }
  TEditorPage *Page(int AIndex) const { return qobject_cast<TEditorPage *>(FWindow->MainPages->widget(AIndex)); }

private:
  std::unique_ptr<QTemporaryDir> FDir;
  std::unique_ptr<TFrmPrincipal> FWindow;
};
