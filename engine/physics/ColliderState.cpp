#include "engine/physics/ColliderState.h"

// The Bullet members need their complete types where the state is made and freed.
#include <btBulletDynamicsCommon.h>

ColliderState::ColliderState() = default;

ColliderState::~ColliderState() = default;
