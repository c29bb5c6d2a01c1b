/*
 * Computes relative luminance and contrast ratios for colours and pictures, and moves a colour or
 * a picture's pixels towards black or white until a wanted ratio is met. Legible and
 * LegiblePicture both take their target from Extreme and then try twenty steps of 1/20, each mixed
 * from the original and not from the last step. They stop at the first step that passes, so a
 * result that fails even at step 20 is pure black or white. A picture's contrast is the median
 * ratio over its pixels with alpha of 128 or more, read from an ARGB32 copy through a table of
 * linearised channel values.
 */
#include "controls/uColorMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace ColorMath {

QColor Mix(const QColor &AFrom, const QColor &ATo, qreal AAmount) {
  // fromRgbF gets no alpha here, so the result is always opaque. Example: a red channel of 0.2
  // moved 0.25 of the way to 1.0 gives 0.2 + 0.8 × 0.25 = 0.4.
  return QColor::fromRgbF(AFrom.redF() + (ATo.redF() - AFrom.redF()) * AAmount,
                          AFrom.greenF() + (ATo.greenF() - AFrom.greenF()) * AAmount,
                          AFrom.blueF() + (ATo.blueF() - AFrom.blueF()) * AAmount);
}

qreal Luminance(const QColor &AColor) {
  const auto Linear = [](qreal AChannel) {
    // A channel of 0.5 gives ((0.5 + 0.055) / 1.055)^2.4 ≈ 0.214.
    return AChannel <= 0.03928 ? AChannel / 12.92 : std::pow((AChannel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * Linear(AColor.redF()) + 0.7152 * Linear(AColor.greenF()) + 0.0722 * Linear(AColor.blueF());
}

qreal Contrast(const QColor &AOne, const QColor &AOther) {
  const qreal One = Luminance(AOne);
  const qreal Other = Luminance(AOther);
  // Lighter over darker, each plus 0.05, so the ratio runs from 1 for equal colours to 21 for
  // white on black (1.05 / 0.05).
  return (std::max(One, Other) + 0.05) / (std::min(One, Other) + 0.05);
}

namespace {

QColor Extreme(const QColor &ABackground) {
  const QColor White(Qt::white);
  const QColor Black(Qt::black);
  // On a tie black wins, because the comparison is strict.
  return Contrast(White, ABackground) > Contrast(Black, ABackground) ? White : Black;
}

// Pixels at least half opaque make the glyph; fainter ones are its anti-aliased rim.
constexpr int CVisibleAlpha = 128;

QImage Argb(const QImage &APicture) { return APicture.convertToFormat(QImage::Format_ARGB32); }

// The linear light of each 8-bit channel value: pictures are measured pixel by pixel.
const std::array<qreal, 256> &LinearChannels() {
  // Built on first use; a function-local static is initialised only once, even across threads.
  static const std::array<qreal, 256> Table = [] {
    std::array<qreal, 256> Result{};
    for (int Value = 0; Value < 256; ++Value) {
      const qreal Channel = Value / 255.0;
      Result[size_t(Value)] = Channel <= 0.03928 ? Channel / 12.92 : std::pow((Channel + 0.055) / 1.055, 2.4);
    }
    return Result;
  }();
  return Table;
}

qreal PixelLuminance(QRgb APixel) {
  const std::array<qreal, 256> &Linear = LinearChannels();
  return 0.2126 * Linear[size_t(qRed(APixel))] + 0.7152 * Linear[size_t(qGreen(APixel))] +
         0.0722 * Linear[size_t(qBlue(APixel))];
}

qreal ArgbContrast(const QImage &AArgb, const QColor &ABackground) {
  std::vector<qreal> Ratios;
  Ratios.reserve(size_t(AArgb.width()) * size_t(AArgb.height()));
  const qreal BackgroundLuminance = Luminance(ABackground);
  for (int Y = 0; Y < AArgb.height(); ++Y) {
    const QRgb *Line = reinterpret_cast<const QRgb *>(AArgb.constScanLine(Y));
    for (int X = 0; X < AArgb.width(); ++X) {
      if (qAlpha(Line[X]) < CVisibleAlpha) continue;
      const qreal Pixel = PixelLuminance(Line[X]);
      Ratios.push_back((std::max(Pixel, BackgroundLuminance) + 0.05) / (std::min(Pixel, BackgroundLuminance) + 0.05));
    }
  }
  // No visible pixels gives 1, the ratio of two equal luminances.
  if (Ratios.empty()) return 1;
  const auto Middle = Ratios.begin() + std::ptrdiff_t(Ratios.size() / 2);
  // For an even count this takes the upper of the two middle values; with 4 ratios it is the one
  // at index 2, which the top two reach or beat.
  std::nth_element(Ratios.begin(), Middle, Ratios.end());
  return *Middle;
}

bool ReadsOnAll(const QImage &AArgb, const QList<QColor> &ABackdrops, qreal ARatio) {
  return std::all_of(ABackdrops.begin(), ABackdrops.end(),
                     [&](const QColor &ABackdrop) { return ArgbContrast(AArgb, ABackdrop) >= ARatio; });
}

QImage MovedTowards(const QImage &AArgb, const QColor &ATarget, qreal AAmount) {
  QImage Result = AArgb;
  for (int Y = 0; Y < Result.height(); ++Y) {
    QRgb *Line = reinterpret_cast<QRgb *>(Result.scanLine(Y));
    for (int X = 0; X < Result.width(); ++X) {
      const int Alpha = qAlpha(Line[X]);
      // Fully transparent pixels keep their colour; the faint rim moves along with the body.
      if (Alpha == 0) continue;
      // A channel of 200 moved 0.25 of the way to 0 becomes qRound(200 - 50) = 150.
      const auto Channel = [&](int AFrom, int ATo) { return qRound(AFrom + (ATo - AFrom) * AAmount); };
      Line[X] = qRgba(Channel(qRed(Line[X]), ATarget.red()), Channel(qGreen(Line[X]), ATarget.green()),
                      Channel(qBlue(Line[X]), ATarget.blue()), Alpha);
    }
  }
  return Result;
}

}  // namespace

QColor Legible(const QColor &AColor, const QColor &ABackground, qreal ARatio) {
  const QColor Target = Extreme(ABackground);
  QColor Result = AColor;
  for (int Step = 1; Step <= 20 && Contrast(Result, ABackground) < ARatio; ++Step)
    Result = Mix(AColor, Target, Step / 20.0);
  return Result;
}

qreal PictureContrast(const QImage &APicture, const QColor &ABackground) {
  return ArgbContrast(Argb(APicture), ABackground);
}

QImage LegiblePicture(const QImage &APicture, const QList<QColor> &ABackdrops, qreal ARatio) {
  // With no backdrops all_of would pass trivially, so the picture is returned unchanged.
  if (ABackdrops.isEmpty() || APicture.isNull()) return APicture;
  const QImage Source = Argb(APicture);
  // A passing picture comes back in its own format; moved results are always ARGB32.
  if (ReadsOnAll(Source, ABackdrops, ARatio)) return APicture;
  const QColor Target = Extreme(ABackdrops.first());
  QImage Result = Source;
  for (int Step = 1; Step <= 20 && !ReadsOnAll(Result, ABackdrops, ARatio); ++Step)
    Result = MovedTowards(Source, Target, Step / 20.0);
  return Result;
}

}  // namespace ColorMath
