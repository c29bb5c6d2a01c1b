// The code memo's searching: finding and selecting a match, replacing one or all of them, and
// marking the matches in view. Searches run over Scintilla's own UTF-8 buffer.

#include "controls/uCodeMemo.h"

#include <algorithm>

namespace {

// Scintilla's indicator that marks the matches in view (the caret line's text colour uses 8).
constexpr int CMatchIndicator = 9;
const QColor CMatchColor(0xFF, 0xB0, 0x00);

}  // namespace

void TCodeMemo::SelectFound(long AStart, long AEnd) {
  TEditBatch Batch(*this);
  Sci(SCI_ENSUREVISIBLEENFORCEPOLICY, Sci(SCI_LINEFROMPOSITION, AStart));
  Sci(SCI_SETSEL, AStart, AEnd);
  // Both ends in view where they fit, the start first.
  Sci(SCI_SCROLLRANGE, AEnd, AStart);
  ForgetCaretColumn();
}

bool TCodeMemo::FindText(const TTextSearch &ASearch, bool ADown, bool *AWrapped) {
  const long From = Sci(ADown ? SCI_GETSELECTIONEND : SCI_GETSELECTIONSTART);
  const std::optional<TTextMatch> Found = ASearch.Find(Bytes(0, Sci(SCI_GETLENGTH)), From, ADown, AWrapped);
  if (!Found) return false;
  SelectFound(long(Found->Start), long(Found->End));
  return true;
}

bool TCodeMemo::ReplaceSelection(const TTextSearch &ASearch, const QString &AReplacement) {
  const long Start = Sci(SCI_GETSELECTIONSTART);
  const long End = Sci(SCI_GETSELECTIONEND);
  if (Start == End) return false;
  const QByteArrayView Text = Bytes(0, Sci(SCI_GETLENGTH));
  const std::optional<TTextMatch> Found = ASearch.FindForward(Text, Start, End);
  if (!Found || Found->Start != Start || Found->End != End) return false;
  const QByteArray New = ASearch.Replacement(Text, *Found, ExpandTabs(AReplacement));
  TEditBatch Batch(*this);
  Sci(SCI_GOTOPOS, Replace(Start, End, New));
  ForgetCaretColumn();
  return true;
}

int TCodeMemo::ReplaceAll(const TTextSearch &ASearch, const QString &AReplacement) {
  const long Anchor = Sci(SCI_GETANCHOR);
  const long Caret = Sci(SCI_GETCURRENTPOS);
  const long SelStart = std::min(Anchor, Caret);
  const long SelEnd = std::max(Anchor, Caret);
  const bool InSelection = Sci(SCI_LINEFROMPOSITION, SelStart) != Sci(SCI_LINEFROMPOSITION, SelEnd);
  const long Length = Sci(SCI_GETLENGTH);
  const long From = InSelection ? SelStart : 0;
  const long To = InSelection ? SelEnd : Length;
  const QByteArrayView Text = Bytes(0, Length);
  // The whole lines from the first match to the last one are replaced as one block, which keeps
  // the marks and bookmarks of every line where they are; the block is built in one buffer.
  const std::optional<TTextMatch> First = ASearch.FindForward(Text, From, To);
  if (!First) return 0;
  const int FirstLine = int(Sci(SCI_LINEFROMPOSITION, First->Start));
  const long BlockStart = LineStart(FirstLine);
  QByteArray Block;
  Block.reserve(To - BlockStart);
  Block.append(Text.sliced(BlockStart, First->Start - BlockStart));
  QList<int> Changed;
  // Lines are counted through the text from match to match, which reads it once in all.
  int Line = 0;
  qsizetype Counted = First->Start;
  const int Count =
      ASearch.AppendReplaced(Block, Text, First->Start, To, ExpandTabs(AReplacement), [&](const TTextMatch &AMatch) {
        Line += int(std::count(Text.data() + Counted, Text.data() + AMatch.Start, '\n'));
        Counted = AMatch.Start;
        if (Changed.isEmpty() || Changed.last() != Line) Changed.append(Line);
      });
  // The block ends with the last match's line: the unchanged text after it is cut off again, or
  // the rest of that line added when the range ended inside it.
  const int LastLine = FirstLine + Changed.last();
  const long BlockEnd = LineEnd(LastLine);
  if (To > BlockEnd)
    Block.chop(To - BlockEnd);
  else
    Block.append(Text.sliced(To, BlockEnd - To));
  const long Growth = long(Block.size()) - (BlockEnd - BlockStart);
  TEditBatch Batch(*this);
  ReplaceLineBlock(FirstLine, LastLine - FirstLine + 1, Block, Changed);
  // The selection still holds what it held, now replaced.
  if (InSelection) Sci(SCI_SETSEL, Anchor < Caret ? Anchor : Anchor + Growth, Anchor < Caret ? Caret + Growth : Caret);
  return Count;
}

void TCodeMemo::SetMatchMarks(const std::optional<TTextSearch> &ASearch) {
  FMatchMarks.reset();
  if (ASearch && ASearch->IsValid()) FMatchMarks = ASearch;
  Sci(SCI_INDICSETSTYLE, CMatchIndicator, INDIC_FULLBOX);
  SendScintilla(SCI_INDICSETFORE, CMatchIndicator, CMatchColor);
  Sci(SCI_INDICSETALPHA, CMatchIndicator, 110);
  Sci(SCI_INDICSETUNDER, CMatchIndicator, 1);
  UpdateMatchMarks(true);
}

void TCodeMemo::UpdateMatchMarks(bool AForce) {
  if (!FMatchMarks && FMarkedFirst < 0) return;
  const long Top = Sci(SCI_GETFIRSTVISIBLELINE);
  const int First = int(Sci(SCI_DOCLINEFROMVISIBLE, Top));
  const int Last = std::min(LineCount() - 1, int(Sci(SCI_DOCLINEFROMVISIBLE, Top + Sci(SCI_LINESONSCREEN))));
  if (!AForce && First == FMarkedFirst && Last == FMarkedLast) return;
  Sci(SCI_SETINDICATORCURRENT, CMatchIndicator);
  // Marks travel with their text, so an edit may have carried some anywhere: all go, which costs
  // the same at any size.
  Sci(SCI_INDICATORCLEARRANGE, 0, Sci(SCI_GETLENGTH));
  FMarkedFirst = FMarkedLast = -1;
  if (!FMatchMarks) return;
  FMarkedFirst = First;
  FMarkedLast = Last;
  // Only the lines in view are read, so the gap in Scintilla's buffer stays where the user types.
  const long Start = LineStart(First);
  const QByteArrayView Shown = Bytes(Start, LineEnd(Last));
  FMatchMarks->ForEachMatch(Shown, 0, Shown.size(), [this, Start](const TTextMatch &AMatch) {
    Sci(SCI_INDICATORFILLRANGE, Start + long(AMatch.Start), long(AMatch.End - AMatch.Start));
  });
}

QString TCodeMemo::SearchTextAtCaret() const {
  const long Start = Sci(SCI_GETSELECTIONSTART);
  const long End = Sci(SCI_GETSELECTIONEND);
  if (Start != End && Sci(SCI_LINEFROMPOSITION, Start) == Sci(SCI_LINEFROMPOSITION, End))
    return QString::fromUtf8(Bytes(Start, End));
  const long Caret = Sci(SCI_GETCURRENTPOS);
  return QString::fromUtf8(Bytes(Sci(SCI_WORDSTARTPOSITION, Caret, 1), Sci(SCI_WORDENDPOSITION, Caret, 1)));
}
