#pragma once
// Marks the blocks of a script that do not close, as its watch finds them: a squiggle under the
// word at fault and a sign in the gutter, with the text of a tip naming what is missing.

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

  TCodeMemo *FMemo;
  TScriptWatch *FWatch;
  int FMarker;
};
