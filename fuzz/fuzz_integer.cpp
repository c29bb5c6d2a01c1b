// IntegerFromText on any text: it either reads a value or gives the default, and a value it
// reads is read back the same from its decimal form.

#include "common/uCommon.h"
#include "fuzz/uFuzzTarget.h"

#include <QString>

namespace {

void Check(const QString &AText) {
  const int First = IntegerFromText(AText, 0);
  const int Second = IntegerFromText(AText, 1);
  if (First != Second) {
    Require(First == 0 && Second == 1, "a text that is not read gives exactly the default");
    return;
  }
  Require(IntegerFromText(QString::number(First), First == 7 ? 8 : 7) == First,
          "a value read is read back from its decimal form");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *AData, std::size_t ASize) {
  const char *Bytes = reinterpret_cast<const char *>(AData);
  Check(QString::fromUtf8(Bytes, qsizetype(ASize)));
  Check(QString::fromLatin1(Bytes, qsizetype(ASize)));
  return 0;
}
