#pragma once
// The VEKScript tokenizer: UTF-8 bytes of whole lines in, one style byte per input byte, one fold
// level per line and the state at the end of every line out. It knows nothing of widgets, so an
// editor adapter, the tests and the benchmarks all drive the same code.
//
// Language rules it applies:
// - "//" starts a comment to the end of the line; "/*" starts a comment that ends after the next
//   "*/", possibly lines later. Comments do not nest.
// - A double quote starts a string that ends after the next double quote not escaped by a
//   backslash ("\"" and "\\" are escapes), across line ends: a string, like a block comment, can
//   carry on into the next line. Single quotes are plain text.
// - Each of the characters , . < > ; : / ? \ | ! @ # $ % & * ( ) - + = [ { ] } is a symbol, except
//   a slash that starts a comment.
// - A word is a run of ASCII letters, digits, "_" and non-ASCII bytes (so a UTF-8 letter such as
//   "é" belongs to the word around it). A word that starts with a digit is a number when it is all
//   decimal digits, or "0x" (either case) followed by one or more hexadecimal digits; any other
//   word starting with a digit is plain text. A word that starts otherwise takes the style of the
//   word list that holds it, or plain text.
// - Word lists match whole words and ignore letter case: ASCII letters and the Latin-1 letters
//   À-Þ (as UTF-8) fold to lower case; other bytes must match exactly. When a word is in two
//   lists, the list whose style comes first wins (Booleans, then Identifiers, Keywords,
//   Functions, Constants, Modules, Members), so the fixed Boolean operators can never be
//   re-coloured by a user's list.
// - "program"/"function" open a folding region and "endprogram"/"endfunction" close one, as
//   whole words in any letter case, outside comments and strings, whatever the word lists say.

#include <QStringList>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Scintilla's fold level encoding.
constexpr int CFoldLevelBase = 0x400;
constexpr int CFoldLevelHeaderFlag = 0x2000;
constexpr int CFoldLevelNumberMask = 0x0FFF;

// The style bytes. Styles 1 to 9 are the language's nine styles in the order its definition
// lists them, so a style's index there is its value here minus one.
enum TTokenStyle : unsigned char {
  tsDefault = 0,
  tsSymbol,
  tsBoolean,
  tsString,
  tsIdentifier,
  tsKeyword,
  tsFunction,
  tsConstant,
  tsModule,
  tsMember,
  tsComment,
  tsNumber,
};

// Whether a style is coloured from a word list (Booleans and Identifiers to Members).
constexpr bool IsWordListStyle(int AStyle) {
  return AStyle == tsBoolean || (AStyle >= tsIdentifier && AStyle <= tsMember);
}

// What the tokenizer needs to know about the text before a point: whether it is inside a block
// comment or a string, and how many folding regions are open.
struct TTokenState {
  bool InComment = false;
  int Depth = 0;
  bool InString = false;

  friend bool operator==(const TTokenState &, const TTokenState &) = default;

  // One int for Scintilla's per-line state, and back.
  int ToInt() const { return (Depth << 2) | (InString ? 2 : 0) | (InComment ? 1 : 0); }
  static TTokenState FromInt(int AValue) { return {(AValue & 1) != 0, AValue >> 2, (AValue & 2) != 0}; }
};

// The deepest nesting a fold level can express; deeper regions stay at this depth.
constexpr int CMaxFoldDepth = CFoldLevelNumberMask - CFoldLevelBase;

struct TLineInfo {
  // CFoldLevelBase + the number of regions open at the start of the line, plus
  // CFoldLevelHeaderFlag when more are open at its end. A line that closes a region therefore
  // keeps the inner level, and Scintilla folds a block together with its closing line; the next
  // line is back at the outer level. A closing word with no open region leaves the depth at 0.
  int FoldLevel = CFoldLevelBase;
  TTokenState EndState;
};

class TTokenizer {
public:
  // Knows the Boolean operators and, not, or, xor; every other list starts empty.
  TTokenizer();

  // Replaces the words of one word-list style (see IsWordListStyle; any other style throws
  // std::invalid_argument). Empty words, and words longer than CMaxWordLength UTF-8 bytes, are
  // left out: neither can ever match.
  void SetWords(int AStyle, const QStringList &AWords);

  static constexpr int CMaxWordLength = 255;

  // Styles AText, which holds whole lines ending in LF, CR LF or CR (the last line may lack its
  // line end), starting in AStart. Writes AText.size() style bytes to AStyles and one entry per
  // line to ALines (cleared first); an empty text has no lines. Line-end bytes take the comment
  // or string style when the line ends inside a block comment or a string, plain text otherwise. Returns the state at
  // the end of the text.
  TTokenState Tokenize(std::string_view AText, TTokenState AStart, unsigned char *AStyles,
                       std::vector<TLineInfo> &ALines) const;

private:
  struct TEntry {
    std::uint32_t Hash = 0;
    std::uint32_t Offset = 0;  // of the word in FKeys
    std::uint8_t Length = 0;   // 0: an empty slot
    std::uint8_t Style = tsDefault;
    std::int8_t Fold = 0;  // +1 opens a region, -1 closes one
  };

  void Rebuild();
  const TEntry *Find(const unsigned char *AWord, std::size_t ALength, std::uint32_t AHash) const;

  std::array<std::vector<std::string>, tsMember + 1> FWords;  // folded, by style
  std::vector<TEntry> FTable;  // open addressing, a power of two in size
  std::uint32_t FMask = 0;
  std::string FKeys;
  std::size_t FMaxLength = 0;
};

// The words each word-list style knows before any word list is read (and the Booleans, which the
// tokenizer always knows, are not among them).
struct TStyleWords {
  TTokenStyle Style;
  QStringList Words;
};
const QList<TStyleWords> &DesignWords();
// A tokenizer that knows the design words.
TTokenizer DesignTokenizer();
