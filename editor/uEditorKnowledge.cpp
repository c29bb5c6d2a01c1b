// What the editor knows of the scripts: the word under the caret or the mouse, where a name is
// declared, and the tip shown when the mouse rests on the text.

#include "editor/uEditor.h"

#include "controls/uBlockMarks.h"
#include "controls/uCompletion.h"
#include "controls/uCodeMemo.h"
#include "controls/uScriptWatch.h"
#include "editor/uDefinitions.h"
#include "editor/uScriptIndex.h"
#include "editor/uVocabulary.h"

#include <QFileInfo>
#include <QToolTip>

QString TFrmEditor::WordAt(int APosition) const {
  const long Start = Memo->SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, APosition, 1L);
  const long End = Memo->SendScintilla(QsciScintillaBase::SCI_WORDENDPOSITION, APosition, 1L);
  if (End <= Start) return {};
  QByteArray Bytes(static_cast<qsizetype>(End - Start), '\0');
  Memo->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, Start, End, Bytes.data());
  return QString::fromUtf8(Bytes);
}

QString TFrmEditor::WordAtCaret() const {
  return WordAt(static_cast<int>(Memo->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
}

QList<TDefinitionPlace> TFrmEditor::Definitions(const QString &AName) const {
  if (!FScriptWatch->Enabled() || AName.isEmpty()) return {};
  // Declarations typed since the last pause count too; an unchanged text is not read again, so
  // resting the mouse on name after name costs no reading of the document.
  FScriptWatch->ScanNow();
  const QList<TDefinitionPlace> Near =
      FindDefinitions(AName, FScriptWatch->Facts().Declarations, DocumentFolder(), ScriptsRoot());
  if (!Near.isEmpty()) return Near;
  // Then anywhere under the scripts' root, as far as it has been read.
  const TScriptIndex *Index = TScriptIndex::Current();
  return Index ? Index->Find(AName) : QList<TDefinitionPlace>();
}

QString TFrmEditor::DocumentFolder() const {
  return FIsNewFile || FFileName.isEmpty() ? QString() : QFileInfo(FFileName).absolutePath();
}

TCompletionWords TFrmEditor::ScriptWords() const {
  if (!FScriptWatch->Enabled()) return {};
  QList<TDeclaration> Declarations = FScriptWatch->Facts().Declarations;
  for (const TDefinitionPlace &Place : IncludedDeclarations(Declarations, DocumentFolder(), ScriptsRoot()))
    Declarations.append(Place.Declaration);
  return DeclaredWords(Declarations);
}

QString TFrmEditor::TipAt(int APosition) const {
  QStringList Parts;
  const QString Name = WordAt(APosition);
  const QList<TDefinitionPlace> Places = Definitions(Name);
  if (!Places.isEmpty()) {
    Parts << DefinitionTip(Places.first().Declaration);
  } else if (FScriptWatch->Enabled() && FVocabulary && !Name.isEmpty()) {
    const QString Signature = FVocabulary->CompletionWords()->Signature(Name);
    if (!Signature.isEmpty()) Parts << Signature.trimmed();
  }
  const QString Faults = FBlockMarks->TipAt(APosition);
  if (!Faults.isEmpty()) Parts << Faults;
  return Parts.join(QStringLiteral("\n\n"));
}

void TFrmEditor::ShowTip(const QPoint &APoint) {
  // The nearest place on the line under the mouse, so that the gutter's sign shows its tip too.
  const int Position =
      static_cast<int>(Memo->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINT, APoint.x(), APoint.y()));
  const QString Tip = TipAt(Position);
  // Code and comments are shown as they are written, never as markup.
  if (!Tip.isEmpty())
    QToolTip::showText(Memo->viewport()->mapToGlobal(APoint),
                       QStringLiteral("<p style='white-space:pre'>%1</p>").arg(Tip.toHtmlEscaped()), Memo);
}
