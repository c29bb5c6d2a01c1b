#pragma once
// Colours and folds VEKScript in a QScintilla editor: a QsciLexerCustom that feeds whole lines to
// the tokenizer it owns and hands the results to Scintilla in bulk.
//
// Every line's state at its end (TTokenState::ToInt) is kept as Scintilla's line state, so styling
// can start at any line. A range is styled together with the lines after it until a line ends in
// the state it ended in before: an edit costs the lines whose styles or fold levels it changes.
// Fold levels come from the tokenizer, never from a Scintilla fold property.
//
// Large ranges are styled in pieces of whole lines, so the styler's own memory stays small and
// fixed however large the document: only a single line longer than a piece needs more, and that
// memory is given back once the line is styled.
//
// Styles: 0 plain text, 1..9 the language's nine styles (the tokenizer's TTokenStyle values), 10
// comments, 11 numbers.

#include "controls/uTokenizer.h"

#include <Qsci/qscilexercustom.h>
#include <QColor>
#include <QStringList>

#include <memory>
#include <vector>

class TVekStyler : public QsciLexerCustom {
  Q_OBJECT

public:
  // The language's styles as settings address them: index 0..8 is style index + 1.
  static constexpr int CLanguageStyleCount = 9;

  explicit TVekStyler(QObject *AOwner = nullptr);

  const char *language() const override;
  QString description(int AStyle) const override;
  QColor defaultColor(int AStyle) const override;
  QColor defaultPaper(int AStyle) const override;
  QFont defaultFont(int AStyle) const override;

  void styleText(int AStart, int AEnd) override;

  // Font colour of language style AIndex (0..8); other indexes are ignored.
  void SetStyleColor(int AIndex, const QColor &AColor);
  // Background of every style.
  void SetBackground(const QColor &AColor);
  // Replaces the words of a word-list style (a TTokenStyle, see IsWordListStyle; others throw
  // std::invalid_argument) and restyles the whole document.
  void SetWords(int AStyle, const QStringList &AWords);
  // Styles with ATokenizer's words from now on, sharing it with whoever else holds it (a later
  // SetWords changes a copy of its own), and restyles the whole document if the words changed.
  void SetTokenizer(std::shared_ptr<const TTokenizer> ATokenizer);
  const std::shared_ptr<const TTokenizer> &Tokenizer() const { return FTokenizer; }

  // Bytes styled since construction, for measuring how far an edit's restyling reaches.
  qint64 StyledBytes() const { return FStyledBytes; }
  // The memory the styler keeps between calls for its intermediate results, in bytes.
  std::size_t ScratchBytes() const {
    return FStyles.capacity() * sizeof(unsigned char) + FLines.capacity() * sizeof(TLineInfo);
  }

private:
  // Styles the whole lines from APosition (a line start) to AEnd (a line start or the document's
  // end), then further lines until one ends in the state it ended in before.
  void StyleFrom(long APosition, long AEnd);
  // Where the piece of whole lines that starts at APosition (a line start, on line ALine) and
  // reaches at most to AEnd ends.
  long PieceEnd(long APosition, long ALine, long AEnd) const;
  // Styles the whole lines from APosition to AEnd, the first of them ALine, starting in AState;
  // returns the state the last of them ended in before. ALine and AState move past the lines.
  int StylePiece(long APosition, long AEnd, long &ALine, TTokenState &AState);
  void SetFoldLevel(long ALine, int ALevel);
  long Sci(unsigned int AMessage, unsigned long AWParam = 0, long ALParam = 0) const;

  std::shared_ptr<const TTokenizer> FTokenizer;
  // Reused between calls so styling a range allocates nothing; a piece's size bounds them.
  std::vector<unsigned char> FStyles;
  std::vector<TLineInfo> FLines;
  qint64 FStyledBytes = 0;
};
