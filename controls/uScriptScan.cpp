/*
 * Finds the declarations of a script and checks that its block words pair up. CodeTokens splits
 * the text into words, one-byte symbols, strings and comments, taking string and comment extents
 * from the tokenizer's styles, and counts 0-based lines. TTokenWalk views those tokens with
 * comments skipped, and both passes read it: Declarations collects program, function, const, var,
 * use and include entries, and BlockFaults tracks open blocks on a stack. ScanScript tokenizes
 * once and runs both passes; ScanDeclarations and CheckBlocks each tokenize and run one. Keywords
 * match without regard to ASCII case.
 */
#include "controls/uScriptScan.h"

#include "controls/uTokenizer.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

bool IsBlank(unsigned char AByte) { return AByte == ' ' || AByte == '\t' || AByte == '\f' || AByte == '\v'; }

// Bytes from 0x80 up count as word bytes, so every byte of a UTF-8 encoded letter stays inside the
// word.
bool IsWordByte(unsigned char AByte) {
  return (AByte >= 'a' && AByte <= 'z') || (AByte >= 'A' && AByte <= 'Z') || (AByte >= '0' && AByte <= '9') ||
         AByte == '_' || AByte >= 0x80;
}

// The styles of every byte; only whether a byte lies in a comment or a string matters here, which
// no word list changes, so a tokenizer without lists serves every text.
std::vector<unsigned char> CommentAndStringStyles(std::string_view AText) {
  static const TTokenizer Tokenizer;
  std::vector<unsigned char> Styles(AText.size());
  std::vector<TLineInfo> Lines;
  // Tokenize also fills Lines, which is dropped here; only the styles are kept.
  Tokenizer.Tokenize(AText, {}, Styles.data(), Lines);
  return Styles;
}

// ALowerCase must already be lower case; only ASCII letters of AWord are folded, so "EndIf" equals
// "endif" while any other byte must match exactly.
bool SameWord(std::string_view AWord, std::string_view ALowerCase) {
  if (AWord.size() != ALowerCase.size()) return false;
  for (std::size_t I = 0; I < AWord.size(); ++I) {
    unsigned char Byte = static_cast<unsigned char>(AWord[I]);
    if (Byte >= 'A' && Byte <= 'Z') Byte = static_cast<unsigned char>(Byte - 'A' + 'a');
    if (Byte != static_cast<unsigned char>(ALowerCase[I])) return false;
  }
  return true;
}

QString Utf8(std::string_view AText) { return QString::fromUtf8(AText.data(), static_cast<qsizetype>(AText.size())); }

// Walks the code tokens of a text (comments left out) with the text at hand.
class TTokenWalk {
public:
  // FCode maps code-token positions to positions in FAll, so an index given to At differs from its
  // AllIndex once a comment comes before it. FAll is held by reference, so the token vector must
  // outlive the walk.
  TTokenWalk(std::string_view AText, const std::vector<TCodeToken> &ATokens) : FText(AText), FAll(ATokens) {
    FCode.reserve(FAll.size());
    for (std::size_t I = 0; I < FAll.size(); ++I)
      if (FAll[I].Kind != TCodeTokenKind::Comment) FCode.push_back(I);
  }

  std::size_t Count() const { return FCode.size(); }
  const TCodeToken &At(std::size_t AIndex) const { return FAll[FCode[AIndex]]; }
  std::size_t AllIndex(std::size_t AIndex) const { return FCode[AIndex]; }
  const std::vector<TCodeToken> &All() const { return FAll; }
  std::string_view Text(const TCodeToken &AToken) const {
    return FText.substr(static_cast<std::size_t>(AToken.Offset), static_cast<std::size_t>(AToken.Length));
  }
  std::string_view Text(std::size_t AIndex) const { return Text(At(AIndex)); }

  bool IsWord(std::size_t AIndex, std::string_view ALowerCase) const {
    return AIndex < Count() && At(AIndex).Kind == TCodeTokenKind::Word && SameWord(Text(AIndex), ALowerCase);
  }
  bool IsSymbol(std::size_t AIndex, char ASymbol) const {
    // Symbol tokens are always one byte long, so their first byte is the whole symbol.
    return AIndex < Count() && At(AIndex).Kind == TCodeTokenKind::Symbol && Text(AIndex)[0] == ASymbol;
  }
  bool IsName(std::size_t AIndex) const {
    if (AIndex >= Count() || At(AIndex).Kind != TCodeTokenKind::Word) return false;
    // A word token is never empty; one starting with a digit, such as "12abc", is a number and not
    // a name.
    const unsigned char First = static_cast<unsigned char>(Text(AIndex)[0]);
    return First < '0' || First > '9';
  }
  // Whether the token is reached through a member access ("x.function") and so is no keyword.
  bool AfterDot(std::size_t AIndex) const { return AIndex > 0 && IsSymbol(AIndex - 1, '.'); }

  // The tokens from AFirst up to (not including) ALast as one line: a single space wherever the
  // text had blanks, line ends or comments, none before a comma and one after it.
  QString Joined(std::size_t AFirst, std::size_t ALast) const {
    // For the tokens "a", ",", "b", written "a,b" or "a ,b", the comma gets no space before it and
    // "b" gets one after it, giving "a, b"; a space is otherwise added only where the previous
    // token ends before this one starts.
    std::string Result;
    for (std::size_t I = AFirst; I < ALast; ++I) {
      const TCodeToken &Token = At(I);
      const bool Comma = IsSymbol(I, ',');
      if (I > AFirst && !Comma) {
        const TCodeToken &Before = At(I - 1);
        if (Before.Offset + Before.Length < Token.Offset || IsSymbol(I - 1, ',')) Result += ' ';
      }
      Result += Text(Token);
    }
    return QString::fromUtf8(Result);
  }

  // The index after the bracket that closes the one at AOpen, or Count() when it never closes.
  std::size_t AfterClosing(std::size_t AOpen) const {
    // Depth counts all three bracket kinds alike. If AOpen is not an opening bracket the depth
    // stays zero and AOpen + 1 is returned.
    int Depth = 0;
    for (std::size_t I = AOpen; I < Count(); ++I) {
      Depth += OpensBracket(I) ? 1 : ClosesBracket(I) ? -1 : 0;
      if (Depth == 0) return I + 1;
    }
    return Count();
  }
  bool OpensBracket(std::size_t AIndex) const {
    return IsSymbol(AIndex, '(') || IsSymbol(AIndex, '[') || IsSymbol(AIndex, '{');
  }
  bool ClosesBracket(std::size_t AIndex) const {
    return IsSymbol(AIndex, ')') || IsSymbol(AIndex, ']') || IsSymbol(AIndex, '}');
  }

  // The end of an expression starting at AFirst: a ";" or a "," (when AStopAtComma) outside
  // brackets, or the first token on a later line than the expression's while no bracket is open.
  std::size_t ExpressionEnd(std::size_t AFirst, bool AStopAtComma) const {
    // Closing brackets never take Depth below zero, so a stray ")" at the start does not hide the
    // ";" that follows it.
    int Depth = 0;
    for (std::size_t I = AFirst; I < Count(); ++I) {
      if (Depth == 0) {
        if (IsSymbol(I, ';') || (AStopAtComma && IsSymbol(I, ','))) return I;
        if (I > AFirst && At(I).Line > At(I - 1).Line + LinesIn(I - 1)) return I;
      }
      if (OpensBracket(I)) ++Depth;
      else if (ClosesBracket(I) && Depth > 0) --Depth;
    }
    return Count();
  }

  // How many line breaks a token holds (a string may run over several lines).
  int LinesIn(std::size_t AIndex) const { return LineBreaks(Text(AIndex)); }

  // Counts "\r\n" as one break and a lone "\r" or "\n" as one each, the same rule CodeTokens uses,
  // so the lines derived here agree with the token lines.
  static int LineBreaks(std::string_view AText) {
    int Breaks = 0;
    for (std::size_t I = 0; I < AText.size(); ++I)
      if (AText[I] == '\n' || (AText[I] == '\r' && (I + 1 == AText.size() || AText[I + 1] != '\n'))) ++Breaks;
    return Breaks;
  }

  // The comment lines directly above the statement whose first code token is AIndex: comments
  // each alone on their lines, the last on the line just above, with no blank line between them.
  QString CommentAbove(std::size_t AIndex) const {
    // Walks backwards through all tokens, comments included, from the statement's first token.
    std::size_t All = AllIndex(AIndex);
    int NextLine = FAll[All].Line;
    QStringList Lines;
    while (All > 0) {
      const TCodeToken &Comment = FAll[All - 1];
      if (Comment.Kind != TCodeTokenKind::Comment) break;
      const std::string_view Text = this->Text(Comment);
      // The comment's last line must be the line directly above the previous comment or the
      // statement; a blank line between them stops the walk.
      if (Comment.Line + LineBreaks(Text) != NextLine - 1) break;
      if (All > 1 && FAll[All - 2].Line + LineBreaks(this->Text(FAll[All - 2])) == Comment.Line) break;
      // Prepending keeps the lines in top-to-bottom order while the walk goes upwards.
      Lines = CommentLines(Text) + Lines;
      NextLine = Comment.Line;
      --All;
    }
    return Lines.join(QLatin1Char('\n'));
  }

  // A comment's text without "//", "/*", "*/" or the "*" that starts a line inside a block comment.
  static QStringList CommentLines(std::string_view AComment) {
    QString Text = Utf8(AComment);
    if (Text.startsWith(QLatin1String("//"))) {
      Text.remove(0, 2);
    } else {
      Text.remove(0, 2);
      if (Text.endsWith(QLatin1String("*/"))) Text.chop(2);
    }
    QStringList Lines;
    Text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (QString Line : Text.split(QLatin1Char('\n'))) {
      Line = Line.trimmed();
      if (Line.startsWith(QLatin1Char('*'))) Line = Line.mid(1).trimmed();
      if (!Line.isEmpty() || !Lines.isEmpty()) Lines << Line;
    }
    while (!Lines.isEmpty() && Lines.last().isEmpty()) Lines.removeLast();
    return Lines;
  }

private:
  std::string_view FText;
  const std::vector<TCodeToken> &FAll;
  std::vector<std::size_t> FCode;
};

}  // namespace

// Each byte's style decides the token: a string or comment takes the whole run of its style,
// blanks and line ends only advance the line count, a word runs until a non-word byte or a string
// or comment starts, and every other byte is a one-byte symbol. A token's Line is the line it
// starts on.
std::vector<TCodeToken> CodeTokens(std::string_view AText) {
  const std::vector<unsigned char> Styles = CommentAndStringStyles(AText);
  std::vector<TCodeToken> Tokens;
  // Scripts hold about one token in five bytes; reserving a little more than that spares the
  // copies of a growing vector.
  Tokens.reserve(AText.size() / 4);
  const std::size_t Size = AText.size();
  const auto ByteAt = [&AText](std::size_t AIndex) { return static_cast<unsigned char>(AText[AIndex]); };
  const auto BreakAt = [&](std::size_t AIndex) {
    return ByteAt(AIndex) == '\n' || (ByteAt(AIndex) == '\r' && (AIndex + 1 == Size || ByteAt(AIndex + 1) != '\n'));
  };
  int Line = 0;
  std::size_t I = 0;
  while (I < Size) {
    const unsigned char Byte = ByteAt(I);
    const unsigned char Style = Styles[I];
    std::size_t End = I + 1;
    TCodeTokenKind Kind;
    if (Style == tsString || Style == tsComment) {
      Kind = Style == tsString ? TCodeTokenKind::String : TCodeTokenKind::Comment;
      while (End < Size && Styles[End] == Style) ++End;
    } else if (IsBlank(Byte) || Byte == '\r' || Byte == '\n') {
      // For "\r\n" only the "\n" counts, since BreakAt is false for a "\r" followed by "\n", so
      // the pair adds one line.
      if (BreakAt(I)) ++Line;
      I = End;
      continue;
    } else if (IsWordByte(Byte)) {
      Kind = TCodeTokenKind::Word;
      while (End < Size && Styles[End] != tsString && Styles[End] != tsComment && IsWordByte(ByteAt(End))) ++End;
    } else {
      Kind = TCodeTokenKind::Symbol;
    }
    // Offsets and lengths are stored as int.
    Tokens.push_back({Kind, static_cast<int>(I), static_cast<int>(End - I), Line});
    // Only strings and comments run over line ends.
    if (Kind == TCodeTokenKind::String || Kind == TCodeTokenKind::Comment)
      for (std::size_t At = I; At < End; ++At)
        if (BreakAt(At)) ++Line;
    I = End;
  }
  return Tokens;
}

QString DeclarationKindWord(TDeclarationKind AKind) {
  switch (AKind) {
  case TDeclarationKind::Program: return QStringLiteral("program");
  case TDeclarationKind::Function: return QStringLiteral("function");
  case TDeclarationKind::Constant: return QStringLiteral("constant");
  case TDeclarationKind::Variable: return QStringLiteral("variable");
  case TDeclarationKind::Module: return QStringLiteral("module");
  case TDeclarationKind::Include: return QStringLiteral("include");
  }
  return {};
}

namespace {

// Word tokens reached through a dot are skipped, so "x.function" declares nothing.
QList<TDeclaration> Declarations(const TTokenWalk &Walk) {
  QList<TDeclaration> Result;
  auto Declare = [&](TDeclarationKind AKind, std::size_t AName, QString ADetail, QString AComment = {}) {
    const TCodeToken &Name = Walk.At(AName);
    Result.append({AKind, Utf8(Walk.Text(AName)), std::move(ADetail), std::move(AComment), Name.Line, Name.Offset});
  };
  auto Include = [&](std::size_t AName, std::string_view AWritten) {
    Declare(TDeclarationKind::Include, AName, {});
    Result.last().Name = Utf8(AWritten);
  };
  for (std::size_t I = 0; I < Walk.Count(); ++I) {
    if (Walk.At(I).Kind != TCodeTokenKind::Word || Walk.AfterDot(I)) continue;
    if (Walk.IsWord(I, "program") || Walk.IsWord(I, "function")) {
      if (!Walk.IsName(I + 1)) continue;
      // For "exported function F" the comment is looked for above "exported", the statement's
      // first token.
      const std::size_t Start = I > 0 && Walk.IsWord(I - 1, "exported") ? I - 1 : I;
      QString Parameters;
      std::size_t Next = I + 2;
      if (Walk.IsSymbol(Next, '(')) {
        const std::size_t After = Walk.AfterClosing(Next);
        // When the bracket never closes, After is Count() and the parameters run to the end of the
        // text.
        const std::size_t Last = Walk.IsSymbol(After - 1, ')') ? After - 1 : After;
        // For "function Add(a, b)" the detail becomes "a, b".
        Parameters = Walk.Joined(Next + 1, Last);
        Next = After;
      }
      Declare(Walk.IsWord(I, "program") ? TDeclarationKind::Program : TDeclarationKind::Function, I + 1,
              Parameters, Walk.CommentAbove(Start));
      // Resumes after the parameter list; without one, Next is I + 2 and the loop goes on after
      // the name.
      I = Next - 1;
    } else if (Walk.IsWord(I, "const")) {
      if (!Walk.IsName(I + 1)) continue;
      std::size_t Value = I + 2;
      // ":=" arrives as two one-byte symbols, so both ":" and "=" are checked.
      if (Walk.IsSymbol(Value, ':') && Walk.IsSymbol(Value + 1, '=')) Value += 2;
      else if (Walk.IsSymbol(Value, '=')) Value += 1;
      // Without ":=" or "=" the value is empty and End is the token after the name. For "const Max
      // := 10;" the value stops at the ";", giving the detail "10".
      const std::size_t End = Value > I + 2 ? Walk.ExpressionEnd(Value, false) : Value;
      Declare(TDeclarationKind::Constant, I + 1, Walk.Joined(Value, End), Walk.CommentAbove(I));
      I = End > I ? End - 1 : I;
    } else if (Walk.IsWord(I, "var")) {
      std::size_t Name = I + 1;
      // For "var a := 1, b;" the first expression ends at the ",", so "b" is declared next; the
      // second ends at ";", which ends the loop. Initial values are not recorded and variables get
      // no comment.
      while (Walk.IsName(Name)) {
        Declare(TDeclarationKind::Variable, Name, {});
        const std::size_t End = Walk.ExpressionEnd(Name, true);
        if (!Walk.IsSymbol(End, ',')) {
          Name = End;
          break;
        }
        Name = End + 1;
      }
      I = Name > I ? Name - 1 : I;
    } else if (Walk.IsWord(I, "use")) {
      // The increment skips the module name so it is not scanned again.
      if (Walk.IsName(I + 1)) Declare(TDeclarationKind::Module, ++I, {});
    } else if (Walk.IsWord(I, "include") && I + 1 < Walk.Count()) {
      const TCodeToken &Target = Walk.At(I + 1);
      if (Target.Kind == TCodeTokenKind::String) {
        std::string_view Quoted = Walk.Text(Target);
        // The string token's first byte is taken as the opening quote; the closing one is removed
        // only if present.
        Quoted.remove_prefix(1);
        if (!Quoted.empty() && Quoted.back() == '"') Quoted.remove_suffix(1);
        // The declaration sits at the string token, with its name replaced by the text between the
        // quotes.
        Include(++I, Quoted);
      } else if (Walk.IsName(I + 1)) {
        Include(I + 1, Walk.Text(I + 1));
        ++I;
      }
    }
  }
  return Result;
}

}  // namespace

// Tokens stays alive for the whole call because the walk only refers to it.
QList<TDeclaration> ScanDeclarations(std::string_view AText) {
  const std::vector<TCodeToken> Tokens = CodeTokens(AText);
  return Declarations(TTokenWalk(AText, Tokens));
}

QString FunctionSignature(const TDeclaration &AFunction) {
  return AFunction.Name + QLatin1Char('(') + AFunction.Detail + QLatin1Char(')');
}

QString DeclarationText(const TDeclaration &ADeclaration) {
  switch (ADeclaration.Kind) {
  case TDeclarationKind::Program:
  case TDeclarationKind::Function:
    return DeclarationKindWord(ADeclaration.Kind) + QLatin1Char(' ') + FunctionSignature(ADeclaration);
  case TDeclarationKind::Constant:
    // A constant without a value shows just "const Max".
    return QStringLiteral("const ") + ADeclaration.Name +
           (ADeclaration.Detail.isEmpty() ? QString() : QStringLiteral(" := ") + ADeclaration.Detail);
  case TDeclarationKind::Variable: return QStringLiteral("var ") + ADeclaration.Name;
  case TDeclarationKind::Module: return QStringLiteral("use ") + ADeclaration.Name;
  case TDeclarationKind::Include: return QStringLiteral("include \"%1\"").arg(ADeclaration.Name);
  }
  return {};
}

namespace {

// Views rather than C strings, so that comparing every word of a text with them never has to
// measure them first.
struct TBlockPair {
  std::string_view Opener;
  std::string_view Closer;
};

// Each pair's position is cast to TBlockKind in BlockWord, so reordering the pairs changes the
// block kinds reported.
constexpr std::array<TBlockPair, 9> CBlocks{{{"program", "endprogram"},
                                             {"function", "endfunction"},
                                             {"if", "endif"},
                                             {"for", "endfor"},
                                             {"foreach", "endforeach"},
                                             {"while", "endwhile"},
                                             {"case", "endcase"},
                                             {"repeat", "until"},
                                             {"do", "dowhile"}}};

QString Quoted(std::string_view AWord) { return QLatin1Char('"') + Utf8(AWord) + QLatin1Char('"'); }

}  // namespace

TBlockWord BlockWord(std::string_view AWord) {
  // Every block word has 2 to 11 bytes ("if" to "endfunction"), so other lengths are rejected
  // before any comparison.
  if (AWord.size() < 2 || AWord.size() > 11) return {};
  for (std::size_t Block = 0; Block < CBlocks.size(); ++Block) {
    if (SameWord(AWord, CBlocks[Block].Opener)) return {TBlockRole::Opens, static_cast<TBlockKind>(Block)};
    if (SameWord(AWord, CBlocks[Block].Closer)) return {TBlockRole::Closes, static_cast<TBlockKind>(Block)};
  }
  // "else" and "elseif" belong inside an if block.
  if (SameWord(AWord, "else") || SameWord(AWord, "elseif")) return {TBlockRole::Between, bkIf};
  return {};
}

const QStringList &BlockWords() {
  // Built once on the first call: "else" and "elseif", then each opener followed by its closer.
  static const QStringList Words = [] {
    QStringList Result{QStringLiteral("else"), QStringLiteral("elseif")};
    for (const TBlockPair &Pair : CBlocks) Result << Utf8(Pair.Opener) << Utf8(Pair.Closer);
    return Result;
  }();
  return Words;
}

namespace {

// Keeps a stack of open blocks. A closer matches the innermost open block of its kind; every block
// opened after that one is reported as unclosed and removed with it. For "if ... for ... endif",
// "for" is reported without "endfor" and both blocks are popped.
QList<TBlockFault> BlockFaults(const TTokenWalk &Walk) {
  struct TOpen {
    std::size_t Token;
    int Block;
  };
  std::vector<TOpen> Open;
  QList<TBlockFault> Faults;
  auto Fault = [&](std::size_t AToken, QString AMessage) {
    const TCodeToken &Token = Walk.At(AToken);
    Faults.append({Token.Offset, Token.Length, Token.Line, std::move(AMessage)});
  };
  auto Unclosed = [&](const TOpen &AOpen) {
    Fault(AOpen.Token, Quoted(CBlocks[static_cast<std::size_t>(AOpen.Block)].Opener) + QStringLiteral(" without ") +
                           Quoted(CBlocks[static_cast<std::size_t>(AOpen.Block)].Closer));
  };
  for (std::size_t I = 0; I < Walk.Count(); ++I) {
    if (Walk.At(I).Kind != TCodeTokenKind::Word || Walk.AfterDot(I)) continue;
    const std::string_view Text = Walk.Text(I);
    const TBlockWord Word = BlockWord(Text);
    const TBlockPair &Pair = CBlocks[static_cast<std::size_t>(Word.Block)];
    switch (Word.Role) {
    case TBlockRole::None: break;
    case TBlockRole::Opens: Open.push_back({I, Word.Block}); break;
    case TBlockRole::Between:
      // Only the innermost open block is checked, so in "if ... for ... else" the "else" is
      // reported as a fault.
      if (Open.empty() || Open.back().Block != Word.Block)
        Fault(I, Quoted(Text) + QStringLiteral(" without ") + Quoted(Pair.Opener));
      break;
    case TBlockRole::Closes: {
      auto Match = Open.end();
      for (auto It = Open.begin(); It != Open.end(); ++It)
        if (It->Block == Word.Block) Match = It;
      if (Match == Open.end()) {
        Fault(I, Quoted(Pair.Closer) + QStringLiteral(" without ") + Quoted(Pair.Opener));
        break;
      }
      for (auto It = Match + 1; It != Open.end(); ++It) Unclosed(*It);
      Open.erase(Match, Open.end());
      break;
    }
    }
  }
  // Blocks still open at the end of the text are each reported at their opener.
  for (const TOpen &Left : Open) Unclosed(Left);
  // Unclosed blocks are reported only when a later closer or the end of the text is reached, so
  // the faults are sorted back into text order.
  std::sort(Faults.begin(), Faults.end(), [](const TBlockFault &A, const TBlockFault &B) { return A.Offset < B.Offset; });
  return Faults;
}

}  // namespace

QList<TBlockFault> CheckBlocks(std::string_view AText) {
  const std::vector<TCodeToken> Tokens = CodeTokens(AText);
  return BlockFaults(TTokenWalk(AText, Tokens));
}

// Tokenizes once and lets both passes read the same walk.
TScriptFacts ScanScript(std::string_view AText) {
  const std::vector<TCodeToken> Tokens = CodeTokens(AText);
  const TTokenWalk Walk(AText, Tokens);
  return {Declarations(Walk), BlockFaults(Walk)};
}
