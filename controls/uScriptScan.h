#pragma once
// What a script says about itself, read through the tokenizer so that comments and strings never
// count: the code tokens of a text, the declarations among them (program, functions, constants,
// variables, used modules, includes) and the blocks that do not close.
//
// Everything here works on UTF-8 text and byte offsets, as the editor control and the tokenizer
// do, and knows nothing of widgets or files.

#include <QList>
#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

enum class TCodeTokenKind : unsigned char { Word, Symbol, String, Comment };

struct TCodeToken {
  TCodeTokenKind Kind;
  int Offset;  // first byte
  int Length;  // in bytes; a string or comment token holds its quotes or comment marks
  int Line;    // of the first byte, from 0
};

// The tokens of a whole text in order. Symbols are single characters; a string or a comment is one
// token however many lines it spans. Blanks and line ends make no tokens.
std::vector<TCodeToken> CodeTokens(std::string_view AText);

enum class TDeclarationKind : unsigned char { Program, Function, Constant, Variable, Module, Include };

struct TDeclaration {
  TDeclarationKind Kind;
  QString Name;  // an include's is the name as written, without quotes
  // A program's or function's parameters as one line ("a, b := 1"), a constant's value; empty for
  // the others.
  QString Detail;
  // The comment lines directly above a program, function or constant, markers stripped.
  QString Comment;
  int Line;    // of the name, from 0
  int Offset;  // of the name
};

// The kind word the user sees for a declaration: "program", "function", "constant", "variable",
// "module" or "include".
QString DeclarationKindWord(TDeclarationKind AKind);

// The declarations of a text in file order.
QList<TDeclaration> ScanDeclarations(std::string_view AText);

// "Name(parameters)": a function's line as the functions list holds it.
QString FunctionSignature(const TDeclaration &AFunction);
// A declaration as one line of code: "function Name(parameters)", "program Name(parameters)",
// "const NAME := value", "var name", "use module" or "include "name"".
QString DeclarationText(const TDeclaration &ADeclaration);

// The words of the language's blocks: program, function, if, for, foreach, while, case, repeat
// and do open one; endprogram, endfunction, endif, endfor, endforeach, endwhile, endcase, until and
// dowhile close the one of the same index; else and elseif stand between "if" and "endif".
enum class TBlockRole : unsigned char { None, Opens, Closes, Between };
enum TBlockKind { bkProgram, bkFunction, bkIf, bkFor, bkForeach, bkWhile, bkCase, bkRepeat, bkDo };
struct TBlockWord {
  TBlockRole Role = TBlockRole::None;
  TBlockKind Block = bkProgram;  // the same for an opener, its closer and the words between them
};
// What a word is to the blocks, in any letter case.
TBlockWord BlockWord(std::string_view AWord);
// Every word that is something to the blocks, in lower case.
const QStringList &BlockWords();

// A block word that opens or closes nothing, or a block that never closes.
struct TBlockFault {
  int Offset;  // of the word that is marked
  int Length;
  int Line;
  QString Message;  // what is missing
};

// The faults of the text's block structure: an opener without its closer is marked at the opener
// ("if" without "endif"), a closer without its opener at the closer, and a closer that closes a
// different block marks the opener it leaves open. "else" and "elseif" outside an "if" are faults too.
QList<TBlockFault> CheckBlocks(std::string_view AText);

// Both at once, reading the text once.
struct TScriptFacts {
  QList<TDeclaration> Declarations;
  QList<TBlockFault> Faults;
};
TScriptFacts ScanScript(std::string_view AText);
