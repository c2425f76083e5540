#pragma once

#include <memory>

class btCollisionShape;
class btStridingMeshInterface;

// A Bullet collision shape a collider built, with the triangle data it reads when it is a
// triangle mesh (physics module only). Colliders build it, the world keeps it in the
// collider's state. The shape may be shared with other colliders (convex hulls of the same
// points, HullCache); Bullet only reads it.
struct PhysicsShape {
    explicit PhysicsShape(std::shared_ptr<btCollisionShape> shape,
                          std::unique_ptr<btStridingMeshInterface> triangles = nullptr);
    ~PhysicsShape();

    // Declared first, so the shape reading it goes first.
    std::unique_ptr<btStridingMeshInterface> triangles;
    std::shared_ptr<btCollisionShape> shape;
};
