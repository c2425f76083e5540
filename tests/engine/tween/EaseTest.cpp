/*
 * Checks the numeric shape of easing functions and keyed curves, and how both are read from text.
 * A table samples the eases at the start, middle and end, while a fine sweep finds the overshoot
 * that three samples would miss. The curve tests build keys through factories, AddKey or JSON,
 * then evaluate the curve or inspect its keys.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/EnumRegistry.h"
#include "engine/core/FieldTraits.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"

namespace {

struct EasePoint {
    Ease ease;
    float half;  // the value at t = 0.5
};

// Every ease starts at 0 and ends at 1; the midpoints are the closed forms of each curve.
TEST(EaseTest, EndsAndMidpoints) {
    // Matching In and Out rows add up to 1, because Out(t) = 1 - In(1 - t), and the InOut rows
    // meet at 0.5. InQuint and InExpo share 0.03125, as 0.5^5 and 2^(10 × 0.5 - 10) are equal, so
    // the midpoint cannot tell those two apart.
    const EasePoint cases[] = {
        {Ease::Linear, 0.5f},
        {Ease::InSine, 1.0f - std::cos(0.25f * 3.14159265f)},
        {Ease::OutSine, std::sin(0.25f * 3.14159265f)},
        {Ease::InOutSine, 0.5f},
        {Ease::InQuad, 0.25f},
        {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},
        {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},
        {Ease::InQuart, 0.0625f},
        {Ease::OutQuart, 0.9375f},
        {Ease::InOutQuart, 0.5f},
        {Ease::InQuint, 0.03125f},
        {Ease::OutQuint, 0.96875f},
        {Ease::InOutQuint, 0.5f},
        {Ease::InExpo, 0.03125f},
        {Ease::OutExpo, 0.96875f},
        {Ease::InOutExpo, 0.5f},
        {Ease::InCirc, 1.0f - std::sqrt(0.75f)},
        {Ease::OutCirc, std::sqrt(0.75f)},
        {Ease::InOutCirc, 0.5f},
        {Ease::InBack, -0.0876975f},
        {Ease::OutBack, 1.0876975f},
        {Ease::InOutBack, 0.5f},
        {Ease::InBounce, 0.234375f},
        {Ease::OutBounce, 0.765625f},
        {Ease::InOutBounce, 0.5f},
        {Ease::InElastic, -0.015625f},
        {Ease::OutElastic, 1.015625f},
        {Ease::InOutElastic, 0.5f},
    };
    for (const EasePoint& c : cases) {
        SCOPED_TRACE(EnumRegistry::Name(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 1.0f), 1.0f, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.half, 2e-4f);
    }
}

TEST(EaseTest, BackAndElasticOvershootTheEnd) {
    float backPeak = 0.0f, elasticPeak = 0.0f, inBackLow = 0.0f;
    // OutBack peaks near t = 0.58, between the table's sample points, hence the steps of 0.001.
    for (int i = 0; i <= 1000; ++i) {
        float t = i / 1000.0f;
        backPeak = std::max(backPeak, Easing::Evaluate(Ease::OutBack, t));
        elasticPeak = std::max(elasticPeak, Easing::Evaluate(Ease::OutElastic, t));
        inBackLow = std::min(inBackLow, Easing::Evaluate(Ease::InBack, t));
    }
    // The default overshoot of 1.70158 peaks 10 % past the end.
    EXPECT_NEAR(backPeak, 1.1f, 0.002f);
    // InBack mirrors OutBack: 1 - 1.1 = -0.1, a dip below the start.
    EXPECT_NEAR(inBackLow, -0.1f, 0.002f);
    EXPECT_GT(elasticPeak, 1.3f);
    EXPECT_LT(Easing::Evaluate(Ease::OutBack, 0.5f, 0.0f), 1.0f)
        << "no overshoot without the factor";
    // Unset hands t back unchanged, the same as Linear.
    EXPECT_EQ(Easing::Evaluate(Ease::Unset, 0.3f), 0.3f);
}

TEST(EaseTest, NamesForSceneFiles) {
    // Starts as a different ease, so the comparison below proves that Parse wrote its result.
    Ease e = Ease::Linear;
    ASSERT_TRUE(EnumRegistry::Parse("OutBack", e));
    EXPECT_EQ(e, Ease::OutBack);
    EXPECT_EQ(EnumRegistry::Name(Ease::InOutBounce), "InOutBounce");
}

TEST(AnimationCurveTest, HermiteSegmentsAndHeldEnds) {
    // The slope is 4 / 2 = 2, so time 0.5 gives 1. Outside the keys the end values hold: time 3
    // gives 4, not 6.
    AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(3.0f), 4.0f);

    AnimationCurve s = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(s.Evaluate(0.5f), 0.5f);
    EXPECT_NEAR(s.Evaluate(0.25f), 0.15625f, 1e-6f) << "smoothstep 3t^2 - 2t^3";

    // Keys added out of order land in time order; a steep outgoing tangent bulges the segment.
    AnimationCurve c;
    c.AddKey({1.0f, 1.0f, 0.0f, 0.0f});
    c.AddKey({0.0f, 0.0f, 0.0f, 4.0f});
    ASSERT_EQ(c.keys.size(), 2u);
    EXPECT_EQ(c.keys[0].time, 0.0f);
    // The straight blend gives 0.5. The outgoing tangent of 4 adds its Hermite weight at the
    // middle, t^3 - 2t^2 + t = 0.125, so the sum is 1.0.
    EXPECT_NEAR(c.Evaluate(0.5f), 0.5f + 4.0f * 0.125f, 1e-6f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}

TEST(AnimationCurveTest, ReadsFromSceneJson) {
    // The keys carry no tangents, and reading them must still count no fault.
    auto j =
        nlohmann::json::parse(R"({"keys": [{"time": 0, "value": 1}, {"time": 2, "value": 3}]})");
    AnimationCurve c;
    LoadContext ctx("curve.json");
    FieldTraits<AnimationCurve>::Read(c, j, ctx);
    EXPECT_EQ(ctx.FaultCount(), 0);
    ASSERT_EQ(c.keys.size(), 2u);
    EXPECT_EQ(c.keys[1].time, 2.0f);
    EXPECT_EQ(c.keys[1].value, 3.0f);
}

}  // namespace
