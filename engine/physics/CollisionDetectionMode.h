#pragma once

// How a body looks for contacts. Discrete tests the poses at the end of each step, so a fast
// small body can pass through a thin one. Continuous and ContinuousDynamic also sweep a sphere
// inside the body along its motion and stop it at the first thing in the way (Bullet's swept
// sphere CCD, which sweeps against static and moving bodies alike: both modes act the same).
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic };
