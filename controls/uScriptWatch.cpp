#include "controls/uScriptWatch.h"

#include "controls/uCodeMemo.h"

#include <QHashFunctions>

TScriptWatch::TScriptWatch(TCodeMemo *AMemo) : QObject(AMemo), FMemo(AMemo) {
  FPause.setSingleShot(true);
  FPause.setInterval(CPauseMs);
  connect(&FPause, &QTimer::timeout, this, &TScriptWatch::ScanNow);
  connect(FMemo, &TCodeMemo::MemoChange, this, [this] {
    if (FEnabled) FPause.start();
  });
}

void TScriptWatch::SetEnabled(bool AEnabled) {
  if (AEnabled == FEnabled) return;
  FEnabled = AEnabled;
  ScanNow();
}

void TScriptWatch::ScanNow() {
  FPause.stop();
  const long Length = FMemo->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  if (FEnabled && Length <= CMaxBytes) {
    // The document's own bytes, without a copy.
    const auto *Text = reinterpret_cast<const char *>(FMemo->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    // Hashing the bytes costs a small part of reading them: a text read already (asked for again
    // by a tip, or reported late by the memo) is neither read nor reported twice.
    const std::size_t Hash = qHashBits(Text, static_cast<std::size_t>(Length));
    if (FReadHash == Hash) return;
    FFacts = ScanScript(std::string_view(Text, static_cast<std::size_t>(Length)));
    FReadHash = Hash;
  } else {
    FFacts = {};
    FReadHash.reset();
  }
  emit Scanned();
}
