#include "engine/physics/private/BodyState.h"

// The Bullet members need their complete types where the state is made and freed.
#include <btBulletDynamicsCommon.h>

BodyState::BodyState() = default;

BodyState::~BodyState() = default;
