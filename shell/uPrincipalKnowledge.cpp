// The main window's jumps to where a name is declared, and back.

#include "shell/uPrincipal.h"

#include "controls/uCodeMemo.h"
#include "controls/uStatusBar.h"
#include "editor/uDefinitions.h"
#include "editor/uEditor.h"
#include "shell/uEditorPage.h"

#include <QFileInfo>
#include <QMenu>
#include <QTabWidget>

namespace {

// How long a message about a jump stays in the status bar.
constexpr int CMessageMs = 5000;

QString PlaceText(const TDefinitionPlace &APlace) {
  const QString Where = APlace.FileName.isEmpty() ? QStringLiteral("this document") : QFileInfo(APlace.FileName).fileName();
  return QStringLiteral("%1    (%2, line %3)").arg(DeclarationText(APlace.Declaration), Where).arg(APlace.Declaration.Line + 1);
}

}  // namespace

void TFrmPrincipal::BtnSearchGoToDefinitionClick() {
  if (!ActiveEditor()) return;
  TFrmEditor *Editor = CurrentEditor();
  const QString Name = Editor->WordAtCaret();
  const QList<TDefinitionPlace> Places = Editor->Definitions(Name);
  if (Places.isEmpty()) {
    MainStatusBar->showMessage(Name.isEmpty() ? QStringLiteral("No name at the cursor to look for.")
                                              : QStringLiteral("No declaration of %1 found.").arg(Name),
                               CMessageMs);
    return;
  }
  const TDefinitionPlace *Chosen = &Places.first();
  if (Places.size() > 1) {
    // Several declarations: the user picks one from a short list at the cursor.
    QMenu Choice(this);
    for (const TDefinitionPlace &Place : Places) Choice.addAction(PlaceText(Place))->setData(int(&Place - Places.data()));
    const QPoint Caret(int(Editor->Memo->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0L,
                                                       Editor->Memo->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS))),
                       int(Editor->Memo->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0L,
                                                       Editor->Memo->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS))));
    const QAction *Picked = Choice.exec(Editor->Memo->viewport()->mapToGlobal(Caret));
    if (!Picked) return;
    Chosen = &Places[Picked->data().toInt()];
  }
  FJumps.append({ActivePage(), Editor->Memo->CurY()});
  JumpToDefinition(*Chosen);
}

void TFrmPrincipal::JumpToDefinition(const TDefinitionPlace &APlace) {
  // A file already open only has its tab activated.
  if (!APlace.FileName.isEmpty()) EditorOpen(APlace.FileName);
  TFrmEditor *Editor = CurrentEditor();
  Editor->Memo->SetCursor(0, APlace.Declaration.Line);
  Editor->Memo->setFocus();
}

void TFrmPrincipal::BtnSearchGoBackClick() {
  // Marks whose page has closed since are passed over.
  while (!FJumps.isEmpty()) {
    const TJumpMark Mark = FJumps.takeLast();
    if (!Mark.Page || !Mark.Page->EditorForm) continue;
    MainPages->setCurrentWidget(Mark.Page);
    Mark.Page->EditorForm->Memo->SetCursor(0, Mark.Line);
    Mark.Page->EditorForm->Memo->setFocus();
    return;
  }
  MainStatusBar->showMessage(QStringLiteral("No jump to go back from."), CMessageMs);
}
