/*
 * Checks how mesh colliders get and share their convex hulls. BoxPoints makes the point lists and
 * MakePiece turns one into a falling body, so both tests differ only in points, scale and
 * position. The first test reads the hull cache's live count after a Tick that follows each round
 * of creating or destroying pieces. The second drops boxes with different numbers of interior
 * points and expects the same resting height.
 */
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/private/HullCache.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

// The corners of a box of the given size, then `inside` points strictly inside it.
std::vector<Vector3> BoxPoints(const Vector3& size, int inside) {
    std::vector<Vector3> out;
    Vector3 h = size * 0.5f;
    for (float x : {-h.x, h.x})
        for (float y : {-h.y, h.y})
            for (float z : {-h.z, h.z}) out.push_back({x, y, z});
    for (int i = 0; i < inside; ++i) {
        // t is the middle of slot i, shifted to centre on zero: four points give -0.375, -0.125,
        // 0.125 and 0.375. It stays inside ±0.5, so no point reaches a face of the box. With
        // `inside` at 0 the loop is skipped and nothing is divided by zero.
        float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(inside) - 0.5f;
        out.push_back({h.x * t * 0.9f, h.y * -t * 0.8f, h.z * t * 0.7f});
    }
    return out;
}

class HullTest : public PhysicsTest {
protected:
    Rigidbody* MakePiece(const std::string& name, const Vector3& at,
                         const std::vector<Vector3>& points, float scale = 1.0f) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->transform().SetLocalScale({scale, scale, scale});
        go->AddComponent<MeshCollider>()->SetVertices(points);
        return go->AddComponent<Rigidbody>();
    }
};

TEST_F(HullTest, PiecesWithTheSamePointsAndScaleShareOneHullUntilTheLastGoes) {
    const std::vector<Vector3> points = BoxPoints({0.4f, 0.2f, 0.3f}, 4);
    Rigidbody* a = MakePiece("A", {0, 5, 0}, points);
    Rigidbody* b = MakePiece("B", {2, 5, 0}, points);
    Rigidbody* bigger = MakePiece("Bigger", {4, 5, 0}, points, 2.0f);
    std::vector<Vector3> moved = points;
    // One coordinate of one corner is enough to need a separate hull, giving three: A with B,
    // Bigger, and Other.
    moved[0].x -= 0.01f;
    Rigidbody* other = MakePiece("Other", {6, 5, 0}, moved);
    engine->Tick();
    EXPECT_EQ(World().Hulls().LiveCount(), 3u) << "A and B share; another scale or point list "
                                                  "gets its own";

    Object::Destroy(&a->gameObject());
    engine->Tick();
    EXPECT_EQ(World().Hulls().LiveCount(), 3u) << "B still uses the shared hull";
    // a is left out because its object is already destroyed.
    for (Rigidbody* rb : {b, bigger, other}) Object::Destroy(&rb->gameObject());
    engine->Tick();
    EXPECT_EQ(World().Hulls().LiveCount(), 0u) << "hulls nobody uses are freed";

    // A new piece after that builds its hull again and simulates like the first did.
    Rigidbody* again = MakePiece("Again", {0, 5, 0}, points);
    engine->Tick();
    EXPECT_EQ(World().Hulls().LiveCount(), 1u);
    EXPECT_LT(again->transform().Position().y, 5.0f) << "it falls";
}

TEST_F(HullTest, SmallAndLargePointSetsRestOnTheirHull) {
    // The hull is cut down to its corners: interior points change nothing and the box rests on
    // its face.
    MakeFloor();
    struct Case {
        int inside;
    };
    // With the eight corners these make lists of 8, 48 and 308 points.
    const Case cases[] = {{0}, {40}, {300}};
    float x = 0;
    std::vector<Rigidbody*> pieces;
    for (const Case& c : cases)
        pieces.push_back(MakePiece("Piece", {x += 3, 1, 0}, BoxPoints({1, 0.5f, 1}, c.inside)));
    // Each box starts with its bottom at 0.75 and ends with its centre half its height, 0.25,
    // above the floor.
    engine->RunSeconds(2.0f);
    for (size_t i = 0; i < pieces.size(); ++i)
        EXPECT_NEAR(pieces[i]->transform().Position().y, 0.25f, 0.02f) << cases[i].inside;
}

}  // namespace
