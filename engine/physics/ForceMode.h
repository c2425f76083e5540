#pragma once

// How AddForce, AddTorque and AddExplosionForce treat their amount.
// Force: newtons (or newton-metres), applied over the next physics step, mass counts.
// Impulse: newton-seconds, applied at once, mass counts.
// VelocityChange: metres per second (degrees per second for torques), at once, mass ignored.
// Acceleration: metres per second squared (degrees per second squared), over the next step,
// mass ignored.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };
