#pragma once

#include <memory>
#include <string>
#include <vector>

class AnimationClip;
class AnimatorController;

// The clips of every state a person's controllers need (two idle moves per behaviour, lying,
// getting up on the back and on the front, freaking out and three taunts), authored in code as
// key poses on the animated skeleton, and the five controllers named after the behaviours.
// Every clip keeps each limb within its ragdoll joint's limits, so a fall can start from any
// frame without the joints snapping.
class PersonAnimations {
public:
    // The controllers, named "LookingAround", "Sitting", "SillyDancing", "Breakdancing",
    // "Sleeping" (asset names), in Character::Actions order. Built once per engine and
    // registered as assets.
    static std::vector<std::shared_ptr<AnimatorController>> Controllers();
    // A clip by asset name ("person/Sit_A"), or null.
    static std::shared_ptr<AnimationClip> Clip(const std::string& pName);
    // Every clip's asset name.
    static std::vector<std::string> ClipNames();
    // Height of the hips of a seated person (the top of a sofa's seat is 0.55 m), m.
    static constexpr float kSeatedHipsHeight = 0.70f;
};
