#pragma once
// Small guards over Scintilla's modes, undone when they go out of scope.

#include <Qsci/qsciscintillabase.h>

// Keeps Scintilla's change notifications from the container while it lives. QScintilla spends
// time in proportion to a change's distance from the start of the document on each report it gets,
// and a report per line of a bulk operation costs more than the operation: bulk edits that do
// their own bookkeeping go unreported.
class TQuietEdits {
public:
  explicit TQuietEdits(const QsciScintillaBase &AEditor)
      : FEditor(AEditor), FMask(AEditor.SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK)) {
    FEditor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0ul);
  }
  ~TQuietEdits() { FEditor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, static_cast<unsigned long>(FMask)); }
  TQuietEdits(const TQuietEdits &) = delete;
  TQuietEdits &operator=(const TQuietEdits &) = delete;

private:
  const QsciScintillaBase &FEditor;
  const long FMask;
};

// Makes every change while it lives one undo step.
class TUndoGroup {
public:
  explicit TUndoGroup(const QsciScintillaBase &AEditor) : FEditor(AEditor) {
    FEditor.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
  }
  ~TUndoGroup() { FEditor.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION); }
  TUndoGroup(const TUndoGroup &) = delete;
  TUndoGroup &operator=(const TUndoGroup &) = delete;

private:
  const QsciScintillaBase &FEditor;
};
