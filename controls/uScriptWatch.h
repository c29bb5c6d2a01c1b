#pragma once
// What a document's script declares and where its blocks fail, kept up to date as the user types.
//
// Reading the whole document per keystroke would grow with its size, so the text is read again
// once typing pauses, in one pass for everyone who follows it (the block marks, the outline), and
// not at all on documents too large to read through quickly.

#include "controls/uScriptScan.h"

#include <QObject>
#include <QTimer>

#include <optional>

class TCodeMemo;

class TScriptWatch : public QObject {
  Q_OBJECT

public:
  explicit TScriptWatch(TCodeMemo *AMemo);

  // Off: the facts are empty and stay so (a config file has no blocks or declarations).
  void SetEnabled(bool AEnabled);
  bool Enabled() const { return FEnabled; }
  // Makes the facts current now instead of after the pause; a text unchanged since it was last read
  // is not read again.
  void ScanNow();
  const TScriptFacts &Facts() const { return FFacts; }

  static constexpr int CPauseMs = 300;
  static constexpr long CMaxBytes = 16 * 1024 * 1024;

signals:
  // The facts changed: read again, or emptied.
  void Scanned();

private:
  TCodeMemo *FMemo;
  QTimer FPause;
  bool FEnabled = false;
  // The hash of the text the facts were read from; nothing while they are empty.
  std::optional<std::size_t> FReadHash;
  TScriptFacts FFacts;
};
