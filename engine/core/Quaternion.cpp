/*
 * Builds, blends and measures rotations, and converts them to and from Euler angles. Inverse
 * trigonometry goes through PortableMath, while sine and cosine come from the standard library.
 * Slerp and RotateTowards only choose a blend factor and leave the work to SlerpUnclamped, which
 * takes the shorter way round. Euler and EulerAngles share one axis order and must change
 * together.
 */
#include "engine/core/Quaternion.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/PortableMath.h"

Quaternion Quaternion::Euler(const Vector3& d) {
    Quaternion qx = AngleAxis(d.x, Vector3::Right());
    Quaternion qy = AngleAxis(d.y, Vector3::Up());
    Quaternion qz = AngleAxis(d.z, Vector3::Forward());
    // The rightmost factor acts first, giving Z, then X, then Y.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() < 1e-12f) return Identity();
    // A quaternion holds half the angle: 90 degrees about Y gives (0, 0.7071, 0, 0.7071).
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-12f) return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    // Looking straight along the up vector: pick any perpendicular right.
    if (r.SqrMagnitude() < 1e-12f) {
        // The helper axis must not be nearly parallel to f, or this cross product would vanish
        // too. For f = (0, 1, 0) it is Forward, which gives r = (-1, 0, 0).
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::Up() : Vector3::Forward(), f)
                .Normalized();
    }
    Vector3 u = Vector3::Cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times one component, picked so that it is well away from zero.
    // Looking along -Z with Y up gives a diagonal of -1, 1, -1 and a trace of -1, so the m11
    // branch runs: s = 4 and q = (0, 1, 0, 0).
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.Normalized();
    Vector3 b = to.Normalized();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return Identity();
    // Opposite directions have no cross product to turn about, so any perpendicular axis serves
    // for the half turn. Right is tried first, and Up when a itself lies along Right.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle); their ratio is the tangent
    // of half the angle, so normalizing yields the half-angle form without trigonometry. At 90
    // degrees both are 1 and become 0.7071.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion e = b;
    float cosTheta = Dot(a, b);
    // q and -q are the same rotation; negating one end makes the blend follow the shorter arc.
    if (cosTheta < 0.0f) {
        e = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float ka, kb;
    // For nearly equal rotations sin(theta) approaches zero and the division below would break
    // down, so the weights become linear and the final normalization restores unit length.
    if (cosTheta > 0.9995f) {
        ka = 1.0f - t;
        kb = t;
    } else {
        float theta = PortableMath::Acos(cosTheta);
        float s = std::sin(theta);
        ka = std::sin((1.0f - t) * theta) / s;
        kb = std::sin(t * theta) / s;
    }
    return Quaternion{a.x * ka + e.x * kb, a.y * ka + e.y * kb, a.z * ka + e.z * kb,
                      a.w * ka + e.w * kb}
        .Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegrees) {
    float angle = Angle(from, to);
    // Also keeps the division below away from zero.
    if (angle < 1e-4f) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3. Only the upper end is capped, so a
    // negative maxDegrees turns away from the target.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats q and -q as equal, which keeps the result within 0 to 180 degrees.
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    // Rounding can lift the dot product slightly above 1, where Acos returns NaN.
    d = std::min(d, 1.0f);
    return 2.0f * PortableMath::Acos(d) * Mathf::Rad2Deg;
}

Vector3 Quaternion::EulerAngles() const {
    Quaternion q = Normalized();
    // Rotation matrix entries needed for the Y * X * Z decomposition.
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    // -m12 is the sine of the X angle; the clamp keeps rounding from pushing it outside Asin's
    // domain.
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ax = PortableMath::Asin(sx);
    float ay, az;
    // Near 90 degrees of pitch, the four entries used here all shrink towards zero and no longer
    // fix the angles.
    if (std::fabs(sx) < 0.99999f) {
        ay = PortableMath::Atan2(m02, m22);
        az = PortableMath::Atan2(m10, m11);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        ay = PortableMath::Atan2(-m20, m00);
        az = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = Mathf::Repeat360(rad * Mathf::Rad2Deg);
        // Values a hair below 360 read as 0, which is what callers compare against.
        return d > 359.9999f ? 0.0f : d;
    };
    return {wrap(ax), wrap(ay), wrap(az)};
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
}
