#include "toolkit/extensions/MathX.h"

#include <limits>

#include "engine/core/Mathf.h"

namespace PellmarkTools::Core::Extensions {

int MathX::EuclidianDivision(int p, int d, int& r) {
    if (d == 0) {
        r = p;
        return 0;
    }
    // The one quotient that does not fit an int (-2^31 / -1) wraps as the hardware would not.
    if (d == -1 && p == std::numeric_limits<int>::min()) {
        r = 0;
        return p;
    }
    int q = p / d;
    r = p - q * d;
    return q;
}

int MathX::PGCD(int a, int b) {
    // The repeated remainders never end for zero or negative arguments.
    if (a <= 0 || b <= 0) return 0;
    int small = a < b ? a : b, large = a < b ? b : a;
    for (int rest = large % small; rest != 0; rest = large % small) {
        large = small;
        small = rest;
    }
    return small;
}

float MathX::Remap(float value, float iMin, float iMax, float fMin, float fMax) {
    float t = iMin == iMax ? 0.0f : Mathf::Clamp01((value - iMin) / (iMax - iMin));
    return fMin + (fMax - fMin) * t;
}

}  // namespace PellmarkTools::Core::Extensions
