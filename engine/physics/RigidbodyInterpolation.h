#pragma once

// Whether a body is drawn at its simulated pose (None) or at a pose blended between its last
// two physics steps by the time elapsed since the last one (Interpolate).
enum class RigidbodyInterpolation { None, Interpolate };
