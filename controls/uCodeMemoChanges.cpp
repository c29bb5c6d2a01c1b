// The code memo's bookkeeping of changes: modified state, line marks and bookmarks that follow
// their lines, whole-block replacements that stay one step in the undo history, and the change
// notifications it asks Scintilla for.

#include "controls/uCodeMemo.h"

#include "controls/uMemoAccessibility.h"
#include "controls/uSciGuards.h"

#include <QAccessible>
#include <QMetaObject>
#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Scintilla's flag for an undo step of the container that never merges with its neighbours.
constexpr int CUndoStepAlone = 0;

}  // namespace

void TCodeMemo::UpdateAccessibility() {
  const bool Full = MemoAccessibility::Active() && Sci(SCI_GETLENGTH) <= CFullAccessibilityBytes;
  if (Full == FFullAccessibility) return;
  FFullAccessibility = Full;
  // The interface made for the other state is cached; dropped, the next query builds the right one.
  if (QAccessibleInterface *Interface = QAccessible::queryAccessibleInterface(this))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(Interface));
  ApplyEventMask();
}

void TCodeMemo::ApplyEventMask() {
  // QScintilla's support works from the notifications after each change; the memo's own
  // bookkeeping needs only those before it.
  Sci(SCI_SETMODEVENTMASK, FFullAccessibility ? SC_MODEVENTMASKALL : CQuietEventMask);
}

void TCodeMemo::OnModified(int APosition, int AType, const char *, int ALength, int, int, int, int, int AToken) {
  if (AType & SC_MOD_CONTAINER) return OnLayoutStep(AToken ? AToken : APosition, (AType & SC_PERFORMED_UNDO) != 0);
  if ((AType & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) == 0) return;
  // A change is announced before it is made, and the one before it is complete by now.
  SettlePendingChange();
  // The lines a deletion takes are counted now, those an insertion brings once it is made.
  const bool Deletion = (AType & SC_MOD_BEFOREDELETE) != 0;
  const int Lines =
      Deletion ? int(Sci(SCI_LINEFROMPOSITION, APosition + ALength) - Sci(SCI_LINEFROMPOSITION, APosition)) : 0;
  FPending = TPendingChange{APosition, ALength, Lines, Deletion};
  NoteChange();
}

void TCodeMemo::SettlePendingChange() {
  if (!FPending) return;
  TPendingChange Change = *std::exchange(FPending, std::nullopt);
  const int Line = int(Sci(SCI_LINEFROMPOSITION, Change.Position));
  if (!Change.Deletion) Change.Lines = int(Sci(SCI_LINEFROMPOSITION, Change.Position + Change.Length)) - Line;
  if (Change.Lines != 0) UpdateLineNumberWidth();
  // A replayed block replacement puts its marks and markers back from its layout step.
  if (FReplaying) return;
  if (!Change.Deletion) {
    for (int Changed = Line; Changed <= Line + Change.Lines; ++Changed) SetLineModified(Changed);
    return;
  }
  SetLineModified(Line);
  // Scintilla drops every marker when the whole text goes, and moves those of removed lines onto
  // the line that remains.
  if (Sci(SCI_GETLENGTH) == 0)
    FMarkers.clear();
  else if (Change.Lines > 0)
    DropMergedMarkers(Line);
}

void TCodeMemo::NoteChange() {
  FModified = true;
  FActiveLineStale = true;
  FChangePending = true;
  FStatusPending = true;
  if (FBatchDepth > 0 || FSettleQueued) return;
  // A change from outside any operation of ours is still being made: its bookkeeping and reports
  // follow as soon as control returns to the event loop.
  FSettleQueued = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        FSettleQueued = false;
        if (FBatchDepth == 0) ReportPending();
      },
      Qt::QueuedConnection);
}

void TCodeMemo::DropMergedMarkers(int ALine) {
  if ((Sci(SCI_MARKERGET, ALine) & (1 << FBookmarkMarker)) == 0) return;
  bool Kept = false;
  for (auto Marker = FMarkers.begin(); Marker != FMarkers.end();) {
    if (Sci(SCI_MARKERLINEFROMHANDLE, Marker->Handle) != ALine || !std::exchange(Kept, true)) {
      ++Marker;
      continue;
    }
    Sci(SCI_MARKERDELETEHANDLE, Marker->Handle);
    Marker = FMarkers.erase(Marker);
  }
}

TCodeMemo::TLineLayout TCodeMemo::LayoutOf(int AFirst, int ACount) const {
  TLineLayout Layout;
  Layout.First = AFirst;
  Layout.Count = ACount;
  // Marked lines are found by jumping from mark to mark, never by asking every line.
  for (long Line = Sci(SCI_MARKERNEXT, AFirst, 1 << FModifiedMarker); Line >= 0 && Line < AFirst + ACount;
       Line = Sci(SCI_MARKERNEXT, Line + 1, 1 << FModifiedMarker))
    Layout.MarkedLines.append(int(Line) - AFirst);
  for (const TMarker &Marker : FMarkers) {
    const int Line = int(Sci(SCI_MARKERLINEFROMHANDLE, Marker.Handle));
    if (Line >= AFirst && Line < AFirst + ACount) Layout.Bookmarks.append({Marker.Id, Line - AFirst});
  }
  return Layout;
}

void TCodeMemo::ClearLineMarkers(const TLineLayout &ALayout) {
  // The replacement joined the block's lines, and with them their marks and bookmarks, onto one
  // or two lines: each is emptied with a single call, whatever it holds.
  const int Mask = (1 << FModifiedMarker) | (1 << FBookmarkMarker);
  const int End = ALayout.First + ALayout.Count;
  for (long Line = Sci(SCI_MARKERNEXT, ALayout.First, Mask); Line >= 0 && Line < End;
       Line = Sci(SCI_MARKERNEXT, Line + 1, Mask))
    Sci(SCI_MARKERDELETE, Line, -1);
}

void TCodeMemo::ApplyLayout(const TLineLayout &ALayout) {
  ClearLineMarkers(ALayout);
  for (const int Line : ALayout.MarkedLines) Sci(SCI_MARKERADD, ALayout.First + Line, FModifiedMarker);
  for (const auto &[Id, Line] : ALayout.Bookmarks) {
    const auto Marker =
        std::find_if(FMarkers.begin(), FMarkers.end(), [MarkerId = Id](const TMarker &A) { return A.Id == MarkerId; });
    if (Marker == FMarkers.end()) continue;
    Marker->Handle = int(Sci(SCI_MARKERADD, ALayout.First + Line, FBookmarkMarker));
  }
}

void TCodeMemo::ReplaceLines(int AFirst, const QStringList &ALines, TLineMarks AMarks) {
  const int First = std::max(0, AFirst);
  const int Count = std::min(int(ALines.size()), LineCount() - First);
  if (Count <= 0) return;
  ReplaceLines(First, Lines(First, First + Count - 1), ALines.mid(0, Count), AMarks);
}

void TCodeMemo::EditLines(int AFirst, int ALast, const std::function<void(QStringList &)> &AEdit,
                          TLineMarks AMarks) {
  const QStringList Old = Lines(AFirst, ALast);
  if (Old.isEmpty()) return;
  // A copy shares every line until the edit changes it.
  QStringList New = Old;
  AEdit(New);
  Q_ASSERT(New.size() == Old.size());
  ReplaceLines(std::max(0, AFirst), Old, New, AMarks);
}

void TCodeMemo::ReplaceLines(int AFirst, const QStringList &AOld, const QStringList &ANew, TLineMarks AMarks) {
  const int Count = int(AOld.size());
  TEditBatch Batch(*this);
  if (AOld == ANew) {
    // Nothing to replace and nothing to undo; the marks asked for are still set.
    if (AMarks == lmEveryLine)
      for (int Index = AFirst; Index < AFirst + Count; ++Index) SetLineModified(Index);
    return;
  }
  QList<int> Changed;
  for (int Index = 0; Index < Count; ++Index)
    if (AMarks == lmEveryLine || AOld[Index] != ANew[Index]) Changed.append(Index);
  ReplaceLineBlock(AFirst, Count, DocumentBytes(ANew), Changed);
}

void TCodeMemo::ReplaceLineBlock(int AFirst, int ACount, QByteArrayView AText, const QList<int> &AChanged) {
  TEditBatch Batch(*this);
  const TSelectionPlace Place = SavedSelection();
  TLineLayout Before = LayoutOf(AFirst, ACount);
  TLineLayout After = Before;
  After.MarkedLines.clear();
  std::set_union(Before.MarkedLines.begin(), Before.MarkedLines.end(), AChanged.begin(), AChanged.end(),
                 std::back_inserter(After.MarkedLines));
  // Two steps of the memo's own around the replacement: undo meets the one after it first and the
  // one before it last, redo the other way round, and each puts back the layout of its side.
  const int BeforeToken = FNextLayoutToken++;
  const int AfterToken = FNextLayoutToken++;
  {
    const TUndoGroup Group(*this);
    Sci(SCI_ADDUNDOACTION, BeforeToken, CUndoStepAlone);
    FReplaying = true;
    Replace(LineStart(AFirst), LineEnd(AFirst + ACount - 1), AText);
    SettlePendingChange();
    FReplaying = false;
    ApplyLayout(After);
    Sci(SCI_ADDUNDOACTION, AfterToken, CUndoStepAlone);
  }
  FLayoutSteps.insert(BeforeToken, {std::move(Before), true});
  FLayoutSteps.insert(AfterToken, {std::move(After), false});
  RestoreSelection(Place);
}

void TCodeMemo::OnLayoutStep(int AToken, bool AUndo) {
  const auto Step = FLayoutSteps.constFind(AToken);
  if (Step == FLayoutSteps.constEnd()) return;
  // The first step a replay meets opens it; the last one closes it with its layout.
  if (AUndo != Step->Before) {
    SettlePendingChange();
    FReplaying = true;
    return;
  }
  SettlePendingChange();
  FReplaying = false;
  ApplyLayout(Step->Layout);
}

void TCodeMemo::BlockIndent(int AFirst, int ALast, int AAmount, TLineMarks AMarks) {
  const int First = std::max(0, AFirst);
  const int Last = std::min(LineCount() - 1, ALast);
  if (AAmount == 0 || First > Last) return;
  const QString Spaces(std::max(0, AAmount), u' ');
  EditLines(
      First, Last,
      [&Spaces, AAmount](QStringList &ALines) {
        for (QString &Text : ALines) {
          if (AAmount > 0) {
            Text.prepend(Spaces);
            continue;
          }
          qsizetype Removed = 0;
          while (Removed < -qsizetype(AAmount) && Removed < Text.size() && Text[Removed] == u' ') ++Removed;
          if (Removed > 0) Text.remove(0, Removed);
        }
      },
      AMarks);
}
