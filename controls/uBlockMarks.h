#pragma once
// Marks the blocks of a script that do not close, as its watch finds them: a squiggle under the
// word at fault, a sign in the gutter and, when the mouse rests on either, a tip naming what is
// missing.

#include <QObject>

class TCodeMemo;
class TScriptWatch;

class TBlockMarks : public QObject {
  Q_OBJECT

public:
  TBlockMarks(TCodeMemo *AMemo, TScriptWatch *AWatch);

  // What the tip says at a place of the text: the faults of its line, one per line.
  QString TipAt(int APosition) const;
  // The memo's marker that signs a line with a fault.
  int Marker() const { return FMarker; }

private:
  void Apply();
  void ShowTip(int APosition, int AX, int AY);

  TCodeMemo *FMemo;
  TScriptWatch *FWatch;
  int FMarker;
};
