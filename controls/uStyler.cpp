#include "controls/uStyler.h"

#include "controls/uSciGuards.h"

#include <Qsci/qsciscintilla.h>
#include <QFont>

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace {

// Where styling past the asked range reaches first; the reach doubles while states still differ,
// so a change that alters the rest of the document costs few round trips.
constexpr long CFirstExtraLines = 16;

// The most bytes and lines styled at once. Large enough that the round trips to Scintilla per
// piece cost nothing next to the styling, small enough to stay in the processor's caches.
constexpr long CPieceBytes = 256 * 1024;
constexpr long CPieceLines = 16 * 1024;

}  // namespace

TVekStyler::TVekStyler(QObject *AOwner) : QsciLexerCustom(AOwner), FTokenizer(std::make_shared<const TTokenizer>()) {}

const char *TVekStyler::language() const { return "VEKScript"; }

QString TVekStyler::description(int AStyle) const {
  switch (AStyle) {
    case tsDefault: return QStringLiteral("Default");
    case tsSymbol: return QStringLiteral("Symbols");
    case tsBoolean: return QStringLiteral("Booleans");
    case tsString: return QStringLiteral("Strings");
    case tsIdentifier: return QStringLiteral("Identifiers");
    case tsKeyword: return QStringLiteral("Keywords");
    case tsFunction: return QStringLiteral("Functions");
    case tsConstant: return QStringLiteral("Constants");
    case tsModule: return QStringLiteral("Modules");
    case tsMember: return QStringLiteral("Members");
    case tsComment: return QStringLiteral("Comment");
    case tsNumber: return QStringLiteral("Number");
    default: return {};
  }
}

// The design colours of the nine language styles; plain text, comments, numbers and the
// background follow the settings' defaults.
QColor TVekStyler::defaultColor(int AStyle) const {
  switch (AStyle) {
    case tsSymbol:
    case tsBoolean:
    case tsIdentifier: return QColor(255, 0, 0);
    case tsString: return QColor(255, 255, 0);
    case tsKeyword: return QColor(0, 255, 255);
    case tsFunction: return QColor(0, 255, 0);
    case tsConstant: return QColor(255, 128, 0);
    case tsModule: return QColor(0, 128, 255);
    case tsMember: return QColor(0, 128, 0);
    case tsComment: return QColor(51, 51, 51);
    case tsNumber: return QColor(255, 0, 255);
    default: return QColor(225, 225, 225);
  }
}

QColor TVekStyler::defaultPaper(int) const { return QColor(0, 0, 0); }

QFont TVekStyler::defaultFont(int AStyle) const {
  QFont Font(QStringLiteral("Courier New"), 10);
  Font.setItalic(AStyle == tsComment);
  return Font;
}

void TVekStyler::SetStyleColor(int AIndex, const QColor &AColor) {
  if (AIndex >= 0 && AIndex < CLanguageStyleCount) setColor(AColor, AIndex + 1);
}

void TVekStyler::SetBackground(const QColor &AColor) { setPaper(AColor, -1); }

void TVekStyler::SetWords(int AStyle, const QStringList &AWords) {
  auto Tokenizer = std::make_shared<TTokenizer>(*FTokenizer);
  Tokenizer->SetWords(AStyle, AWords);
  FTokenizer = std::move(Tokenizer);
  if (editor() != nullptr) Sci(QsciScintillaBase::SCI_COLOURISE, 0, -1);
}

void TVekStyler::SetTokenizer(std::shared_ptr<const TTokenizer> ATokenizer) {
  if (ATokenizer == nullptr) throw std::invalid_argument("no tokenizer");
  if (ATokenizer == FTokenizer) return;
  FTokenizer = std::move(ATokenizer);
  if (editor() != nullptr) Sci(QsciScintillaBase::SCI_COLOURISE, 0, -1);
}

long TVekStyler::Sci(unsigned int AMessage, unsigned long AWParam, long ALParam) const {
  return editor()->SendScintilla(AMessage, AWParam, ALParam);
}

void TVekStyler::styleText(int AStart, int AEnd) {
  if (editor() == nullptr || AEnd <= AStart) return;
  // Scintilla is C code underneath: an exception crossing it would end the program. Lines left
  // unstyled are asked for again on the next paint.
  try {
    const long Length = Sci(QsciScintillaBase::SCI_GETLENGTH);
    const long Start = Sci(QsciScintillaBase::SCI_POSITIONFROMLINE, Sci(QsciScintillaBase::SCI_LINEFROMPOSITION, AStart));
    long End = std::min<long>(AEnd, Length);
    const long EndLine = Sci(QsciScintillaBase::SCI_LINEFROMPOSITION, End);
    if (Sci(QsciScintillaBase::SCI_POSITIONFROMLINE, EndLine) != End) {
      const long Next = Sci(QsciScintillaBase::SCI_POSITIONFROMLINE, EndLine + 1);
      End = Next < 0 ? Length : std::min(Next, Length);
    }
    StyleFrom(Start, End);
  } catch (...) {
  }
}

void TVekStyler::SetFoldLevel(long ALine, int ALevel) {
  const int Previous = int(Sci(QsciScintillaBase::SCI_GETFOLDLEVEL, ALine));
  if (Previous == ALevel) return;
  // A folded block that loses its header would leave its lines hidden with nothing to show them.
  if ((Previous & CFoldLevelHeaderFlag) && !(ALevel & CFoldLevelHeaderFlag) &&
      !Sci(QsciScintillaBase::SCI_GETFOLDEXPANDED, ALine))
    Sci(QsciScintillaBase::SCI_FOLDLINE, ALine, QsciScintillaBase::SC_FOLDACTION_EXPAND);
  Sci(QsciScintillaBase::SCI_SETFOLDLEVEL, ALine, ALevel);
}

long TVekStyler::PieceEnd(long APosition, long ALine, long AEnd) const {
  long End = AEnd;
  // The start of the line that holds the limit: the lines before it end by the limit.
  if (End - APosition > CPieceBytes) {
    const long LimitLine = Sci(QsciScintillaBase::SCI_LINEFROMPOSITION, APosition + CPieceBytes);
    End = Sci(QsciScintillaBase::SCI_POSITIONFROMLINE, LimitLine);
  }
  if (End > APosition && Sci(QsciScintillaBase::SCI_LINEFROMPOSITION, End - 1) - ALine >= CPieceLines)
    End = Sci(QsciScintillaBase::SCI_POSITIONFROMLINE, ALine + CPieceLines);
  if (End > APosition) return End;
  // A line longer than a piece is styled on its own: the tokenizer needs whole lines.
  const long Next = Sci(QsciScintillaBase::SCI_POSITIONFROMLINE, ALine + 1);
  return Next < 0 ? AEnd : std::min(Next, AEnd);
}

int TVekStyler::StylePiece(long APosition, long AEnd, long &ALine, TTokenState &AState) {
  const unsigned long Size = AEnd - APosition;
  const char *Text = reinterpret_cast<const char *>(Sci(QsciScintillaBase::SCI_GETRANGEPOINTER, APosition, long(Size)));
  // Grown by doubling as usual, but never past a piece for a piece.
  const auto Piece = std::size_t(CPieceBytes);
  if (Size > FStyles.capacity()) FStyles.reserve(Size > Piece ? Size : std::clamp(2 * FStyles.capacity(), Size, Piece));
  FStyles.resize(Size);
  AState = FTokenizer->Tokenize(std::string_view(Text, Size), AState, FStyles.data(), FLines);
  startStyling(int(APosition));
  editor()->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, Size, reinterpret_cast<const char *>(FStyles.data()));
  FStyledBytes += long(Size);
  int Old = 0;
  {
    // Notifications for every line's level and state would cost more than the styling; the
    // one thing a listener did with them, unfolding a block whose header went away, is done
    // in SetFoldLevel.
    const TQuietEdits Muted(*editor());
    for (std::size_t I = 0; I < FLines.size(); ++I, ++ALine) {
      const TLineInfo &Info = FLines[I];
      SetFoldLevel(ALine, Info.FoldLevel);
      if (I + 1 == FLines.size()) Old = int(Sci(QsciScintillaBase::SCI_GETLINESTATE, ALine));
      Sci(QsciScintillaBase::SCI_SETLINESTATE, ALine, Info.EndState.ToInt());
    }
  }
  // Only a line longer than a piece grows the styles past a piece: give that back. The line
  // entries, one per line of a piece, never outgrow CPieceLines.
  if (FStyles.capacity() > std::size_t(CPieceBytes)) std::vector<unsigned char>().swap(FStyles);
  return Old;
}

void TVekStyler::StyleFrom(long APosition, long AEnd) {
  const long Length = Sci(QsciScintillaBase::SCI_GETLENGTH);
  long Line = Sci(QsciScintillaBase::SCI_LINEFROMPOSITION, APosition);
  TTokenState State = Line > 0 ? TTokenState::FromInt(int(Sci(QsciScintillaBase::SCI_GETLINESTATE, Line - 1))) : TTokenState{};
  long Stop = AEnd;
  long Extra = CFirstExtraLines;
  while (APosition < Stop) {
    const long End = PieceEnd(APosition, Line, Stop);
    const int Old = StylePiece(APosition, End, Line, State);
    APosition = End;
    if (APosition >= Length) {
      // A text ending in a line break has one more, empty line, which the tokenizer never sees.
      const long LineCount = Sci(QsciScintillaBase::SCI_GETLINECOUNT);
      if (Line < LineCount) {
        SetFoldLevel(Line, CFoldLevelBase + std::min(State.Depth, CMaxFoldDepth));
        Sci(QsciScintillaBase::SCI_SETLINESTATE, Line, State.ToInt());
      }
      break;
    }
    // Past the asked range, the lines after one that ends as it did before stay as they were.
    if (APosition >= AEnd && Old == State.ToInt()) break;
    if (APosition >= Stop) {
      const long Next = Sci(QsciScintillaBase::SCI_POSITIONFROMLINE, Line + Extra);
      Stop = Next < 0 ? Length : std::min(Next, Length);
      Extra *= 2;
    }
  }
}
