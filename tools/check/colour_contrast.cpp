// Contrast of two colour values: each one's relative luminance from its linear sRGB components.
#include "tools/check/colour_contrast.h"

#include <math.h>

#include "display/colours.h"

namespace {

// Rates text colours on a background by contrast ratio and finds a better text code. A candidate
// is an intensity letter followed by a hue letter, made into a colour and compared with the
// background by luminance. The search keeps the given hue first, and only then tries all 21 pairs
// of these two tables.
constexpr char intensities[] = {'L', 'N', 'B'};
constexpr char hues[] = {'B', 'C', 'G', 'M', 'R', 'W', 'Y'};

double linearComponent(unsigned value) {
  const double c = value / 255.0;
  return c <= 0.03928 ? c / 12.92 : pow((c + 0.055) / 1.055, 2.4);
}

double relativeLuminance(COLORREF colour) {
  // A colour value holds red in its low byte, then green, then blue.
  return 0.2126 * linearComponent(colour & 0xFF) + 0.7152 * linearComponent((colour >> 8) & 0xFF) +
         0.0722 * linearComponent((colour >> 16) & 0xFF);
}

}  // namespace

double contrastRatio(COLORREF first, COLORREF second) {
  const double a = relativeLuminance(first);
  const double b = relativeLuminance(second);
  // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
  return (fmax(a, b) + 0.05) / (fmin(a, b) + 0.05);
}

std::string readableTextCode(const char* textCode, const char* backgroundCode) {
  const COLORREF background = colourOfCode(backgroundCode);
  std::string best;
  double bestRatio = 0;
  for (const char intensity : intensities) {
    const char code[2] = {intensity, textCode[1]};
    const double ratio = contrastRatio(colourOfCode(code), background);
    if (ratio >= leastReadableContrast && ratio > bestRatio) {
      best.assign(code, 2);
      bestRatio = ratio;
    }
  }
  if (!best.empty()) {
    return best;
  }
  // No least contrast applies here, and no ratio is below 1, so some code is always found; a tie
  // keeps the earlier one.
  for (const char intensity : intensities) {
    for (const char hue : hues) {
      const char code[2] = {intensity, hue};
      const double ratio = contrastRatio(colourOfCode(code), background);
      if (ratio > bestRatio) {
        best.assign(code, 2);
        bestRatio = ratio;
      }
    }
  }
  return best;
}
