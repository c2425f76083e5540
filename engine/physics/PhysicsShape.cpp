/*
 * Defines constructor and destructor where Bullet's types are complete, so the owned mesh can be
 * deleted.
 */
#include "engine/physics/PhysicsShape.h"

#include <btBulletCollisionCommon.h>

PhysicsShape::PhysicsShape(std::shared_ptr<btCollisionShape> shape,
                           std::unique_ptr<btStridingMeshInterface> triangles)
    : triangles(std::move(triangles)), shape(std::move(shape)) {}

PhysicsShape::~PhysicsShape() = default;
