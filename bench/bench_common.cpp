// Text decoding and line splitting on a large file, against Qt's own Latin-1 decoder and
// string split, which do the nearest equivalent work.

#include "bench/uBenchMain.h"
#include "common/uCommon.h"
#include "common/uTextFile.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Builds 100,000 lines, each with bytes above 0x7F and a CRLF ending, so the decoders meet high
// bytes and the splitter has to treat the two-character break as one.
QByteArray LargeFile() {
  QByteArray Bytes;
  for (int I = 0; I < 100000; ++I)
    Bytes += "  var caf\xE9_" + QByteArray::number(I) + " := GetObjProperty(who, \"x\"); // \x80 note\r\n";
  return Bytes;
}

const QByteArray &Sample() {
  // The function-local static builds the sample on the first call and then reuses it, so every
  // benchmark reads the same bytes.
  static const QByteArray Bytes = LargeFile();
  return Bytes;
}

void Decode_ours(benchmark::State &AState) {
  for (auto _ : AState) benchmark::DoNotOptimize(DecodeAnsi(Sample()));
  // Bytes processed is iterations times the input size, so the report shows bytes per second; both
  // Decode cases use the same figure, so their rates compare directly.
  AState.SetBytesProcessed(AState.iterations() * Sample().size());
}
void Decode_baseline(benchmark::State &AState) {
  for (auto _ : AState) benchmark::DoNotOptimize(QString::fromLatin1(Sample()));
  AState.SetBytesProcessed(AState.iterations() * Sample().size());
}

void SplitLines_ours(benchmark::State &AState) {
  // Decoding happens once, outside the loop, so only the split is timed.
  const QString Text = DecodeAnsi(Sample());
  for (auto _ : AState) benchmark::DoNotOptimize(SplitLines(Text));
}
void SplitLines_baseline(benchmark::State &AState) {
  const QString Text = DecodeAnsi(Sample());
  // "\r\n" is listed before "\r" so that a CRLF pair counts as one break and not as two with an
  // empty line between them. The expression is compiled once, outside the loop.
  const QRegularExpression Breaks(QStringLiteral("\r\n|\r|\n"));
  for (auto _ : AState) benchmark::DoNotOptimize(Text.split(Breaks));
}

void Encode_ours(benchmark::State &AState) {
  const QString Text = DecodeAnsi(Sample());
  for (auto _ : AState) benchmark::DoNotOptimize(EncodeAnsi(Text));
}
void Encode_baseline(benchmark::State &AState) {
  const QString Text = DecodeAnsi(Sample());
  for (auto _ : AState) benchmark::DoNotOptimize(Text.toLatin1());
}

void IntegerFromText_ours(benchmark::State &AState) {
  // Decimal, the lowest 32-bit value, "$" and "0x" hex, a non-number and leading spaces, so each
  // iteration runs both the paths that parse and the paths that fail.
  const QStringList Texts = {"12", "-2147483648", "$FFFFFFFF", "0x0C", "twelve", "  42"};
  for (auto _ : AState)
    for (const QString &Text : Texts) benchmark::DoNotOptimize(IntegerFromText(Text, 0));
}
void IntegerFromText_baseline(benchmark::State &AState) {
  const QStringList Texts = {"12", "-2147483648", "$FFFFFFFF", "0x0C", "twelve", "  42"};
  for (auto _ : AState)
    for (const QString &Text : Texts) benchmark::DoNotOptimize(Text.toInt(nullptr, 0));
}

}  // namespace

// Each case and its baseline share a prefix, so their results are listed side by side.
BENCHMARK(Decode_ours)->Name("Decode/ours");
BENCHMARK(Decode_baseline)->Name("Decode/baseline");
BENCHMARK(SplitLines_ours)->Name("SplitLines/ours");
BENCHMARK(SplitLines_baseline)->Name("SplitLines/baseline");
BENCHMARK(Encode_ours)->Name("Encode/ours");
BENCHMARK(Encode_baseline)->Name("Encode/baseline");
BENCHMARK(IntegerFromText_ours)->Name("IntegerFromText/ours");
BENCHMARK(IntegerFromText_baseline)->Name("IntegerFromText/baseline");

VEK_BENCHMARK_MAIN()
