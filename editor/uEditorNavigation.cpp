// Navigation of TFrmEditor: go to a line, set, revisit and remove named bookmarks.

#include "controls/uCodeMemo.h"
#include "editor/uEditor.h"

void TFrmEditor::GotoLine(int ALine) { Memo->SetCursor(0, ALine - 1); }

void TFrmEditor::SaveBookmark(const QString &ABookmarkName) {
  const int Line = Memo->CurY();
  const int Existing = Memo->MarkerAtLine(Line);
  if (ABookmarkName.isEmpty() && Existing >= 0) return Memo->DeleteMarker(Existing);
  // Refused when the line has a marker already: that one is renamed instead.
  Memo->AddMarker(Line);
  Memo->SetMarkerText(Memo->MarkerAtLine(Line), ABookmarkName);
}

void TFrmEditor::ClearBookmarks() { Memo->ClearMarkers(); }

void TFrmEditor::LoadBookmark(int AMarker) {
  const int Line = Memo->MarkerLine(AMarker);
  // A marker that no longer exists leaves the caret where it is.
  if (Line >= 0) Memo->SetCursor(0, Line);
}
