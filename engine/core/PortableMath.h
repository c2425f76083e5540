#pragma once

// Inverse trigonometry and tan that give the same bits on every processor. The C library's
// atan, atan2, asin, acos and tan differ in the last bit between its x86-64 and arm64 builds (and,
// on x86-64, between machines with and without FMA), so a seed would aim and turn differently on a
// phone than on the machine that tested it. These use only +, -, *, / and sqrt in double, which
// IEEE 754 rounds the same everywhere (our code is built with -ffp-contract=off, so no fused
// multiply-add changes a rounding). Within one float ulp of the exact value.
struct PortableMath {
    // The angle in radians whose tangent is x, in [-pi/2, pi/2].
    static float Atan(float x);
    // The angle in radians of the point (x, y) from the +x axis, in [-pi, pi]; the C library's
    // results for zeros and infinities.
    static float Atan2(float y, float x);
    // The angle in radians whose sine is x, in [-pi/2, pi/2]; NaN outside [-1, 1].
    static float Asin(float x);
    // The angle in radians whose cosine is x, in [0, pi]; NaN outside [-1, 1].
    static float Acos(float x);
    // The tangent of x radians; NaN for infinities and NaN. Accurate for |x| below about 1e6
    // (the camera's field of view, the players' aim).
    static float Tan(float x);
};
