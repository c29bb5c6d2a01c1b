#pragma once
// The outline of a script: a drop-down above the document listing its program, functions with
// their parameters, constants and include and use lines in file order. It shows the declaration
// the caret is in, and choosing one asks for a jump to its line.

#include <QComboBox>

class TCodeMemo;
class TScriptWatch;

class TOutlineBox : public QComboBox {
  Q_OBJECT

public:
  TOutlineBox(QWidget *AOwner, TCodeMemo *AMemo, TScriptWatch *AWatch);

  // The line of each entry, from 0.
  int EntryLine(int AIndex) const;

signals:
  void Jump(int ALine);

private:
  void Rebuild();
  // Shows the last entry at or above the caret's line.
  void FollowCaret();

  TCodeMemo *FMemo;
  TScriptWatch *FWatch;
  QList<int> FLines;
  QStringList FTexts;
};
