#pragma once
// Finding text: what the user asked for, and a search compiled from it that runs over UTF-8 text
// (the editor control's own buffer, or a file's text).
//
// A match never spans a line break: the text to find is one line, and a regular expression is
// matched against one line at a time. A match is never empty. With whole words, the characters
// just before and just after a match must not be word characters (letters, digits, "_").
// Positions are byte offsets into the UTF-8 text.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct TSearchOptions {
  QString Text;
  bool MatchCase = false;
  bool WholeWords = false;
  bool RegularExpression = false;
  bool operator==(const TSearchOptions &) const = default;
};

struct TTextMatch {
  qsizetype Start = 0;
  qsizetype End = 0;
  bool operator==(const TTextMatch &) const = default;
};

class TTextSearch {
public:
  explicit TTextSearch(const TSearchOptions &AOptions);

  const TSearchOptions &Options() const;
  // Empty when the search can run; otherwise why it cannot (no text, an invalid expression).
  QString ErrorText() const;
  bool IsValid() const { return ErrorText().isEmpty(); }

  // The first match that starts at or after AFrom and ends at or before ATo.
  std::optional<TTextMatch> FindForward(QByteArrayView AText, qsizetype AFrom, qsizetype ATo) const;
  // The match that starts last among those ending at or before ABefore.
  std::optional<TTextMatch> FindBackward(QByteArrayView AText, qsizetype ABefore) const;
  // Down: the first match starting at or after AFrom; up: the last one ending at or before AFrom.
  // When there is none, the search goes on from the other end of the text and *AWrapped is set.
  std::optional<TTextMatch> Find(QByteArrayView AText, qsizetype AFrom, bool ADown, bool *AWrapped = nullptr) const;
  // Calls AFound for every match inside [AFrom, ATo), in order, the next one searched after the
  // end of the one before.
  void ForEachMatch(QByteArrayView AText, qsizetype AFrom, qsizetype ATo,
                    const std::function<void(const TTextMatch &)> &AFound) const;

  // The text that takes the place of AMatch (a match of this search in AText): AReplacement as it
  // is, or for a regular expression with \0 (the whole match) to \9 replaced by the groups, and a
  // doubled backslash by one.
  QByteArray Replacement(QByteArrayView AText, const TTextMatch &AMatch, const QString &AReplacement) const;
  // The text of [AFrom, ATo) with every match replaced; ACount tells how many were.
  QByteArray ReplaceAll(QByteArrayView AText, qsizetype AFrom, qsizetype ATo, const QString &AReplacement,
                        int &ACount) const;
  // ReplaceAll's text appended to AResult, so that a caller can build a larger text in one buffer;
  // AEach, when set, is called with each match replaced. Returns how many were.
  int AppendReplaced(QByteArray &AResult, QByteArrayView AText, qsizetype AFrom, qsizetype ATo,
                     const QString &AReplacement, const std::function<void(const TTextMatch &)> &AEach = {}) const;

  class TImpl;

private:
  std::shared_ptr<const TImpl> FImpl;
};

// Whether the code point counts as a letter of a word: letters, digits and "_".
bool IsWordCharacter(char32_t ACodePoint);
