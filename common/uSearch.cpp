/*
 * Compiles the user's options once into an immutable TImpl, shared by every copy of the search:
 * text that can be compared byte by byte gets a Horspool skip table, and anything else becomes a
 * regular expression run over one decoded line at a time. TImpl::Next takes the first candidate
 * and, for whole words, rejects it and retries one character further on. FindBackward searches
 * forwards over stretches that step back from the caret, and Find wraps to the other end.
 * ForEachMatch and AppendReplaced resume after each match's end. Replacement runs the search again
 * over the match alone to recover its groups.
 */
#include "common/uSearch.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <array>

namespace {

// How far back a backward search looks at a time: a search up costs what lies between the caret
// and the match, never what lies before it.
constexpr qsizetype CBackwardChunk = 64 * 1024;

bool IsBreak(char AByte) { return AByte == '\n' || AByte == '\r'; }
// A UTF-8 continuation byte has the form 10xxxxxx; stepping back over these bytes reaches the lead
// byte of a character.
bool IsContinuation(char AByte) { return (quint8(AByte) & 0xC0) == 0x80; }

// Walks back to the byte just after the previous CR or LF, or to 0; a position right after a break
// is already a line start.
qsizetype LineStartAt(QByteArrayView AText, qsizetype APosition) {
  while (APosition > 0 && !IsBreak(AText[APosition - 1])) --APosition;
  return APosition;
}

// Returns the offset of the first CR or LF at or after APosition, or the text's size; the break
// itself is left out of the line.
qsizetype LineEndFrom(QByteArrayView AText, qsizetype APosition) {
  const char *const Begin = AText.data();
  const char *const End = Begin + AText.size();
  for (const char *At = Begin + APosition; At < End; ++At)
    if (IsBreak(*At)) return At - Begin;
  return AText.size();
}

// The code point whose UTF-8 sequence starts at APosition.
char32_t CodePointAt(QByteArrayView AText, qsizetype APosition) {
  const auto Lead = quint8(AText[APosition]);
  if (Lead < 0x80) return Lead;
  // The lead byte gives the length. For "é", C3 A9: Lead 0xC3 gives Length 2, and the mask 0x1F
  // leaves 0x03; then (0x03 << 6) | 0x29 is 0xE9.
  const int Length = Lead >= 0xF0 ? 4 : Lead >= 0xE0 ? 3 : 2;
  char32_t Code = Lead & (0x3F >> (Length - 1));
  for (int I = 1; I < Length && APosition + I < AText.size(); ++I)
    Code = (Code << 6) | (quint8(AText[APosition + I]) & 0x3F);
  return Code;
}

// Steps back from APosition - 1 over continuation bytes to the lead byte of the character that
// ends at APosition; at the start of the text nothing precedes.
bool WordBefore(QByteArrayView AText, qsizetype APosition) {
  if (APosition <= 0) return false;
  qsizetype Start = APosition - 1;
  while (Start > 0 && IsContinuation(AText[Start])) --Start;
  return IsWordCharacter(CodePointAt(AText, Start));
}

// At the end of the text there is no character, so a match that ends the text passes the
// whole-word test.
bool WordAt(QByteArrayView AText, qsizetype APosition) {
  return APosition < AText.size() && IsWordCharacter(CodePointAt(AText, APosition));
}

// Moves past the lead byte and its continuation bytes, so a retry never starts inside a multi-byte
// sequence.
qsizetype NextCharacter(QByteArrayView AText, qsizetype APosition) {
  ++APosition;
  while (APosition < AText.size() && IsContinuation(AText[APosition])) ++APosition;
  return APosition;
}

// UTF-8 bytes of the first AUnits UTF-16 units of AText.
qsizetype Utf8Length(const QString &AText, qsizetype AUnits) {
  qsizetype Bytes = 0;
  // Each surrogate half counts as 2 bytes, so a pair counts as the 4 bytes of its UTF-8 form. For
  // example, "aé€" is 1 + 2 + 3 = 6 bytes.
  for (qsizetype I = 0; I < AUnits; ++I) {
    const char16_t Unit = AText[I].unicode();
    Bytes += Unit < 0x80 ? 1 : Unit < 0x800 ? 2 : QChar::isSurrogate(Unit) ? 2 : 3;
  }
  return Bytes;
}

qsizetype Utf16Length(QByteArrayView ABytes) {
  qsizetype Units = 0;
  for (const char Byte : ABytes)
    if (!IsContinuation(Byte)) Units += quint8(Byte) >= 0xF0 ? 2 : 1;
  return Units;
}

}  // namespace

bool IsWordCharacter(char32_t ACodePoint) {
  // ASCII is decided by its ranges without any Unicode lookup.
  if (ACodePoint < 0x80) return (ACodePoint >= 'a' && ACodePoint <= 'z') || (ACodePoint >= 'A' && ACodePoint <= 'Z') ||
                                (ACodePoint >= '0' && ACodePoint <= '9') || ACodePoint == '_';
  return QChar::isLetterOrNumber(ACodePoint);
}

class TTextSearch::TImpl {
public:
  explicit TImpl(const TSearchOptions &AOptions) : Options(AOptions) {
    // On error no tables or expression are built; IsValid() then stops every search before TImpl
    // is used.
    if (Options.Text.isEmpty()) {
      Error = QStringLiteral("There is no text to find.");
      return;
    }
    if (Options.Text.contains(u'\n') || Options.Text.contains(u'\r')) {
      Error = QStringLiteral("The text to find must be one line.");
      return;
    }
    Needle = Options.Text.toUtf8();
    bool Ascii = true;
    for (const char Byte : Needle) Ascii = Ascii && quint8(Byte) < 0x80;
    // Plain text is found in the bytes themselves; letters beyond ASCII in either case need
    // Unicode's case folding, which the expression engine has.
    Plain = !Options.RegularExpression && (Options.MatchCase || Ascii);
    if (Plain) {
      // When case is ignored, only 'A'..'Z' fold; every other byte maps to itself, so a
      // case-matched non-ASCII needle compares exactly.
      for (int Byte = 0; Byte < 256; ++Byte)
        Fold[Byte] = quint8(!Options.MatchCase && Byte >= 'A' && Byte <= 'Z' ? Byte + 32 : Byte);
      Skip.fill(Needle.size());
      // The last needle byte is left out. For "abca": 'a' gets 3, 'b' gets 2 and 'c' gets 1, and
      // every other byte gets 4, the needle's length.
      for (qsizetype I = 0; I + 1 < Needle.size(); ++I) Skip[Fold[quint8(Needle[I])]] = Needle.size() - 1 - I;
      return;
    }
    QRegularExpression::PatternOptions Flags = QRegularExpression::UseUnicodePropertiesOption;
    if (!Options.MatchCase) Flags |= QRegularExpression::CaseInsensitiveOption;
    // Non-ASCII text with case ignored is escaped into a literal pattern, so the engine's case
    // folding applies to it.
    Expression.setPattern(Options.RegularExpression ? Options.Text : QRegularExpression::escape(Options.Text));
    Expression.setPatternOptions(Flags);
    if (!Expression.isValid())
      Error = QStringLiteral("The regular expression is not valid: %1 (at character %2).")
                  .arg(Expression.errorString())
                  .arg(Expression.patternErrorOffset() + 1);
    else
      Expression.optimize();
  }

  // The first candidate at or after AFrom ending at or before ATo, words not yet checked; for an
  // expression, AMatch receives its groups.
  std::optional<TTextMatch> Candidate(QByteArrayView AText, qsizetype AFrom, qsizetype ATo,
                                      QRegularExpressionMatch *AMatch) const {
    return Plain ? PlainCandidate(AText, AFrom, ATo) : ExpressionCandidate(AText, AFrom, ATo, AMatch);
  }

  std::optional<TTextMatch> Next(QByteArrayView AText, qsizetype AFrom, qsizetype ATo,
                                 QRegularExpressionMatch *AMatch = nullptr) const {
    // A rejected candidate is retried from one character after its start, not after its end, so an
    // overlapping later candidate is still found.
    for (qsizetype From = AFrom; From <= ATo;) {
      const std::optional<TTextMatch> Found = Candidate(AText, From, ATo, AMatch);
      if (!Found || !Options.WholeWords || (!WordBefore(AText, Found->Start) && !WordAt(AText, Found->End)))
        return Found;
      From = NextCharacter(AText, Found->Start);
    }
    return std::nullopt;
  }

  TSearchOptions Options;
  QString Error;
  QByteArray Needle;
  bool Plain = false;
  std::array<quint8, 256> Fold{};
  std::array<qsizetype, 256> Skip{};
  QRegularExpression Expression;

private:
  std::optional<TTextMatch> PlainCandidate(QByteArrayView AText, qsizetype AFrom, qsizetype ATo) const {
    const qsizetype Length = Needle.size();
    // Fewer bytes remain than the needle holds, so nothing can match.
    if (ATo - AFrom < Length) return std::nullopt;
    // Horspool's search, ASCII letters folded to lower case unless the case must match; its
    // table is made once per search rather than once per call, as a library search would.
    const auto *Pattern = reinterpret_cast<const quint8 *>(Needle.constData());
    const auto *Bytes = reinterpret_cast<const quint8 *>(AText.data());
    const quint8 Last = Fold[Pattern[Length - 1]];
    for (qsizetype At = AFrom; At + Length <= ATo;) {
      const quint8 End = Fold[Bytes[At + Length - 1]];
      // The window's last byte is checked first; only when it matches are the others compared from
      // the left.
      if (End == Last) {
        qsizetype I = 0;
        while (I < Length - 1 && Fold[Bytes[At + I]] == Fold[Pattern[I]]) ++I;
        if (I == Length - 1) return TTextMatch{At, At + Length};
      }
      // The shift depends on the window's folded last byte, even after a partial match.
      At += Skip[End];
    }
    return std::nullopt;
  }

  std::optional<TTextMatch> ExpressionCandidate(QByteArrayView AText, qsizetype AFrom, qsizetype ATo,
                                                QRegularExpressionMatch *AMatch) const {
    // Stateless: each line is decoded alone, with no state carried over from the line before.
    QStringDecoder Decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // One buffer for every line: a line is decoded into it, and the match that still refers to it
    // is gone before the next line is.
    QString Line;
    // Starts at the start of the line that holds AFrom, so the expression sees the whole line
    // while Offset keeps earlier matches out.
    for (qsizetype LineStart = LineStartAt(AText, AFrom); LineStart <= ATo;) {
      const qsizetype LineEnd = LineEndFrom(AText, LineStart);
      const QByteArrayView Bytes = AText.sliced(LineStart, LineEnd - LineStart);
      // UTF-8 never decodes to more UTF-16 units than it has bytes, so the byte count is room
      // enough; the line is truncated to what was written.
      Line.resize(Bytes.size());
      Line.truncate(Decoder.appendToBuffer(Line.data(), Bytes) - Line.constData());
      qsizetype Offset = AFrom > LineStart ? Utf16Length(AText.sliced(LineStart, AFrom - LineStart)) : 0;
      while (Offset <= Line.size()) {
        QRegularExpressionMatch Match = Expression.match(Line, Offset);
        if (!Match.hasMatch()) break;
        const qsizetype Start16 = Match.capturedStart(), End16 = Match.capturedEnd();
        // An empty match is skipped by retrying one unit later, which keeps every match non-empty.
        if (Start16 == End16) {
          Offset = End16 + 1;
          continue;
        }
        const TTextMatch Found{LineStart + Utf8Length(Line, Start16), LineStart + Utf8Length(Line, End16)};
        if (Found.End > ATo) return std::nullopt;
        if (AMatch) *AMatch = std::move(Match);
        return Found;
      }
      if (LineEnd >= AText.size()) break;
      // CR LF counts as one break; a lone CR or LF counts as one.
      LineStart = LineEnd + (AText[LineEnd] == '\r' && LineEnd + 1 < AText.size() && AText[LineEnd + 1] == '\n' ? 2 : 1);
    }
    return std::nullopt;
  }
};

TTextSearch::TTextSearch(const TSearchOptions &AOptions) : FImpl(std::make_shared<const TImpl>(AOptions)) {}

const TSearchOptions &TTextSearch::Options() const { return FImpl->Options; }

QString TTextSearch::ErrorText() const { return FImpl->Error; }

std::optional<TTextMatch> TTextSearch::FindForward(QByteArrayView AText, qsizetype AFrom, qsizetype ATo) const {
  if (!IsValid()) return std::nullopt;
  // Both ends are clamped into the text; when ATo is before AFrom, no candidate fits.
  return FImpl->Next(AText, std::clamp<qsizetype>(AFrom, 0, AText.size()), std::clamp<qsizetype>(ATo, 0, AText.size()));
}

std::optional<TTextMatch> TTextSearch::FindBackward(QByteArrayView AText, qsizetype ABefore) const {
  if (!IsValid()) return std::nullopt;
  const qsizetype Before = std::clamp<qsizetype>(ABefore, 0, AText.size());
  // Matches never span lines, so each stretch starts at a line start and is searched forwards;
  // the last match of the nearest stretch that has one is the answer.
  for (qsizetype End = Before; End > 0;) {
    const qsizetype Start = LineStartAt(AText, std::max<qsizetype>(0, End - CBackwardChunk));
    std::optional<TTextMatch> Last;
    for (std::optional<TTextMatch> Found = FImpl->Next(AText, Start, Before); Found;
         Found = FImpl->Next(AText, NextCharacter(AText, Found->Start), Before)) {
      // Matches from End onwards were already seen in the stretch before, which was nearer the
      // caret.
      if (Found->Start >= End) break;
      Last = Found;
    }
    if (Last) return Last;
    End = Start;
  }
  return std::nullopt;
}

std::optional<TTextMatch> TTextSearch::Find(QByteArrayView AText, qsizetype AFrom, bool ADown, bool *AWrapped) const {
  if (AWrapped) *AWrapped = false;
  std::optional<TTextMatch> Found = ADown ? FindForward(AText, AFrom, AText.size()) : FindBackward(AText, AFrom);
  // An invalid search returns at once, without wrapping.
  if (Found || !IsValid()) return Found;
  Found = ADown ? FindForward(AText, 0, AText.size()) : FindBackward(AText, AText.size());
  if (Found && AWrapped) *AWrapped = true;
  return Found;
}

void TTextSearch::ForEachMatch(QByteArrayView AText, qsizetype AFrom, qsizetype ATo,
                               const std::function<void(const TTextMatch &)> &AFound) const {
  // Each search resumes at the previous match's end, so the matches reported never overlap.
  for (std::optional<TTextMatch> Found = FindForward(AText, AFrom, ATo); Found;
       Found = FindForward(AText, Found->End, ATo))
    AFound(*Found);
}

namespace {

// AReplacement with \0..\9 taken from AMatch's groups and \\ made one backslash.
void AppendExpanded(QByteArray &AResult, const QString &AReplacement, const QRegularExpressionMatch &AMatch) {
  QString Text;
  for (qsizetype I = 0; I < AReplacement.size(); ++I) {
    const QChar Char = AReplacement[I];
    const QChar Next = I + 1 < AReplacement.size() ? AReplacement[I + 1] : QChar();
    // Only ASCII digits count; a backslash before any other character is kept as it is.
    if (Char == u'\\' && Next.isDigit() && Next.unicode() < 0x80) {
      Text += AMatch.captured(Next.digitValue());
      ++I;
    } else if (Char == u'\\' && Next == u'\\') {
      Text += u'\\';
      ++I;
    } else {
      Text += Char;
    }
  }
  AResult += Text.toUtf8();
}

}  // namespace

QByteArray TTextSearch::Replacement(QByteArrayView AText, const TTextMatch &AMatch, const QString &AReplacement) const {
  // Without an expression the replacement goes in literally.
  if (!Options().RegularExpression) return AReplacement.toUtf8();
  QRegularExpressionMatch Match;
  QByteArray Result;
  // The search is run again over just the match's span to recover its groups; when the span no
  // longer matches, the result is empty.
  if (FImpl->Next(AText, AMatch.Start, AMatch.End, &Match)) AppendExpanded(Result, AReplacement, Match);
  return Result;
}

QByteArray TTextSearch::ReplaceAll(QByteArrayView AText, qsizetype AFrom, qsizetype ATo, const QString &AReplacement,
                                   int &ACount) const {
  QByteArray Result;
  ACount = AppendReplaced(Result, AText, AFrom, ATo, AReplacement);
  return Result;
}

int TTextSearch::AppendReplaced(QByteArray &AResult, QByteArrayView AText, qsizetype AFrom, qsizetype ATo,
                                const QString &AReplacement,
                                const std::function<void(const TTextMatch &)> &AEach) const {
  const qsizetype From = std::clamp<qsizetype>(AFrom, 0, AText.size());
  // To is clamped to at least From, so every slice below has a non-negative length.
  const qsizetype To = std::clamp<qsizetype>(ATo, From, AText.size());
  if (!IsValid()) {
    // An invalid search copies the range unchanged and reports no replacements.
    AResult.append(AText.sliced(From, To - From));
    return 0;
  }
  const bool Expand = Options().RegularExpression;
  const QByteArray Plain = AReplacement.toUtf8();
  AResult.reserve(AResult.size() + To - From);
  QRegularExpressionMatch Match;
  int Count = 0;
  qsizetype Done = From;
  for (std::optional<TTextMatch> Found = FImpl->Next(AText, From, To, Expand ? &Match : nullptr); Found;
       Found = FImpl->Next(AText, Found->End, To, Expand ? &Match : nullptr)) {
    AResult.append(AText.sliced(Done, Found->Start - Done));
    if (Expand)
      AppendExpanded(AResult, AReplacement, Match);
    else
      AResult.append(Plain);
    Done = Found->End;
    ++Count;
    if (AEach) AEach(*Found);
  }
  // The text after the last match, or the whole range when there was none.
  AResult.append(AText.sliced(Done, To - Done));
  return Count;
}
