// The tokenizer on any text: styling a text whole gives the same styles as styling it in two
// pieces split at a line end, the second starting in the state the first ended in. This is what
// the editor relies on when it restyles from a changed line on.

#include "controls/uTokenizer.h"
#include "fuzz/uFuzzTarget.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// The offsets just after each line end (CR LF counting once).
std::vector<std::size_t> LineEnds(std::string_view AText) {
  std::vector<std::size_t> Result;
  for (std::size_t Index = 0; Index < AText.size(); ++Index) {
    const bool CrBeforeLf = AText[Index] == '\r' && Index + 1 < AText.size() && AText[Index + 1] == '\n';
    if ((AText[Index] == '\n' || AText[Index] == '\r') && !CrBeforeLf) Result.push_back(Index + 1);
  }
  return Result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *AData, std::size_t ASize) {
  static const TTokenizer Tokenizer = DesignTokenizer();
  if (ASize == 0) return 0;
  // The first byte chooses where to split; the rest is the text.
  const std::string_view Text(reinterpret_cast<const char *>(AData) + 1, ASize - 1);
  const std::vector<std::size_t> Ends = LineEnds(Text);
  std::vector<TLineInfo> Lines;
  std::vector<unsigned char> Whole(Text.size() + 1);
  const TTokenState WholeEnd = Tokenizer.Tokenize(Text, TTokenState{}, Whole.data(), Lines);
  const bool OpenLastLine = !Text.empty() && (Ends.empty() || Ends.back() != Text.size());
  Require(Lines.size() == Ends.size() + (OpenLastLine ? 1 : 0), "one line entry per line");
  if (Ends.empty()) return 0;
  const std::size_t Split = Ends[AData[0] % Ends.size()];
  std::vector<unsigned char> Pieces(Text.size() + 1);
  std::vector<TLineInfo> FirstLines;
  std::vector<TLineInfo> SecondLines;
  const TTokenState Middle = Tokenizer.Tokenize(Text.substr(0, Split), TTokenState{}, Pieces.data(), FirstLines);
  const TTokenState PiecesEnd = Tokenizer.Tokenize(Text.substr(Split), Middle, Pieces.data() + Split, SecondLines);
  Require(PiecesEnd == WholeEnd, "the same end state whole or in pieces");
  Require(std::equal(Whole.begin(), Whole.begin() + std::ptrdiff_t(Text.size()), Pieces.begin()),
          "the same styles whole or in pieces");
  FirstLines.insert(FirstLines.end(), SecondLines.begin(), SecondLines.end());
  Require(FirstLines.size() == Lines.size(), "the same lines whole or in pieces");
  for (std::size_t Line = 0; Line < Lines.size(); ++Line)
    Require(FirstLines[Line].FoldLevel == Lines[Line].FoldLevel && FirstLines[Line].EndState == Lines[Line].EndState,
            "the same folding whole or in pieces");
  return 0;
}
