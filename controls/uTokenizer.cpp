/*
 * Turns VEKScript bytes into one style byte per input byte, plus a fold level and an end state for
 * each line, in one pass driven by a per-byte kind table. Word lists are kept per style in
 * lower-cased UTF-8. Rebuild merges them with the fold words into an open-addressing hash table
 * whose keys are packed end to end in one string. Tokenize folds and hashes each word as it scans
 * and looks it up there. An open block comment, an open string and the fold depth carry from one
 * line to the next, so a caller can resume at any line start with the previous line's end state.
 */
#include "controls/uTokenizer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

namespace {

// What a byte starts, for the dispatch of the main loop.
enum TCharKind : unsigned char { ckPlain, ckWord, ckDigit, ckSymbol, ckSlash, ckQuote, ckLineEnd };

// These tables are built at compile time. Kind picks the main loop's branch from a token's first
// byte. InWord says whether a byte continues a word or number, Hex and Decimal check how a number
// is spelled, and Lower folds ASCII capitals.
struct TCharTables {
  std::array<TCharKind, 256> Kind{};
  std::array<bool, 256> InWord{};
  std::array<bool, 256> Hex{};
  std::array<bool, 256> Decimal{};
  std::array<unsigned char, 256> Lower{};
};

constexpr TCharTables MakeTables() {
  TCharTables T;
  for (int C = 0; C < 256; ++C) {
    const bool Upper = C >= 'A' && C <= 'Z';
    // Every byte from 0x80 up counts as a letter, so a UTF-8 multi-byte character stays inside the
    // word it appears in.
    const bool Letter = Upper || (C >= 'a' && C <= 'z') || C == '_' || C >= 0x80;
    const bool Digit = C >= '0' && C <= '9';
    T.InWord[C] = Letter || Digit;
    T.Decimal[C] = Digit;
    T.Hex[C] = Digit || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F');
    T.Lower[C] = static_cast<unsigned char>(Upper ? C + ('a' - 'A') : C);
    // Symbols, the slash, the quote and line ends are overridden below. Any other byte that is not
    // a letter or digit, such as a space or a tab, stays ckPlain.
    T.Kind[C] = Digit ? ckDigit : Letter ? ckWord : ckPlain;
  }
  for (const char C : std::string_view(",.<>;:?\\|!@#$%&*()-+=[{]}")) T.Kind[static_cast<unsigned char>(C)] = ckSymbol;
  T.Kind['/'] = ckSlash;
  T.Kind['"'] = ckQuote;
  T.Kind['\n'] = ckLineEnd;
  T.Kind['\r'] = ckLineEnd;
  return T;
}

constexpr TCharTables CTables = MakeTables();

constexpr std::uint32_t CHashSeed = 2166136261u;

// One byte of a word in lower case. UTF-8 spells the Latin-1 capitals À-Þ (but not ×) as 0xC3
// followed by 0x80-0x9E, and their small letters as 0xC3 followed by the same byte plus 0x20.
inline unsigned char FoldByte(unsigned char APrevious, unsigned char AByte) {
  // Only the second byte changes; the lead byte 0xC3 goes through Lower unchanged. For example,
  // 0x89 after 0xC3 becomes 0xA9.
  if (APrevious == 0xC3 && AByte >= 0x80 && AByte <= 0x9E && AByte != 0x97) return AByte + 0x20;
  return CTables.Lower[AByte];
}

inline std::uint32_t HashStep(std::uint32_t AHash, unsigned char AByte) { return (AHash ^ AByte) * 16777619u; }

// Folds each byte together with the raw byte before it, just as the word branch of Tokenize does.
// A listed word and the same word in the text, in any case, therefore end up with equal bytes and
// equal hashes.
std::string FoldWord(const QString &AWord) {
  const QByteArray Bytes = AWord.toUtf8();
  std::string Folded(static_cast<std::size_t>(Bytes.size()), '\0');
  unsigned char Previous = 0;
  for (qsizetype I = 0; I < Bytes.size(); ++I) {
    const auto Byte = static_cast<unsigned char>(Bytes[I]);
    Folded[static_cast<std::size_t>(I)] = static_cast<char>(FoldByte(Previous, Byte));
    Previous = Byte;
  }
  return Folded;
}

// The whole-key hash that Rebuild stores. It must match the hash the word branch of Tokenize
// builds byte by byte.
std::uint32_t HashOf(std::string_view AWord) {
  std::uint32_t Hash = CHashSeed;
  for (const char C : AWord) Hash = HashStep(Hash, static_cast<unsigned char>(C));
  return Hash;
}

}  // namespace

// The Boolean operators are listed from the start, so a default-constructed tokenizer already
// styles them.
TTokenizer::TTokenizer() { SetWords(tsBoolean, {"and", "not", "or", "xor"}); }

void TTokenizer::SetWords(int AStyle, const QStringList &AWords) {
  if (!IsWordListStyle(AStyle)) throw std::invalid_argument("not a word-list style");
  // FWords is indexed by style, and a call replaces that style's list rather than adding to it.
  std::vector<std::string> &Words = FWords[static_cast<std::size_t>(AStyle)];
  Words.clear();
  for (const QString &Word : AWords) {
    std::string Folded = FoldWord(Word);
    // Empty words and words longer than CMaxWordLength bytes are dropped, because Tokenize folds
    // at most that many bytes. Duplicates are kept here, but Rebuild's emplace stores each word
    // once.
    if (!Folded.empty() && Folded.size() <= CMaxWordLength) Words.push_back(std::move(Folded));
  }
  Rebuild();
}

void TTokenizer::Rebuild() {
  struct TMeaning {
    std::uint8_t Style = tsDefault;
    std::int8_t Fold = 0;
  };
  std::unordered_map<std::string, TMeaning> Meanings;
  // Styles in ascending order, and emplace keeps the first: the earlier style wins.
  for (int Style = 0; Style <= tsMember; ++Style)
    for (const std::string &Word : FWords[static_cast<std::size_t>(Style)])
      Meanings.emplace(Word, TMeaning{static_cast<std::uint8_t>(Style), 0});
  // These are set after the lists, so these four words open or close a fold whatever style they
  // have. When no list has a word, operator[] adds it with the default style.
  Meanings["program"].Fold = 1;
  Meanings["function"].Fold = 1;
  Meanings["endprogram"].Fold = -1;
  Meanings["endfunction"].Fold = -1;

  // At most half full, so a miss ends after a short probe.
  std::size_t Size = 16;
  while (Size < Meanings.size() * 2) Size *= 2;
  // The table holds at least twice as many slots as words. For example, 80 words grow Size through
  // 32, 64 and 128 to 256, giving FMask 255. A Length of 0 marks a free slot, which is why no
  // empty word is ever stored.
  FTable.assign(Size, TEntry{});
  // Size is a power of two, so masking a hash with FMask gives a slot index in range.
  FMask = static_cast<std::uint32_t>(Size - 1);
  FKeys.clear();
  FMaxLength = 0;
  // Collisions go to the next free slot, wrapping around. Each entry keeps its key's offset into
  // FKeys rather than a string of its own.
  for (const auto &[Word, Meaning] : Meanings) {
    const std::uint32_t Hash = HashOf(Word);
    std::uint32_t Slot = Hash & FMask;
    while (FTable[Slot].Length != 0) Slot = (Slot + 1) & FMask;
    FTable[Slot] = TEntry{Hash, static_cast<std::uint32_t>(FKeys.size()), static_cast<std::uint8_t>(Word.size()),
                          Meaning.Style, Meaning.Fold};
    FKeys += Word;
    FMaxLength = std::max(FMaxLength, Word.size());
  }
}

// Probes slot after slot from the hash's home slot until a match or a free slot. A free slot
// always exists, because the table is at most half full and never has fewer than 16 slots. The
// stored hash and length are compared before memcmp.
const TTokenizer::TEntry *TTokenizer::Find(const unsigned char *AWord, std::size_t ALength,
                                           std::uint32_t AHash) const {
  for (std::uint32_t Slot = AHash & FMask;; Slot = (Slot + 1) & FMask) {
    const TEntry &Entry = FTable[Slot];
    if (Entry.Length == 0) return nullptr;
    if (Entry.Hash == AHash && Entry.Length == ALength && std::memcmp(FKeys.data() + Entry.Offset, AWord, ALength) == 0)
      return &Entry;
  }
}

// Treats AText's first byte as a line start. AStyles needs room for AText.size() bytes. ALines is
// cleared and then gets one entry per line.
TTokenState TTokenizer::Tokenize(std::string_view AText, TTokenState AStart, unsigned char *AStyles,
                                 std::vector<TLineInfo> &ALines) const {
  const auto *const Text = reinterpret_cast<const unsigned char *>(AText.data());
  const std::size_t Length = AText.size();
  bool InComment = AStart.InComment;
  bool InString = AStart.InString;
  // Clamped because a depth read back from a stored line state may lie outside the range.
  int Depth = std::clamp(AStart.Depth, 0, CMaxFoldDepth);
  int LineDepth = Depth;
  std::size_t LineStart = 0;
  ALines.clear();

  const auto IsLineEnd = [](unsigned char AByte) { return AByte == '\n' || AByte == '\r'; };
  const auto Fill = [AStyles](std::size_t AFrom, std::size_t ATo, unsigned char AStyle) {
    std::memset(AStyles + AFrom, AStyle, ATo - AFrom);
  };
  // A line's level is the depth it started at. The line that raises the depth gets the header
  // flag, and a line that lowers it still belongs to the block. For example, at depth 0 the line
  // "program x" gets the base level with the header flag, and the next line gets base + 1.
  const auto EndLine = [&] {
    const int Header = Depth > LineDepth ? CFoldLevelHeaderFlag : 0;
    ALines.push_back({(CFoldLevelBase + LineDepth) | Header, {InComment, Depth, InString}});
    LineDepth = Depth;
  };

  std::size_t I = 0;
  while (I < Length) {
    std::size_t J = I;
    if (InComment) {
      while (J < Length && !IsLineEnd(Text[J])) {
        if (Text[J] == '*' && J + 1 < Length && Text[J + 1] == '/') {
          J += 2;
          InComment = false;
          break;
        }
        ++J;
      }
      // At a line end nothing is consumed here: the line end is handled below.
      if (J > I) {
        Fill(I, J, tsComment);
        I = J;
        continue;
      }
    }
    if (InString) {
      while (J < Length && !IsLineEnd(Text[J])) {
        // A backslash takes the next byte with it, so an escaped quote does not end the string. A
        // backslash before a line end is not paired, and the string stays open on the next line.
        if (Text[J] == '\\' && J + 1 < Length && !IsLineEnd(Text[J + 1])) {
          J += 2;
        } else if (Text[J++] == '"') {
          InString = false;
          break;
        }
      }
      // At a line end nothing is consumed here: the line end is handled below.
      if (J > I) {
        Fill(I, J, tsString);
        I = J;
        continue;
      }
    }
    // Each case consumes at least one byte, so the loop always advances.
    switch (CTables.Kind[Text[I]]) {
      case ckPlain:
        do ++J;
        while (J < Length && CTables.Kind[Text[J]] == ckPlain);
        Fill(I, J, tsDefault);
        break;
      case ckSymbol:
        do ++J;
        while (J < Length && CTables.Kind[Text[J]] == ckSymbol);
        Fill(I, J, tsSymbol);
        break;
      case ckSlash:
        // A line comment runs to the line end and changes no state; the line end itself is styled
        // by the ckLineEnd case.
        if (J + 1 < Length && Text[J + 1] == '/') {
          J += 2;
          while (J < Length && !IsLineEnd(Text[J])) ++J;
          Fill(I, J, tsComment);
        } else if (J + 1 < Length && Text[J + 1] == '*') {
          // The loop goes on in the comment after the opening pair, so "/*/" does not close it.
          J += 2;
          InComment = true;
          Fill(I, J, tsComment);
        } else {
          ++J;
          AStyles[I] = tsSymbol;
        }
        break;
      case ckQuote:
        // The string's text is taken at the top of the loop, across line ends.
        ++J;
        InString = true;
        AStyles[I] = tsString;
        break;
      case ckLineEnd:
        ++J;
        // CR LF counts as a single line end, and a lone CR or LF also ends a line. The line end
        // takes the style of a comment or string still open.
        if (Text[I] == '\r' && J < Length && Text[J] == '\n') ++J;
        Fill(I, J, InComment ? tsComment : InString ? tsString : tsDefault);
        EndLine();
        LineStart = J;
        break;
      case ckDigit: {
        while (J < Length && CTables.InWord[Text[J]]) ++J;
        const unsigned char *Word = Text + I;
        const std::size_t WordLength = J - I;
        // "0x1F" is hex. "0x" alone and "12ab" are not numbers and get the default style. "1.5"
        // gives the number 1, the symbol "." and the number 5, because a dot does not continue a
        // word.
        const bool IsHex = WordLength > 2 && Word[0] == '0' && (Word[1] == 'x' || Word[1] == 'X') &&
                           std::all_of(Word + 2, Word + WordLength, [](unsigned char C) { return CTables.Hex[C]; });
        const bool IsNumber =
            IsHex || std::all_of(Word, Word + WordLength, [](unsigned char C) { return CTables.Decimal[C]; });
        Fill(I, J, IsNumber ? tsNumber : tsDefault);
        break;
      }
      case ckWord: {
        // Folded into a buffer as long as the longest listed word; a longer word cannot match.
        unsigned char Folded[CMaxWordLength];
        std::uint32_t Hash = CHashSeed;
        unsigned char Previous = 0;
        for (; J < Length && CTables.InWord[Text[J]]; ++J) {
          // Bytes past FMaxLength are only scanned, not folded. The word then fails the length
          // check below, so Find never reads the unfilled buffer.
          if (J - I < FMaxLength) {
            const unsigned char Byte = FoldByte(Previous, Text[J]);
            Folded[J - I] = Byte;
            Hash = HashStep(Hash, Byte);
          }
          // Keeps the raw byte, as FoldWord does, so a lead byte 0xC3 is recognised before it is
          // folded.
          Previous = Text[J];
        }
        const TEntry *Entry = J - I <= FMaxLength ? Find(Folded, J - I, Hash) : nullptr;
        if (Entry == nullptr) {
          Fill(I, J, tsDefault);
          break;
        }
        Fill(I, J, Entry->Style);
        // Clamped so a surplus "endfunction" cannot drive the depth below zero, and deep nesting
        // cannot exceed CMaxFoldDepth.
        Depth = std::clamp(Depth + Entry->Fold, 0, CMaxFoldDepth);
        break;
      }
    }
    I = J;
  }
  // A last line without a line end still gets its entry. Text ending in a line end gets none for
  // the empty line after it.
  if (LineStart < Length) EndLine();
  // This is the last line's end state, which the next call starts from.
  return {InComment, Depth, InString};
}

const QList<TStyleWords> &DesignWords() {
  static const QList<TStyleWords> Words = {
      {tsIdentifier, {"endfunction", "endprogram", "exported", "function", "program"}},
      {tsKeyword, {"array", "break", "byref", "case", "const", "continue", "default", "dictionary", "do", "dowhile",
                   "else", "elseif", "endcase", "endfor", "endforeach", "endif", "endwhile", "for", "foreach", "if",
                   "in", "include", "repeat", "return", "struct", "to", "until", "use", "var", "while"}},
      {tsFunction, {"alterattributetemporarymod", "baseskilltorawskill", "checkskill", "getattribute",
                    "getattributebasevalue", "getattributecap", "getattributedefaultcap",
                    "getattributeintrinsicmod", "getattributelock", "getattributename", "getattributetemporarymod",
                    "rawskilltobaseskill", "setattributebasevalue", "setattributecap", "setattributelock",
                    "setattributetemporarymod"}},
      {tsConstant, {"attribute_lock_down", "attribute_lock_locked", "attribute_lock_up", "attribute_max_base",
                    "damage_cold", "damage_direct", "damage_energy", "damage_fire", "damage_physical",
                    "damage_poison"}},
      {tsModule, {"attributes", "basic", "basicio", "boat", "cfgfile", "cliloc", "datafile", "file", "guilds", "http",
                  "math", "npc", "os", "party", "veksys", "storage", "unicode", "uo", "util", "vitals"}},
      {tsMember, {"sendpacket", "setint16", "setint32", "setint8"}},
  };
  return Words;
}

// SetWords replaces only the styles these lists name, so the constructor's Boolean words stay.
TTokenizer DesignTokenizer() {
  TTokenizer Tokenizer;
  for (const TStyleWords &Design : DesignWords()) Tokenizer.SetWords(Design.Style, Design.Words);
  return Tokenizer;
}
