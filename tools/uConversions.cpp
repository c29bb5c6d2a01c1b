/*
 * Converts colours to text, and numbers between decimal, hex and binary text. ColorText and
 * ColorFromChannels serve the colour picker's views. ConvertNumber picks the path for a pair of
 * formats through DecimalToHex, HexToBinary, BinaryToHex and the other converters. These share the
 * CDigits alphabet and the table of four-bit groups. The two Fits checks let a caller test input
 * before converting it.
 */
#include "tools/uConversions.h"

#include <algorithm>
#include <array>

namespace {

// A character's index here is its digit value; a character not in it, a lowercase letter included,
// has index -1 and so never counts as a digit.
const QString CDigits = QStringLiteral("0123456789ABCDEF");

// The value of one hex digit in four binary digits, most significant first.
const std::array<QString, 16> BinaryDigitGroups = {
    QStringLiteral("0000"), QStringLiteral("0001"), QStringLiteral("0010"), QStringLiteral("0011"),
    QStringLiteral("0100"), QStringLiteral("0101"), QStringLiteral("0110"), QStringLiteral("0111"),
    QStringLiteral("1000"), QStringLiteral("1001"), QStringLiteral("1010"), QStringLiteral("1011"),
    QStringLiteral("1100"), QStringLiteral("1101"), QStringLiteral("1110"), QStringLiteral("1111")};

// The width of binary output made from decimal, and the least width BinaryToHex pads to.
constexpr int CBinaryDigits = 24;

// Uppercase and zero-padded to two digits, e.g. 10 gives "0A".
QString TwoHexDigits(int AByte) { return QStringLiteral("%1").arg(AByte, 2, 16, QLatin1Char('0')).toUpper(); }

// Whether AText holds a character whose place in the digit alphabet is AFirst or later.
bool HoldsDigitFrom(const QString &AText, int AFirst) {
  for (const QChar Char : AText)
    if (CDigits.indexOf(Char) >= AFirst) return true;
  return false;
}

}  // namespace

QString ColorText(TColor AColor, TColorNotation ANotation) {
  const TColor Color = RGBPart(AColor);
  // Six uppercase hex digits in red, green, blue order; the decimal notation instead prints the
  // whole reduced value.
  const QString Channels = TwoHexDigits(RedOf(Color)) + TwoHexDigits(GreenOf(Color)) + TwoHexDigits(BlueOf(Color));
  switch (ANotation) {
    case cnHex:
      return QStringLiteral("0x") + Channels;
    case cnHtml:
      return QStringLiteral("#") + Channels;
    case cnDecimal:
      break;
  }
  return QString::number(Color);
}

TColor ColorFromChannels(const QString &ARed, const QString &AGreen, const QString &ABlue) {
  return RGBToColor(IntegerFromText(ARed, 0), IntegerFromText(AGreen, 0), IntegerFromText(ABlue, 0));
}

QString DecimalToHex(int AValue) {
  // The unsigned cast gives a negative value its 32-bit pattern, e.g. -1 gives "FFFFFFFF"; 255
  // pads to "0000FF".
  return QString::number(quint32(AValue), 16).toUpper().rightJustified(6, QLatin1Char('0'));
}

QString DecimalToBinary(int AValue, int ADigits) {
  // Zero and negatives yield ADigits zeros; a positive value wider than ADigits keeps all its
  // digits.
  if (AValue <= 0) return QString(ADigits, QLatin1Char('0'));
  return QString::number(AValue, 2).rightJustified(ADigits, QLatin1Char('0'));
}

int HexToDecimal(const QString &AText) { return IntegerFromText(QLatin1Char('$') + AText, 0); }

QString HexToBinary(const QString &AText) {
  QString Binary;
  Binary.reserve(AText.size() * 4);
  // Each character's value picks its four-bit group, e.g. "A5" gives "10100101".
  for (const QChar Char : AText) Binary += BinaryDigitGroups[size_t(HexToDecimal(QString(Char)))];
  return Binary;
}

int BinaryToDecimal(const QString &AText) {
  qsizetype First = 0;
  while (First < AText.size() && AText[First] == u'0') ++First;
  // Leading zeros are skipped first, so only significant digits count toward the 32-digit limit.
  const QStringView Significant = QStringView(AText).mid(First);
  // Weights of 2^32 and above have no place in the number, as in every other reader of a number
  // that does not fit.
  if (Significant.size() > 32) return 0;
  quint32 Sum = 0;
  // Any character other than '1' counts as 0; "101" gives 5, and 32 digits starting with 1 come
  // out as a negative int.
  for (const QChar Char : Significant) Sum = (Sum << 1) | (Char == u'1' ? 1u : 0u);
  return int(Sum);
}

QString BinaryToHex(const QString &AText) {
  // Up to 24 digits this is six groups; longer text is grouped from the right over its whole length.
  const qsizetype Length = std::max<qsizetype>(CBinaryDigits, (AText.size() + 3) / 4 * 4);
  // "101" pads to 24 digits and gives "000005"; 28 digits give seven hex digits.
  const QString Padded = AText.rightJustified(Length, QLatin1Char('0'));
  QString Hex;
  for (qsizetype Group = 0; Group < Length; Group += 4) {
    const QStringView Digits = QStringView(Padded).mid(Group, 4);
    for (size_t Value = 0; Value < BinaryDigitGroups.size(); ++Value)
      if (Digits == BinaryDigitGroups[Value]) Hex += CDigits[qsizetype(Value)];
  }
  return Hex;
}

QString ConvertNumber(const QString &AInput, TNumberFormat AFrom, TNumberFormat ATo) {
  const QString Hex = QStringLiteral("0x");
  // The same format returns the input unchanged, with only "0x" put before hex.
  if (AFrom == ATo) return ATo == nfHex ? Hex + AInput : AInput;
  switch (AFrom) {
    case nfDecimal:
      // Decimal to binary fills at least 24 digits.
      return ATo == nfHex ? Hex + DecimalToHex(IntegerFromText(AInput, 0))
                          : DecimalToBinary(IntegerFromText(AInput, 0), CBinaryDigits);
    case nfHex:
      return ATo == nfDecimal ? QString::number(HexToDecimal(AInput)) : HexToBinary(AInput);
    case nfBinary:
      break;
  }
  return ATo == nfDecimal ? QString::number(BinaryToDecimal(AInput)) : Hex + BinaryToHex(AInput);
}

// Rejects text holding an uppercase A to F; other characters are left to the conversion.
bool DecimalInputFits(const QString &AText) { return !HoldsDigitFrom(AText, 10); }

// Rejects text holding 2 to 9 or an uppercase A to F.
bool BinaryInputFits(const QString &AText) { return !HoldsDigitFrom(AText, 2); }
