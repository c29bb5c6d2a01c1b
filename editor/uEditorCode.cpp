// The code operations of an editor document: indentation, re-indentation, case conversion, line
// comments, snippet insertion and widening the selection to whole words.

#include "controls/uCodeMemo.h"
#include "editor/uEditor.h"
#include "editor/uReindent.h"
#include "settings/uSettings.h"

#include <QLocale>
#include <algorithm>
#include <functional>

namespace {

const QString CLineComment = QStringLiteral("//");

// The space and the language's symbol characters; everything else belongs to a word.
bool IsDelimiter(QChar AChar) {
  static const QString Delimiters = QStringLiteral(" ,.<>;:/?\\|!@#$%&*()-+=[{]}");
  return Delimiters.contains(AChar);
}

struct TLineRange {
  int First;
  int Last;
};

// From the selection's upper to its lower line, both included; the caret's line without one.
TLineRange LineRange(const TCodeMemo &AMemo) {
  return {std::min(AMemo.SelStartY(), AMemo.SelEndY()), std::max(AMemo.SelStartY(), AMemo.SelEndY())};
}

// The leading spaces a negative BlockIndent of AAmount takes off AText.
int RemovableSpaces(const QString &AText, int AAmount) {
  int Count = 0;
  while (Count < AAmount && Count < AText.size() && AText[Count] == u' ') ++Count;
  return Count;
}

// Lower case throughout, then upper case for the first character and each one after a space.
// Only the space separates words, so "world.foo" stays "World.foo".
QString CapitalizeLine(const QString &ALine) {
  const QLocale Locale;
  const QString Lower = Locale.toLower(ALine);
  QString Result;
  Result.reserve(Lower.size());
  bool WordStart = true;
  for (qsizetype Index = 0; Index < Lower.size(); ++Index) {
    // A character beyond U+FFFF is converted as the pair it is.
    const qsizetype Length = Lower[Index].isHighSurrogate() && Index + 1 < Lower.size() ? 2 : 1;
    const QString Char = Lower.mid(Index, Length);
    Result += WordStart ? Locale.toUpper(Char) : Char;
    WordStart = Char == QStringLiteral(" ");
    Index += Length - 1;
  }
  return Result;
}

// Puts AConvert's result for the selected text in place of it as one block replacement that
// marks every line the selection covers; the caret ends just after the converted text with
// nothing selected. A conversion keeps the line breaks, so the block keeps its lines.
void ConvertSelection(TCodeMemo &AMemo, const std::function<QString(const QString &)> &AConvert) {
  int StartX = AMemo.SelStartX(), StartY = AMemo.SelStartY();
  int EndX = AMemo.SelEndX(), EndY = AMemo.SelEndY();
  if (EndY < StartY || (EndY == StartY && EndX < StartX)) {
    std::swap(StartX, EndX);
    std::swap(StartY, EndY);
  }
  int CaretX = 0;
  const QString Converted = AConvert(AMemo.Selection());
  AMemo.EditLines(
      StartY, EndY,
      [&](QStringList &ALines) {
        const QString Head = ALines.constFirst().left(StartX);
        const QString Tail = ALines.constLast().mid(EndX);
        ALines = Converted.split(QStringLiteral("\r\n"));
        Q_ASSERT(ALines.size() == EndY - StartY + 1);
        ALines.first().prepend(Head);
        CaretX = int(ALines.constLast().size());
        ALines.last().append(Tail);
      },
      TCodeMemo::lmEveryLine);
  AMemo.SetCursor(CaretX, EndY);
}

}  // namespace

void TFrmEditor::IndentIncrease() {
  const TLineRange Range = LineRange(*Memo);
  const int Amount = Settings->EditorTabSize;
  const int StartX = Memo->SelStartX(), StartY = Memo->SelStartY();
  const int EndX = Memo->SelEndX(), EndY = Memo->SelEndY();
  Memo->BlockIndent(Range.First, Range.Last, Amount, TCodeMemo::lmEveryLine);
  // Both ends follow the text they stood on.
  Memo->SetSelStart(StartX + Amount, StartY);
  Memo->SetSelEnd(EndX + Amount, EndY);
  Memo->SetModified(true);
  UpdateEditorInfo();
}

void TFrmEditor::IndentDecrease() {
  const TLineRange Range = LineRange(*Memo);
  const int Amount = Settings->EditorTabSize;
  const int StartX = Memo->SelStartX(), StartY = Memo->SelStartY();
  const int EndX = Memo->SelEndX(), EndY = Memo->SelEndY();
  // Each end moves by what its own line loses, so it stays on the same character even where the
  // line had fewer spaces than a tab.
  const int StartShift = RemovableSpaces(Memo->Line(StartY), Amount);
  const int EndShift = RemovableSpaces(Memo->Line(EndY), Amount);
  Memo->BlockIndent(Range.First, Range.Last, -Amount, TCodeMemo::lmEveryLine);
  Memo->SetSelStart(std::max(0, StartX - StartShift), StartY);
  Memo->SetSelEnd(std::max(0, EndX - EndShift), EndY);
  Memo->SetModified(true);
  UpdateEditorInfo();
}

void TFrmEditor::Reindent() {
  const bool Selected = Memo->SelStartX() != Memo->SelEndX() || Memo->SelStartY() != Memo->SelEndY();
  const TLineRange Range = Selected ? LineRange(*Memo) : TLineRange{0, Memo->LineCount() - 1};
  const QStringList Old = Memo->Lines(0, Range.Last);
  const QStringList New = TReindenter({Settings->EditorTabSize, Memo->indentationsUseTabs()})
                              .Reindent(Old, Range.First, Range.Last);
  // Only the stretch from the first to the last changed line is replaced, as one step.
  int First = 0;
  int Last = int(New.size()) - 1;
  while (First <= Last && New[First] == Old[Range.First + First]) ++First;
  while (Last >= First && New[Last] == Old[Range.First + Last]) --Last;
  if (First > Last) return;

  // Each end of the selection stays on its character, except that the start of a line stays the
  // start of its line (so whole selected lines stay selected); an end inside the old indentation
  // stays inside the new one.
  const auto Shifted = [&](int AX, int AY) {
    const int Index = AY - Range.First;
    if (AX == 0 || Index < First || Index > Last) return AX;
    const int OldBlanks = LeadingBlanks(Old[AY]);
    const int NewBlanks = LeadingBlanks(New[Index]);
    return AX >= OldBlanks ? AX - OldBlanks + NewBlanks : std::min(AX, NewBlanks);
  };
  const int StartX = Shifted(Memo->SelStartX(), Memo->SelStartY()), StartY = Memo->SelStartY();
  const int EndX = Shifted(Memo->SelEndX(), Memo->SelEndY()), EndY = Memo->SelEndY();
  Memo->ReplaceLines(Range.First + First, New.mid(First, Last - First + 1));
  Memo->SetSelStart(StartX, StartY);
  Memo->SetSelEnd(EndX, EndY);
  Memo->SetModified(true);
  UpdateEditorInfo();
}

void TFrmEditor::ConvertToUppercase() {
  SelectText();
  ConvertSelection(*Memo, [](const QString &AText) { return QLocale().toUpper(AText); });
  Memo->SetModified(true);
  UpdateEditorInfo();
}

void TFrmEditor::ConvertToLowercase() {
  SelectText();
  ConvertSelection(*Memo, [](const QString &AText) { return QLocale().toLower(AText); });
  Memo->SetModified(true);
  UpdateEditorInfo();
}

void TFrmEditor::ConvertToCapitalize() {
  SelectText();
  ConvertSelection(*Memo, [](const QString &AText) {
    // Line by line, so every line starts a word.
    QStringList Lines = AText.split(QStringLiteral("\r\n"));
    for (QString &Line : Lines) Line = CapitalizeLine(Line);
    return Lines.join(QStringLiteral("\r\n"));
  });
  Memo->SetModified(true);
  UpdateEditorInfo();
}

void TFrmEditor::Comment() {
  const TLineRange Range = LineRange(*Memo);
  int LastCommented = -1;
  Memo->EditLines(Range.First, Range.Last, [&](QStringList &ALines) {
    for (int Index = 0; Index < ALines.size(); ++Index) {
      // Already commented lines are left alone, so commenting twice adds no second marker.
      if (ALines[Index].startsWith(CLineComment)) continue;
      ALines[Index].prepend(CLineComment);
      LastCommented = Range.First + Index;
    }
  });
  // The caret ends just after the marker put in last, with nothing selected.
  if (LastCommented >= 0) Memo->SetCursor(int(CLineComment.size()), LastCommented);
  Memo->SetModified(true);
  UpdateEditorInfo();
}

void TFrmEditor::Uncomment() {
  const TLineRange Range = LineRange(*Memo);
  // Only a marker at column 0, and only one of them; the caret and the selection keep their line
  // and column numbers.
  Memo->EditLines(Range.First, Range.Last, [](QStringList &ALines) {
    for (QString &Line : ALines)
      if (Line.startsWith(CLineComment)) Line.remove(0, CLineComment.size());
  });
  Memo->SetModified(true);
  UpdateEditorInfo();
}

void TFrmEditor::InsertBlock(const QString &AText) {
  // The text goes in as it is; the memo's change report marks the document modified.
  Memo->InsertText(AText);
  // The request usually comes from the snippets panel, which holds the focus.
  if (Memo->isVisible()) Memo->setFocus();
}

QString TFrmEditor::SelectText() {
  int StartX = Memo->SelStartX(), StartY = Memo->SelStartY();
  int EndX = Memo->SelEndX(), EndY = Memo->SelEndY();
  if (EndY < StartY) {
    std::swap(StartX, EndX);
    std::swap(StartY, EndY);
  } else if (EndY == StartY && EndX < StartX) {
    std::swap(StartX, EndX);
  }

  // Back to just after the nearest delimiter at or before the start, else to the line's start.
  const QString StartLine = Memo->Line(StartY);
  int NewStartX = 0;
  for (int Index = StartX; Index >= 0; --Index)
    if (Index < StartLine.size() && IsDelimiter(StartLine[Index])) {
      NewStartX = Index + 1;
      break;
    }

  // Forward to just before the nearest delimiter at or after the end, else to the line's end.
  // An end at column 0 looks from the first character on.
  const QString EndLine = Memo->Line(EndY);
  const int Length = int(EndLine.size());
  int NewEndX = EndX;
  for (int Index = std::max(EndX, 1); Index <= Length; ++Index) {
    if (IsDelimiter(EndLine[Index - 1])) {
      NewEndX = Index - 1;
      break;
    }
    NewEndX = Index;
  }

  // The ends may cross (a caret beside a delimiter): the memo then selects between them in
  // document order, which is the delimiter itself.
  Memo->SetSelStart(NewStartX, StartY);
  Memo->SetSelEnd(NewEndX, EndY);
  return Memo->Selection();
}
