#include "engine/physics/JointState.h"

// The Bullet members need their complete types where the state is made and freed.
#include <btBulletDynamicsCommon.h>

JointState::JointState() = default;

JointState::~JointState() = default;
