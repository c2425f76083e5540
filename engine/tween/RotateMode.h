#pragma once

// How an Euler-angle rotation tween reaches its end angles.
// Fast: the shortest turn on each axis (never more than 180 degrees per axis).
// FastBeyond360: the angles interpolate literally from the current ones, so 0→720 spins twice.
// WorldAxisAdd: the end angles are an offset added about the world axes.
// LocalAxisAdd: the end angles are an offset added about the object's own axes.
enum class RotateMode { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };
