#include "engine/core/PortableMath.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kSqrt3 = 1.73205080756887729353;
constexpr double kTan15 = 0.26794919243112270647;  // 2 - sqrt(3)
// pi/2 in two parts: the first 33 bits, so k * kHalfPiHigh is exact for |k| < 2^20, and the rest.
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;

// atan(a) for a >= 0 (or NaN), in double.
double AtanNonNegative(double a) {
    bool inverted = a > 1.0;
    if (inverted) a = 1.0 / a;
    // atan(a) = pi/6 + atan((a sqrt3 - 1) / (a + sqrt3)) maps (tan 15deg, 1] into
    // [-tan 15deg, tan 15deg], where the series below converges fast.
    bool shifted = a > kTan15;
    if (shifted) a = (a * kSqrt3 - 1.0) / (a + kSqrt3);
    // atan(a) = a (1 - a^2/3 + a^4/5 - ...); with |a| <= 0.268 the 13th term is below 1e-16.
    double a2 = a * a;
    double sum = 0.0;
    for (int n = 25; n >= 1; n -= 2) sum = 1.0 / n - a2 * sum;
    double r = a * sum;
    if (shifted) r += kPi / 6.0;
    if (inverted) r = kHalfPi - r;
    return r;
}

double Atan2Double(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    double ay = std::fabs(y), ax = std::fabs(x);
    double r;
    if (ay == 0.0 && ax == 0.0) {
        r = 0.0;
    } else if (std::isinf(ay) && std::isinf(ax)) {
        r = kPi / 4.0;
    } else if (ay <= ax) {
        // The smaller over the larger: the quotient stays in [0, 1] and never overflows.
        r = AtanNonNegative(ay / ax);
    } else {
        r = kHalfPi - AtanNonNegative(ax / ay);
    }
    if (std::signbit(x)) r = kPi - r;
    return std::signbit(y) ? -r : r;
}

// sin(r) and cos(r) for |r| <= pi/4 by their series, in double (the last terms kept, r^25/25!
// and r^24/24!, are below 1e-26).
void SinCosSmall(double r, double& sine, double& cosine) {
    double r2 = r * r;
    double s = 1.0, c = 1.0;
    for (int n = 25; n >= 3; n -= 2) s = 1.0 - s * r2 / ((n - 1) * n);
    for (int n = 24; n >= 2; n -= 2) c = 1.0 - c * r2 / ((n - 1) * n);
    sine = r * s;
    cosine = c;
}

}  // namespace

float PortableMath::Atan(float x) {
    double r = AtanNonNegative(std::fabs(static_cast<double>(x)));
    return static_cast<float>(std::signbit(x) ? -r : r);
}

float PortableMath::Atan2(float y, float x) {
    return static_cast<float>(Atan2Double(y, x));
}

float PortableMath::Asin(float x) {
    double d = x;
    if (!(std::fabs(d) <= 1.0)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(Atan2Double(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float PortableMath::Acos(float x) {
    double d = x;
    if (!(std::fabs(d) <= 1.0)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(Atan2Double(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

float PortableMath::Tan(float x) {
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    if (x == 0.0f) return x;  // keeps the sign of zero
    // x = k pi/2 + r with |r| <= pi/4; tan is sin r / cos r for even k, -cos r / sin r for odd.
    double d = x;
    double k = std::nearbyint(d / kHalfPi);
    double r = (d - k * kHalfPiHigh) - k * kHalfPiLow;
    double sine, cosine;
    SinCosSmall(r, sine, cosine);
    bool odd = (static_cast<long long>(k) & 1) != 0;
    return static_cast<float>(odd ? -cosine / sine : sine / cosine);
}
