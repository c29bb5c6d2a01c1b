#pragma once
// How a text file the program wrote or read is written again, asking the user when the 8-bit code
// page cannot hold the text.

#include "common/uTextFile.h"

#include <QStringList>
#include <optional>

class QWidget;

// The encoding to write ALines to AFileName in, for a file read as AReadEncoding. A file read as
// UTF-8 without a mark stays so, since UTF-8 holds every character; anything else is written in
// the code page where the text fits. Where it does not, the user is asked, with the line and
// column of the first character the code page cannot store, whether to write UTF-8 with a
// byte-order mark instead: nothing when the user declines.
std::optional<TTextEncoding> ChooseSaveEncoding(QWidget *AParent, const QString &AFileName, const QStringList &ALines,
                                                TTextEncoding AReadEncoding);
