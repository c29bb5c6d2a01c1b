/*
 * Chooses the encoding for writing a text back: a file read as UTF-8 without a mark keeps it, text
 * that fits goes to the 8-bit code page, and otherwise the user decides.
 */
#include "controls/uSaveEncoding.h"

#include "common/uApplication.h"

#include <QFileInfo>

std::optional<TTextEncoding> ChooseSaveEncoding(QWidget *AParent, const QString &AFileName, const QStringList &ALines,
                                                TTextEncoding AReadEncoding) {
  if (AReadEncoding == teUtf8NoMark) return teUtf8NoMark;
  const std::optional<TTextPosition> Place = FindNonAnsiChar(ALines);
  if (!Place) return teAnsi;
  const QString Question =
      QStringLiteral("Line %1, column %2 holds a character that the 8-bit code page cannot store, so \"%3\" "
                     "cannot be saved in it without losing text.\n\nSave the file as UTF-8 with a byte-order "
                     "mark instead?")
          .arg(Place->Line)
          .arg(Place->Column)
          .arg(QFileInfo(AFileName).fileName());
  // Any answer but Yes, including closing the dialog, gives no encoding rather than falling back
  // to the code page.
  if (TApplication::Ask(AParent, Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return std::nullopt;
  return teUtf8;
}
