#pragma once

#include <QColor>

namespace morvanta {

// A colour in gamma-encoded sRGB, each channel nominally 0..1; values
// outside that range are outside the sRGB gamut.
struct Srgb {
    double r = 0;
    double g = 0;
    double b = 0;
};

// Converts an OKLCH colour (lightness 0..1, chroma, hue in degrees) to sRGB
// the way CSS Color 4 does: OKLCH → OKLab → LMS → CIE XYZ (D65) → linear
// sRGB → gamma-encoded sRGB. The result is not clipped.
Srgb oklchToSrgb(double lightness, double chroma, double hue);

// The same colour as a QColor: each channel clamped into 0..1 (the gamut
// clip) and rounded to 8 bits, the precision every item draws with (text
// keeps its colour in 8-bit channels), with the given opacity.
QColor oklch(double lightness, double chroma, double hue, double alpha = 1.0);

} // namespace morvanta
