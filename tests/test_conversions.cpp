/*
 * Checks, without a window, the arithmetic behind the colour picker and the number converter. Each
 * data function lists rows of input and expected text, and the matching test function fetches one
 * row at a time with QFETCH and compares the results. Colours are packed with red in the lowest
 * byte, and each notation is checked both ways: text from a colour, and a colour back from its
 * text. The conversion rows fix what the converter prints for each source and target format,
 * including empty, overflowing and mixed-digit input.
 */
#include "common/uCommon.h"
#include "tools/uConversions.h"

#include <QTest>

// The tools' arithmetic without a window: the colour picker's notations and the number
// converter's conversions. It runs without a GUI application.
class TTestConversions : public QObject {
  Q_OBJECT

private slots:
  void ColorNotations_data();
  void ColorNotations();
  void ColorFromChannelsKeepsTheLowByte_data();
  void ColorFromChannelsKeepsTheLowByte();
  void Conversions_data();
  void Conversions();
  void InputFormats_data();
  void InputFormats();
  void BinaryDigitsOfEveryHexDigit();
};

void TTestConversions::ColorNotations_data() {
  QTest::addColumn<int>("red");
  QTest::addColumn<int>("green");
  QTest::addColumn<int>("blue");
  QTest::addColumn<QString>("decimal");
  QTest::addColumn<QString>("hex");
  QTest::addColumn<QString>("html");
  QTest::newRow("pure red") << 255 << 0 << 0 << "255" << "0xFF0000" << "#FF0000";
  QTest::newRow("pure green") << 0 << 255 << 0 << "65280" << "0x00FF00" << "#00FF00";
  QTest::newRow("pure blue") << 0 << 0 << 255 << "16711680" << "0x0000FF" << "#0000FF";
  QTest::newRow("black") << 0 << 0 << 0 << "0" << "0x000000" << "#000000";
  QTest::newRow("white") << 255 << 255 << 255 << "16777215" << "0xFFFFFF" << "#FFFFFF";
  // The packed value puts red lowest: 18 + 52·256 + 86·65536 = 5649426. The hex and HTML texts
  // write red first, giving 123456.
  QTest::newRow("18, 52, 86") << 18 << 52 << 86 << "5649426" << "0x123456" << "#123456";
}

void TTestConversions::ColorNotations() {
  QFETCH(int, red);
  QFETCH(int, green);
  QFETCH(int, blue);
  QFETCH(QString, decimal);
  QFETCH(QString, hex);
  QFETCH(QString, html);
  const TColor Color = RGBToColor(red, green, blue);
  QCOMPARE(ColorText(Color, cnDecimal), decimal);
  QCOMPARE(ColorText(Color, cnHex), hex);
  QCOMPARE(ColorText(Color, cnHtml), html);
  // The decimal text is the packed value, which reads back as the same colour.
  QCOMPARE(IntegerFromText(decimal, -1), Color);
  // ColorFromChannels takes each channel as text and must rebuild the same packed value.
  QCOMPARE(ColorFromChannels(QString::number(red), QString::number(green), QString::number(blue)), Color);
  // A value beyond 24 bits is written as its red, green and blue.
  QCOMPARE(ColorText(Color | 0x7F000000, cnHex), hex);
  QCOMPARE(ColorText(Color | 0x7F000000, cnDecimal), decimal);
}

void TTestConversions::ColorFromChannelsKeepsTheLowByte_data() {
  QTest::addColumn<QString>("channel");
  QTest::addColumn<int>("value");
  QTest::newRow("255") << "255" << 255;
  QTest::newRow("256 counts as 0") << "256" << 0;
  // Only the low byte of a channel survives: 300 − 256 = 44.
  QTest::newRow("300 counts as 44") << "300" << 44;
  QTest::newRow("cleared") << "" << 0;
  // Text that reads as no number gives 0 for that channel, as an empty field does.
  QTest::newRow("not a number") << "1 2" << 0;
  // Channel text follows the same number rules as elsewhere, so a $ prefix reads as hex: $1F = 31.
  QTest::newRow("hex text") << "$1F" << 31;
}

void TTestConversions::ColorFromChannelsKeepsTheLowByte() {
  QFETCH(QString, channel);
  QFETCH(int, value);
  // Each channel position is tried in turn while the other two stay fixed, so channels swapped by
  // mistake show up as a failure.
  QCOMPARE(ColorFromChannels(channel, "1", "2"), RGBToColor(value, 1, 2));
  QCOMPARE(ColorFromChannels("1", channel, "2"), RGBToColor(1, value, 2));
  QCOMPARE(ColorFromChannels("1", "2", channel), RGBToColor(1, 2, value));
}

void TTestConversions::Conversions_data() {
  QTest::addColumn<QString>("input");
  QTest::addColumn<int>("from");
  QTest::addColumn<QString>("decimal");
  QTest::addColumn<QString>("hex");
  QTest::addColumn<QString>("binary");
  const QString Zeros24(24, u'0');
  // Decimal input becomes six hex digits and 24 binary digits, padded with zeros.
  QTest::newRow("decimal 255") << "255" << int(nfDecimal) << "255" << "0x0000FF" << "000000000000000011111111";
  // Hex input keeps its own digits in the hex text and gives four binary digits per hex digit.
  QTest::newRow("hex FF") << "FF" << int(nfHex) << "255" << "0xFF" << "11111111";
  // Typed with Decimal still selected: read as decimal, FF is no number.
  QTest::newRow("FF read as decimal") << "FF" << int(nfDecimal) << "FF" << "0x000000" << Zeros24;
  QTest::newRow("binary 11111111") << "11111111" << int(nfBinary) << "255" << "0x0000FF" << "11111111";
  QTest::newRow("binary 101") << "101" << int(nfBinary) << "5" << "0x000005" << "101";
  QTest::newRow("hex 0F") << "0F" << int(nfHex) << "15" << "0x0F" << "00001111";
  // 2147483647 is the largest int; its binary text is its 31 ones, with no padding, because it is
  // already longer than 24 digits.
  QTest::newRow("decimal 2147483647") << "2147483647" << int(nfDecimal) << "2147483647" << "0x7FFFFFFF"
                                      << "1111111111111111111111111111111";
  // One past the int range: the decimal text is echoed as typed, and hex and binary fall back to
  // zeros, as for FF read as decimal.
  QTest::newRow("decimal 2147483648 does not fit") << "2147483648" << int(nfDecimal) << "2147483648"
                                                   << "0x000000" << Zeros24;
  // Eight hex digits wrap to a signed int, so FFFFFFFF reads as -1 in decimal.
  QTest::newRow("hex FFFFFFFF") << "FFFFFFFF" << int(nfHex) << "-1" << "0xFFFFFFFF" << QString(32, u'1');
  // Nine significant digits give decimal 0, but the binary text is still formed digit by digit: 1
  // becomes 0001, followed by eight groups of 0000.
  QTest::newRow("hex 100000000 has nine digits") << "100000000" << int(nfHex) << "0" << "0x100000000"
                                                 << "0001" + QString(32, u'0');
  // Leading zeros do not count towards the eight-digit limit, so the value is 255, yet each of the
  // nine digits still yields four binary digits.
  QTest::newRow("leading zeros do not count") << "0000000FF" << int(nfHex) << "255" << "0x0000000FF"
                                              << QString(28, u'0') + "11111111";
  QTest::newRow("binary 0000") << "0000" << int(nfBinary) << "0" << "0x000000" << "0000";
  // Empty input depends on the source format. From binary or hex the decimal is 0, while from
  // decimal it stays empty. From hex the hex text is a bare 0x and the binary text is empty.
  QTest::newRow("empty binary") << "" << int(nfBinary) << "0" << "0x000000" << "";
  QTest::newRow("empty hex") << "" << int(nfHex) << "0" << "0x" << "";
  QTest::newRow("empty decimal") << "" << int(nfDecimal) << "" << "0x000000" << Zeros24;
  // Only the ones count; the last group matches no pattern and writes no digit.
  QTest::newRow("binary 1012") << "1012" << int(nfBinary) << "10" << "0x00000" << "1012";
  // 32 ones fill the whole int and read as -1.
  QTest::newRow("32 binary ones") << QString(32, u'1') << int(nfBinary) << "-1" << "0xFFFFFFFF"
                                  << QString(32, u'1');
  // More than 32 significant digits do not fit, as a hex text of nine digits does not.
  QTest::newRow("33 binary digits") << "1" + QString(32, u'0') << int(nfBinary) << "0" << "0x100000000"
                                    << "1" + QString(32, u'0');
  // 43 binary digits make ceil(43/4) = 11 hex digits, so the leading zeros remain in the hex text
  // while the value is still 5.
  QTest::newRow("binary leading zeros") << QString(40, u'0') + "101" << int(nfBinary) << "5"
                                        << "0x00000000005" << QString(40, u'0') + "101";
  // Longer than 24 digits: grouped from the right over the whole text.
  QTest::newRow("25 binary digits") << "1" + QString(24, u'0') << int(nfBinary) << "16777216" << "0x1000000"
                                    << "1" + QString(24, u'0');
  // 2^24 and more keep all their digits.
  QTest::newRow("decimal 16777216") << "16777216" << int(nfDecimal) << "16777216" << "0x1000000"
                                    << "1" + Zeros24;
  QTest::newRow("negative decimal") << "-1" << int(nfDecimal) << "-1" << "0xFFFFFFFF" << Zeros24;
  // A starting text the mask would refuse is read by the number readers' rules.
  QTest::newRow("decimal reading of 0x1F") << "0x1F" << int(nfDecimal) << "0x1F" << "0x00001F"
                                           << "000000000000000000011111";
  // Lower-case hex digits are read, and they stay lower case in the hex text.
  QTest::newRow("lower-case hex") << "ff" << int(nfHex) << "255" << "0xff" << "11111111";
}

void TTestConversions::Conversions() {
  QFETCH(QString, input);
  QFETCH(int, from);
  QFETCH(QString, decimal);
  QFETCH(QString, hex);
  QFETCH(QString, binary);
  // The format passes through the data table as an int and is cast back here.
  const auto From = TNumberFormat(from);
  QCOMPARE(ConvertNumber(input, From, nfDecimal), decimal);
  QCOMPARE(ConvertNumber(input, From, nfHex), hex);
  QCOMPARE(ConvertNumber(input, From, nfBinary), binary);
}

void TTestConversions::InputFormats_data() {
  QTest::addColumn<QString>("input");
  QTest::addColumn<bool>("decimal");
  QTest::addColumn<bool>("binary");
  QTest::newRow("binary digits") << "11111111" << true << true;
  // A digit from 2 to 9 rules out binary only.
  QTest::newRow("decimal digits") << "255" << true << false;
  QTest::newRow("hex letters") << "FF" << false << false;
  // One capital letter makes the text fit neither format, even after valid digits.
  QTest::newRow("letter after digits") << "1010A" << false << false;
  QTest::newRow("empty") << "" << true << true;
  // Only capitals are letters of the alphabet; anything else is ignored.
  QTest::newRow("small letters") << "ff" << true << true;
  QTest::newRow("other characters") << "-1 0x1" << true << true;
}

void TTestConversions::InputFormats() {
  QFETCH(QString, input);
  QFETCH(bool, decimal);
  QFETCH(bool, binary);
  QCOMPARE(DecimalInputFits(input), decimal);
  QCOMPARE(BinaryInputFits(input), binary);
}

void TTestConversions::BinaryDigitsOfEveryHexDigit() {
  const QString Digits = QStringLiteral("0123456789ABCDEF");
  // Each of the 16 hex digits goes through HexToBinary, BinaryToHex and BinaryToDecimal, so the
  // three must agree digit by digit.
  for (int Value = 0; Value < 16; ++Value) {
    const QString Binary = HexToBinary(Digits.mid(Value, 1));
    QCOMPARE(Binary, QString::number(Value, 2).rightJustified(4, u'0'));
    // BinaryToHex pads its result to six hex digits: 1010 gives 00000A.
    QCOMPARE(BinaryToHex(Binary), QStringLiteral("00000") + Digits[Value]);
    QCOMPARE(BinaryToDecimal(Binary), Value);
  }
  QCOMPARE(DecimalToHex(0), QStringLiteral("000000"));
  QCOMPARE(DecimalToBinary(0, 24), QString(24, u'0'));
  // A character that is no hex digit reads as 0 instead of failing.
  QCOMPARE(HexToDecimal(QStringLiteral("G")), 0);
}

// QTEST_GUILESS_MAIN creates only a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TTestConversions)

#include "test_conversions.moc"
