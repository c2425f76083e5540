/*
 * Holds the engine's own inverse trigonometry and tangent against the C library. Dense sweeps
 * measure the error in float steps, and a table of special arguments checks zeros, infinities and
 * NaN. No engine is created, since the functions need no state.
 */
#include "engine/core/PortableMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// How many floats lie between a and b (0 when equal).
int UlpDistance(float a, float b) {
    // Walks up from the smaller value one float at a time and gives up at 100, so a result of 100
    // means that many or more. The two zeros compare equal and count 0, which is why signs of zero
    // are checked separately below.
    int n = 0;
    for (float f = std::fmin(a, b); f < std::fmax(a, b) && n < 100; ++n)
        f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return n;
}

// The double-precision library functions rounded to float are the reference: off by at most
// one float step from them over dense sweeps of each function's domain.
TEST(PortableMath, WithinOneFloatStepOfTheExactValue) {
    int worst = 0;
    for (int k = -4000; k <= 4000; ++k) {
        float t = k / 4000.0f;  // [-1, 1]
        float wide = t * 50.0f;
        worst = std::max(worst, UlpDistance(PortableMath::Asin(t), float(std::asin(double(t)))));
        worst = std::max(worst, UlpDistance(PortableMath::Acos(t), float(std::acos(double(t)))));
        worst =
            std::max(worst, UlpDistance(PortableMath::Atan(wide), float(std::atan(double(wide)))));
        // Both signs of x, with wide running from -50 to 50, reach all four quadrants; 1e-3 makes
        // the ratio very steep and 25 keeps it small.
        for (float x : {-3.0f, -0.4f, 1e-3f, 0.7f, 25.0f}) {
            float got = PortableMath::Atan2(wide, x);
            worst = std::max(worst, UlpDistance(got, float(std::atan2(double(wide), double(x)))));
        }
    }
    EXPECT_LE(worst, 1);
    // tan over a few turns, poles and the camera's half fields of view included.
    worst = 0;
    // Reaches about 9.42 radians, one and a half turns, to either side of zero.
    for (int k = -6000; k <= 6000; ++k) {
        float x = k * 0.00157f;
        worst = std::max(worst, UlpDistance(PortableMath::Tan(x), float(std::tan(double(x)))));
    }
    // No float equals pi/2: the first value falls just short of one pole and the second just past
    // the other, where tan runs to tens of millions. 12345.6 is nearly 2000 turns, which tests the
    // reduction of large angles.
    for (float x : {1.5707963f, -1.5707964f, 4.712389f, 0.5235988f, 100.0f, 12345.6f})
        worst = std::max(worst, UlpDistance(PortableMath::Tan(x), float(std::tan(double(x)))));
    EXPECT_LE(worst, 1);
}

TEST(PortableMath, ZerosInfinitiesAndNaNFollowTheCLibrary) {
    const float inf = std::numeric_limits<float>::infinity();
    const float pi = 3.14159265f;
    struct Case {
        float y, x, expected;
    };
    for (const Case& c :
         {Case{0.0f, 0.0f, 0.0f}, Case{-0.0f, 0.0f, -0.0f}, Case{0.0f, -0.0f, pi},
          Case{-0.0f, -1.0f, -pi}, Case{1.0f, 0.0f, pi / 2}, Case{-1.0f, -0.0f, -pi / 2},
          Case{inf, 1.0f, pi / 2}, Case{1.0f, -inf, pi}, Case{inf, inf, pi / 4},
          Case{-inf, -inf, -3 * pi / 4}}) {
        float got = PortableMath::Atan2(c.y, c.x);
        EXPECT_FLOAT_EQ(got, c.expected) << c.y << ", " << c.x;
        // EXPECT_FLOAT_EQ takes 0.0 and -0.0 as equal, so the sign needs its own check.
        EXPECT_EQ(std::signbit(got), std::signbit(c.expected)) << c.y << ", " << c.x;
    }
    EXPECT_FLOAT_EQ(PortableMath::Atan(inf), pi / 2);
    EXPECT_TRUE(std::signbit(PortableMath::Atan(-0.0f)));
    EXPECT_EQ(PortableMath::Asin(1.0f), float(std::asin(1.0)));
    EXPECT_EQ(PortableMath::Acos(-1.0f), float(std::acos(-1.0)));
    EXPECT_EQ(PortableMath::Acos(1.0f), 0.0f);
    // Just outside [-1, 1] must already give NaN and not be clamped to the end of the range.
    EXPECT_TRUE(std::isnan(PortableMath::Asin(1.0001f)));
    EXPECT_TRUE(std::isnan(PortableMath::Acos(-2.0f)));
    EXPECT_TRUE(std::isnan(PortableMath::Atan2(std::nanf(""), 1.0f)));
    EXPECT_TRUE(std::isnan(PortableMath::Atan(std::nanf(""))));
    EXPECT_TRUE(std::signbit(PortableMath::Tan(-0.0f)));
    EXPECT_TRUE(std::isnan(PortableMath::Tan(inf)));
    EXPECT_TRUE(std::isnan(PortableMath::Tan(-inf)));
}

}  // namespace
