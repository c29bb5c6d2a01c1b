// The code operations of an editor document: indentation, case conversion, line comments,
// snippet insertion and widening the selection to whole words.

#include "controls/uCodeMemo.h"
#include "controls/uSciGuards.h"
#include "editor/uEditor.h"
#include "settings/uSettings.h"

#include <QLocale>
#include <algorithm>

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

// Puts AText in place of the selection and marks the lines the selection covered. InsertText
// replaces the selection itself, so a conversion is a single undo step.
void ReplaceSelection(TCodeMemo &AMemo, const QString &AText) {
  const TLineRange Range = LineRange(AMemo);
  AMemo.InsertText(AText);
  for (int Line = Range.First; Line <= Range.Last; ++Line) AMemo.SetLineModified(Line);
}

}  // namespace

void TFrmEditor::IndentIncrease() {
  const TLineRange Range = LineRange(*Memo);
  const int Amount = Settings->EditorTabSize;
  const int StartX = Memo->SelStartX(), StartY = Memo->SelStartY();
  const int EndX = Memo->SelEndX(), EndY = Memo->SelEndY();
  for (int Line = Range.First; Line <= Range.Last; ++Line) Memo->SetLineModified(Line);
  Memo->BlockIndent(Range.First, Range.Last, Amount);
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
  for (int Line = Range.First; Line <= Range.Last; ++Line) Memo->SetLineModified(Line);
  Memo->BlockIndent(Range.First, Range.Last, -Amount);
  Memo->SetSelStart(std::max(0, StartX - StartShift), StartY);
  Memo->SetSelEnd(std::max(0, EndX - EndShift), EndY);
  Memo->SetModified(true);
  UpdateEditorInfo();
}

// Reserved: no re-indentation rule is defined for the language yet, so the command changes
// nothing and leaves the document unmodified.
void TFrmEditor::Reindent() {}

void TFrmEditor::ConvertToUppercase() {
  ReplaceSelection(*Memo, QLocale().toUpper(SelectText()));
  Memo->SetModified(true);
  UpdateEditorInfo();
}

void TFrmEditor::ConvertToLowercase() {
  ReplaceSelection(*Memo, QLocale().toLower(SelectText()));
  Memo->SetModified(true);
  UpdateEditorInfo();
}

void TFrmEditor::ConvertToCapitalize() {
  // Split and joined with line breaks kept as empty parts, so a selection ending in a line break
  // keeps it instead of joining two lines.
  QStringList Lines = SelectText().split(QStringLiteral("\r\n"));
  for (QString &Line : Lines) Line = CapitalizeLine(Line);
  ReplaceSelection(*Memo, Lines.join(QStringLiteral("\r\n")));
  Memo->SetModified(true);
  UpdateEditorInfo();
}

void TFrmEditor::Comment() {
  const TLineRange Range = LineRange(*Memo);
  {
    // One command, one undo step.
    const TUndoGroup Group(*Memo);
    for (int Line = Range.First; Line <= Range.Last; ++Line) {
      // Already commented lines are left alone, so commenting twice adds no second marker.
      if (Memo->Line(Line).startsWith(CLineComment)) continue;
      Memo->InsertTextAtXY(CLineComment, 0, Line);
      Memo->SetLineModified(Line);
    }
  }
  Memo->SetModified(true);
  UpdateEditorInfo();
}

void TFrmEditor::Uncomment() {
  const TLineRange Range = LineRange(*Memo);
  const int StartX = Memo->SelStartX(), StartY = Memo->SelStartY();
  const int EndX = Memo->SelEndX(), EndY = Memo->SelEndY();
  {
    // Removed through the selection rather than DeleteTextAtXY, which records no undo step; the
    // whole command is one step.
    const TUndoGroup Group(*Memo);
    for (int Line = Range.First; Line <= Range.Last; ++Line) {
      // Only a marker at column 0, and only one of them.
      if (!Memo->Line(Line).startsWith(CLineComment)) continue;
      Memo->SetSelStart(0, Line);
      Memo->SetSelEnd(int(CLineComment.size()), Line);
      Memo->DeleteSelection();
      Memo->SetLineModified(Line);
    }
  }
  // The caret and the selection keep their line and column numbers.
  Memo->SetSelStart(StartX, StartY);
  Memo->SetSelEnd(EndX, EndY);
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
