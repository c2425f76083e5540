#pragma once

namespace PellmarkTools::Core::Extensions {

// Small arithmetic helpers.
class MathX {
public:
    // min <= value <= max.
    static bool Inside(float value, float min, float max) { return min <= value && value <= max; }
    // p / d truncated toward zero, with r = p - quotient * d (the remainder takes p's sign);
    // d = 0 gives 0 and r = p.
    static int EuclidianDivision(int p, int d, int& r);
    // The greatest common divisor of two positive integers by repeated remainders; 0 when an
    // argument is not positive.
    static int PGCD(int a, int b);
    // value mapped from [iMin, iMax] to [fMin, fMax], clamped (iMin == iMax maps to fMin).
    static float Remap(float value, float iMin, float iMax, float fMin, float fMax);
};

}  // namespace PellmarkTools::Core::Extensions
