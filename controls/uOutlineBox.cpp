/*
 * Keeps a drop-down of a script's non-variable declarations in step with the script watch and the
 * memo's caret. Each Scanned signal rebuilds the entries, and each change of the caret's line
 * reselects one. Activating an entry emits Jump with its line. FLines and FTexts run index for
 * index with the combo's items.
 */
#include "controls/uOutlineBox.h"

#include "controls/uCodeMemo.h"
#include "controls/uScriptWatch.h"

#include <QSignalBlocker>

#include <algorithm>

TOutlineBox::TOutlineBox(QWidget *AOwner, TCodeMemo *AMemo, TScriptWatch *AWatch)
    : QComboBox(AOwner), FMemo(AMemo), FWatch(AWatch) {
  setObjectName("CmbOutline");
  setToolTip(QStringLiteral("Outline: go to a declaration of this script"));
  setPlaceholderText(QStringLiteral("Outline"));
  // Long signatures must not widen the window: the box takes the width it is given.
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(12);
  setMaxVisibleItems(25);
  setFocusPolicy(Qt::ClickFocus);
  setVisible(false);
  connect(FWatch, &TScriptWatch::Scanned, this, &TOutlineBox::Rebuild);
  connect(FMemo, &TCodeMemo::MemoActiveLineChange, this, &TOutlineBox::FollowCaret);
  connect(this, &QComboBox::activated, this, [this](int AIndex) {
    if (AIndex >= 0 && AIndex < FLines.size()) emit Jump(FLines[AIndex]);
  });
}

int TOutlineBox::EntryLine(int AIndex) const { return AIndex >= 0 && AIndex < FLines.size() ? FLines[AIndex] : -1; }

void TOutlineBox::Rebuild() {
  setVisible(FWatch->Enabled());
  QStringList Texts;
  QList<int> Lines;
  for (const TDeclaration &Declaration : FWatch->Facts().Declarations) {
    if (Declaration.Kind == TDeclarationKind::Variable) continue;
    Texts << DeclarationText(Declaration);
    Lines << Declaration.Line;
  }
  // Typing inside a function body changes nothing here: the list is only rebuilt when it differs.
  if (Lines != FLines || Texts != FTexts) {
    // Blocked so clearing and refilling the items emit no index-change signals of their own.
    const QSignalBlocker Blocker(this);
    clear();
    addItems(Texts);
    FLines = Lines;
    FTexts = Texts;
  }
  FollowCaret();
}

void TOutlineBox::FollowCaret() {
  int Line = 0;
  int Column = 0;
  FMemo->getCursorPosition(&Line, &Column);
  const auto After = std::upper_bound(FLines.begin(), FLines.end(), Line);
  const QSignalBlocker Blocker(this);
  setCurrentIndex(static_cast<int>(After - FLines.begin()) - 1);
}
