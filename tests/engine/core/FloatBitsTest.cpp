// The engine's float maths must give the same bits on every processor the game ships for, or a
// seed plays a different game on a phone than on the machine that tested it. Each check folds
// the bit patterns of many results into one hash; the expected hashes were taken on x86-64 and
// the arm64 build (scripts/cross-arm64.sh) runs the same checks. A fused multiply-add that the
// compiler makes on its own (-ffp-contract) is the usual cause of a difference.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/Matrix4.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Easing.h"

namespace {

// FNV-1a over the bits of each float: two runs agree only when every bit does.
struct BitHash {
    uint64_t value = 1469598103934665603ull;

    void Add(float f) {
        auto u = std::bit_cast<uint32_t>(f);
        for (int i = 0; i < 4; ++i) {
            value ^= (u >> (8 * i)) & 0xFFu;
            value *= 1099511628211ull;
        }
    }
    void Add(const Vector3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const Quaternion& q) {
        Add(q.x);
        Add(q.y);
        Add(q.z);
        Add(q.w);
    }
};

TEST(FloatBits, RandomDrawsAndTransformsMatchOtherProcessors) {
    Random::InitState(1);
    BitHash h;
    Quaternion previous = Quaternion::Identity();
    for (int i = 0; i < 400; ++i) {
        Quaternion q = Random::Rotation();
        Vector3 dir = Random::OnUnitSphere();
        // Two draws, two statements: the operands of one expression are drawn in either order.
        Vector3 at = Random::InsideUnitSphere();
        at *= Random::Range(0.5f, 4.0f);
        Matrix4 m = Matrix4::TRS(at, q, {1.5f, 0.5f, 2.0f});
        h.Add(q);
        h.Add(m.MultiplyPoint(dir));
        h.Add((m * m.Inverse()).MultiplyVector(dir));
        h.Add(q * dir);
        h.Add(Quaternion::Slerp(previous, q, 0.3f));
        h.Add(Quaternion::LookRotation(dir).EulerAngles());
        h.Add(Quaternion::FromToRotation(dir, at));
        previous = q;
    }
    EXPECT_EQ(h.value, 18404902929777421162ull);
}

TEST(FloatBits, EaseCurvesMatchOtherProcessors) {
    BitHash h;
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        for (int k = 0; k <= 256; ++k) h.Add(Easing::Evaluate(static_cast<Ease>(e), k / 256.0f));
    }
    EXPECT_EQ(h.value, 14227310220343024808ull);
}

// The C library's float functions that the engine keeps using (its inverse trigonometry goes
// through PortableMath instead): not our code, but our runs agree only while these do.
TEST(FloatBits, MathLibraryMatchesOtherProcessors) {
    BitHash h;
    for (int k = -1000; k <= 1000; ++k) {
        float x = k * 0.0137f;
        h.Add(std::sin(x));
        h.Add(std::cos(x));
        h.Add(std::exp(x * 0.5f));
        h.Add(std::log(std::fabs(x) + 0.01f));
        h.Add(std::pow(std::fabs(x), 1.7f));
        h.Add(std::sqrt(std::fabs(x)));
        h.Add(std::fmod(x, 0.37f));
    }
    EXPECT_EQ(h.value, 13737558791470565532ull);
}

TEST(FloatBits, InverseTrigonometryMatchesOtherProcessors) {
    BitHash h;
    for (int k = -1000; k <= 1000; ++k) {
        float x = k * 0.0137f;
        h.Add(PortableMath::Atan(x));
        h.Add(PortableMath::Atan2(x, 1.0f - x));
        h.Add(PortableMath::Asin(std::fmod(x, 1.0f)));
        h.Add(PortableMath::Acos(std::fmod(x, 1.0f)));
    }
    EXPECT_EQ(h.value, 4591319659603917881ull);
}

// The throw's ray through a touch point comes from the camera's projection (tan of half the
// field of view) and its inverse: the same ray on every processor.
TEST(FloatBits, ProjectionAndTangentMatchOtherProcessors) {
    BitHash h;
    for (int k = -1000; k <= 1000; ++k) h.Add(PortableMath::Tan(k * 0.0137f));
    for (float fov : {30.0f, 45.0f, 60.0f, 75.0f}) {
        Matrix4 inv = Matrix4::Perspective(fov, 540.0f / 960.0f, 0.3f, 100.0f).Inverse();
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 8; ++j) {
                float x = i / 4.0f - 1.0f, y = j / 4.0f - 1.0f;
                h.Add(inv.MultiplyPoint({x, y, -1.0f}));
                h.Add(inv.MultiplyPoint({x, y, 1.0f}));
            }
    }
    EXPECT_EQ(h.value, 5081694492963352299ull);
}

}  // namespace
