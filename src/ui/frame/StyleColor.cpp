/*
 * Computes sRGB colours from OKLCH coordinates with three matrix products and a cube between the
 * first two. oklchToSrgb() works in doubles and keeps values outside the gamut; oklch() builds on
 * it and is where clamping and rounding happen. Nothing here holds state.
 */
#include "StyleColor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace morvanta {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
using Vector = std::array<double, 3>;

Vector multiply(const Matrix &m, const Vector &v)
{
    Vector out{};
    for (int row = 0; row < 3; ++row)
        out[row] = m[row][0] * v[0] + m[row][1] * v[1] + m[row][2] * v[2];
    return out;
}

// The published OKLab ↔ linear-sRGB matrices, the same ones CSS Color 4
// uses for its oklch() conversion.
constexpr Matrix okLabToLms{{
    {1.0, 0.3963377773761749, 0.2158037573099136},
    {1.0, -0.1055613458156586, -0.0638541728258133},
    {1.0, -0.0894841775298119, -1.2914855480194092},
}};

constexpr Matrix lmsToXyz{{
    {1.2268798758459243, -0.5578149944602171, 0.2813910456659647},
    {-0.0405757452148008, 1.1122868032803170, -0.0717110580655164},
    {-0.0763729366746601, -0.4214933324022432, 1.5869240198367816},
}};

constexpr Matrix xyzToLinearSrgb{{
    {12831.0 / 3959.0, -329.0 / 214.0, -1974.0 / 3959.0},
    {-851781.0 / 878810.0, 1648619.0 / 878810.0, 36519.0 / 878810.0},
    {705.0 / 12673.0, -2585.0 / 12673.0, 705.0 / 667.0},
}};

// The sRGB transfer function, extended to negative values by symmetry.
double encode(double linear)
{
    // The curve runs on the magnitude because pow() of a negative base with this exponent gives
    // NaN; copysign() then restores the sign. Linear 0.5 encodes to about 0.735, and -0.5 to about
    // -0.735.
    const double magnitude = std::abs(linear);
    const double encoded = magnitude <= 0.0031308 ? 12.92 * magnitude : 1.055 * std::pow(magnitude, 1.0 / 2.4) - 0.055;
    return std::copysign(encoded, linear);
}

} // namespace

Srgb oklchToSrgb(double lightness, double chroma, double hue)
{
    const double radians = hue * std::numbers::pi / 180.0;
    const Vector lab{lightness, chroma * std::cos(radians), chroma * std::sin(radians)};
    Vector lms = multiply(okLabToLms, lab);
    // Undoes the cube root that OKLab applies to LMS; an odd power keeps the sign. With chroma 0
    // all three values equal the lightness, so 0.5 becomes 0.125 each.
    for (double &x : lms)
        x = x * x * x;
    const Vector linear = multiply(xyzToLinearSrgb, multiply(lmsToXyz, lms));
    return {encode(linear[0]), encode(linear[1]), encode(linear[2])};
}

QColor oklch(double lightness, double chroma, double hue, double alpha)
{
    const Srgb c = oklchToSrgb(lightness, chroma, hue);
    // Clamping comes first because QColor takes integers in 0..255 only. 1.2 gives 255, -0.1 gives
    // 0, and 0.5 gives 127.5, which lround() takes to 128.
    auto channel = [](double x) { return static_cast<int>(std::lround(std::clamp(x, 0.0, 1.0) * 255)); };
    return QColor(channel(c.r), channel(c.g), channel(c.b), channel(alpha));
}

} // namespace morvanta
