#include "engine/physics/ColliderState.h"

// The Bullet members need their complete types where the state is made and freed.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsShape.h"

ColliderState::ColliderState() = default;

ColliderState::~ColliderState() = default;
