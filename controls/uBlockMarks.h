#pragma once
// Marks the blocks of a script that do not close: a squiggle under the word at fault, a sign in
// the gutter and, when the mouse rests on either, a tip naming what is missing.
//
// The check reads the whole document, so it runs once typing pauses rather than per keystroke,
// and not at all on documents too large to read through quickly.

#include "controls/uScriptScan.h"

#include <QObject>
#include <QTimer>

class TCodeMemo;

class TBlockMarks : public QObject {
  Q_OBJECT

public:
  explicit TBlockMarks(TCodeMemo *AMemo);

  // Off: no marks and no checks (a config file has no blocks).
  void SetEnabled(bool AEnabled);
  // Checks now instead of after the pause.
  void CheckNow();
  const QList<TBlockFault> &Faults() const { return FFaults; }
  // What the tip says at a place of the text: the faults of its line, one per line.
  QString TipAt(int APosition) const;
  // The memo's marker that signs a line with a fault.
  int Marker() const { return FMarker; }

  static constexpr int CPauseMs = 300;
  // Larger documents are not checked.
  static constexpr long CMaxBytes = 16 * 1024 * 1024;

private:
  void Clear();
  void ShowTip(int APosition, int AX, int AY);

  TCodeMemo *FMemo;
  QTimer FPause;
  bool FEnabled = false;
  int FMarker;
  QList<TBlockFault> FFaults;
};
