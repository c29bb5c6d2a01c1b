#pragma once
// The tools' arithmetic, free of widgets: the colour picker's three text forms of a colour and the
// number converter's conversions between decimal, hexadecimal and binary text.

#include "common/uCommon.h"

#include <QString>

// How the colour picker writes a colour.
enum TColorNotation { cnDecimal, cnHex, cnHtml };

// The red, green and blue of a colour, without its top byte.
constexpr TColor RGBPart(TColor AColor) { return AColor & 0xFFFFFF; }

// The colour's RGB part as text: decimal is the packed value (255 is red), hex is "0x" and HTML is
// "#" followed by the channels red, green, blue, two upper-case digits each.
QString ColorText(TColor AColor, TColorNotation ANotation);

// The colour composed of three channel texts, each read as a whole number (anything else reads as
// 0) and cut to its low 8 bits, so 256 counts as 0 and 300 as 44.
TColor ColorFromChannels(const QString &ARed, const QString &AGreen, const QString &ABlue);

// The number converter's bases.
enum TNumberFormat { nfDecimal, nfHex, nfBinary };

// The value as an unsigned 32-bit pattern in upper-case hexadecimal, at least six digits.
QString DecimalToHex(int AValue);
// A positive value in binary, filled with leading zeros to ADigits; a value that needs more digits
// keeps all of them. Zero and negative values give ADigits zeros.
QString DecimalToBinary(int AValue, int ADigits);
// The text as a hexadecimal 32-bit pattern; empty text, anything but hex digits, or more than
// eight significant digits give 0.
int HexToDecimal(const QString &AText);
// Four binary digits for each character, a non-digit counting as 0; neither padded nor trimmed.
QString HexToBinary(const QString &AText);
// Every "1" weighs its power of two, every other character nothing; leading zeros do not count.
// More than 32 significant digits give 0; exactly 32 with a leading 1 give a negative number.
int BinaryToDecimal(const QString &AText);
// The text filled with leading zeros to at least 24 digits and a whole number of groups of four,
// each group written as one hex digit; a group that is not four binary digits writes nothing.
QString BinaryToHex(const QString &AText);

// AInput, read in AFrom, written in ATo: a conversion to the same base copies the text unchanged,
// hex output always has "0x" in front, and binary output from decimal has at least 24 digits.
QString ConvertNumber(const QString &AInput, TNumberFormat AFrom, TNumberFormat ATo);

// Whether AText may be read as decimal: not when it holds a capital A to F.
bool DecimalInputFits(const QString &AText);
// Whether AText may be read as binary: not when it holds a digit 2 to 9 or a capital A to F.
bool BinaryInputFits(const QString &AText);
