#pragma once
// Colours and folds VEKScript in a QScintilla editor: a QsciLexerCustom that feeds whole lines to
// the tokenizer it owns and hands the results to Scintilla in bulk.
//
// Every line's state at its end (TTokenState::ToInt) is kept as Scintilla's line state, so styling
// can start at any line. A range is styled together with the lines after it until a line ends in
// the state it ended in before: an edit costs the lines whose styles or fold levels it changes.
// Fold levels come from the tokenizer, never from a Scintilla fold property.
//
// Styles: 0 plain text, 1..9 the language's nine styles (the tokenizer's TTokenStyle values), 10
// comments, 11 numbers.

#include "controls/uTokenizer.h"

#include <Qsci/qscilexercustom.h>
#include <QColor>
#include <QStringList>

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

  // Bytes styled since construction, for measuring how far an edit's restyling reaches.
  qint64 StyledBytes() const { return FStyledBytes; }

private:
  // Styles the whole lines from APosition (a line start) to AEnd (a line start or the document's
  // end), then further lines until one ends in the state it ended in before.
  void StyleFrom(long APosition, long AEnd);
  void SetFoldLevel(long ALine, int ALevel);
  long Sci(unsigned int AMessage, unsigned long AWParam = 0, long ALParam = 0) const;

  TTokenizer FTokenizer;
  // Reused between calls so styling a range allocates nothing once they have grown.
  std::vector<unsigned char> FStyles;
  std::vector<TLineInfo> FLines;
  qint64 FStyledBytes = 0;
};
