#pragma once
// Re-indentation of VEKScript from its block structure, without a window: lines in, lines out.
//
// program, function, if, for, foreach, while, case, repeat and do open a block; endprogram,
// endfunction, endif, endfor, endforeach, endwhile, endcase, until and dowhile close the nearest
// open block of their own kind, together with any block left open inside it (a closing word with
// no such block is ignored); else and elseif stand at the level of their if. Inside a case, a
// label line (one whose first colon is not part of ":=" or "::", such as "1:" or "default:")
// stands one level in from the case and the statements under it two. Words count in any letter
// case and only outside comments and strings, as the language's tokenizer finds them, so a whole
// "if ... endif" on one line leaves the level as it was.
//
// Each line gets its level's indentation in place of its own leading blanks (spaces and tabs);
// the rest of the line is kept as it is. A blank line becomes empty. A line that starts inside a
// block comment or a string keeps its text, since its leading blanks belong to that comment or
// string.

#include "controls/uTokenizer.h"

#include <QStringList>

struct TIndentStyle {
  // Columns per level when indenting with spaces.
  int Width = 8;
  // One tab per level instead of spaces.
  bool UseTabs = false;
};

// How many spaces and tabs a line starts with.
int LeadingBlanks(const QString &ALine);

class TReindenter {
public:
  explicit TReindenter(TIndentStyle AStyle);

  // The lines AFirst..ALast of ALines (kept within them) re-indented, one result per line; the
  // lines above AFirst decide the level the first of them starts at, and lines below ALast are
  // not needed. Lines hold no line breaks.
  QStringList Reindent(const QStringList &ALines, int AFirst, int ALast) const;

private:
  QString Indentation(int ALevel) const;

  TIndentStyle FStyle;
  // Knows the block words as keywords, and no other word.
  TTokenizer FTokenizer;
};
