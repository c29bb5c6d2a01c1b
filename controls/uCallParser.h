#pragma once
// Reads the calls in one line of VEKScript for the parameter hints: which calls are open at a
// column, which parameter a column is in, and the name called. It needs no window.
//
// Functions take a line's text without its line end, columns are UTF-16 indexes into it, and the
// tokenizer's state at the line's start (a line can start inside a block comment). What is a
// string or a comment is the tokenizer's decision: parentheses and commas count only outside them.

#include "controls/uTokenizer.h"

#include <QList>
#include <QString>

#include <utility>

// For each UTF-16 unit of ALine, whether it is code, i.e. the tokenizer puts it in no string and
// no comment when the line starts in AStart. Both units of a surrogate pair get the same answer.
QList<bool> CodeColumns(const QString &ALine, TTokenState AStart);

// The "(" columns of the calls still open before column AColumn, outermost first.
QList<int> OpenCalls(const QString &ALine, TTokenState AStart, int AColumn);

// What CallParameter returns when the column is not in the call.
constexpr int CNotInCall = -1;

// The index of the parameter that column AColumn is in, for the call whose "(" is at column
// AParenColumn: the number of the call's own commas before AColumn. CNotInCall when that column
// holds no "(" in code, when AColumn is not in (AParenColumn, ALine.size()], or when the call's
// ")" comes before AColumn.
int CallParameter(const QString &ALine, TTokenState AStart, int AParenColumn, int AColumn);

// Whether a character belongs to a name.
bool IsWordChar(QChar AChar);
// The start of the name that ends at column AColumn of ALine (AColumn itself when none does).
int WordStart(const QString &ALine, int AColumn);
// The name before the "(" at column AParenColumn, spaces between them allowed; empty when there
// is none.
QString CallName(const QString &ALine, int AParenColumn);

// The parameters of a signature such as "Foo(a, b)": its parameter list split at its own commas,
// as [start, end) column pairs without leading blanks. Empty when the signature has no "("; when
// the list has no ")", its last parameter is left out.
QList<std::pair<int, int>> SignatureParameters(const QString &ASignature);
