#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

class AnimationClip;

// Runs a controller's state machine and writes the bone poses of the clips it plays. Bones are
// the transforms the clips' paths name under this object; the lookups are cached per clip, and a
// clip naming bones that are missing gets one warning, its other bones still play.
//
// Each Update (execution order 1000, so after gameplay Updates, which see the pose of the last
// frame, and after the physics step): advance the time by deltaTime x speed, check transitions
// (at most one fires per evaluation), then write the pose, blending the state being left and the
// one entered by the fade's weight. Read the pose in LateUpdate. A disabled animator writes
// nothing and keeps its state and clock: a ragdoll switches it off and physics moves the bones.
// Only channels a playing clip keys are written; a channel keyed by one side of a fade only
// blends against the bone's rest pose (its pose when the animator first bound it).
class Animator : public Component {
    RUBBLE_COMPONENT(Animator)

public:
    // The controller (shared); null for none.
    const std::shared_ptr<AnimatorController>& Controller() const { return _controller; }
    // Swaps the controller: parameters take its defaults and its default state starts at time
    // 0, without a blend (also when the same controller is set again). Bones stay where they
    // are until the next evaluation.
    void SetController(std::shared_ptr<AnimatorController> controller);
    // The playback rate of the whole animator (1 = normal); never below 0.
    float Speed() const { return _speed; }
    // Sets the playback rate; negative values are taken as 0.
    void SetSpeed(float speed);

    // Sets a parameter. An unknown name or a parameter of another type logs one warning per
    // name and changes nothing.
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    // Sets a trigger: it stays set until a transition that tests it fires, or ResetTrigger.
    void SetTrigger(std::string_view name);
    // Clears a trigger.
    void ResetTrigger(std::string_view name);
    // Reads a parameter (0 / false for unknown names, with one warning per name).
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    // Reads a bool, or whether a trigger is set.
    bool GetBool(std::string_view name) const;
    // True when the controller has a parameter with that name.
    bool HasParameter(std::string_view name) const;

    // Jumps to the state at a normalized time (0 = its start; 1 = one play through), cancelling
    // any fade. Unknown states log a warning and change nothing.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    // Fades into the state from its start over a duration given as a fraction of the length of
    // the state being left (0.25 = a quarter of it). Fading into the state already playing
    // restarts it; a fade started during another fade blends from the pose shown.
    void CrossFade(std::string_view stateName, float normalizedDuration);
    // As CrossFade with the duration in seconds.
    void CrossFadeInFixedTime(std::string_view stateName, float seconds);
    // The state playing, or being faded into during a fade; empty without controller or states.
    const std::string& CurrentStateName() const;
    // The current state's time as a fraction of its length (counting loops: 1.5 is halfway
    // through the second loop). A state without a clip, or with a clip of length 0, lasts 1 s.
    float NormalizedTime() const;
    // True during a fade.
    bool IsInTransition() const;
    // Advances by deltaSeconds (times speed) and writes the pose now (Update calls it with
    // Time::deltaTime; call it to pose bones at once).
    void Evaluate(float deltaSeconds);
    // Raised with an event's name when the current state's playhead passes a clip event (at
    // most once per event and evaluation), after the pose is written.
    Event<const std::string&>& ClipEvents() { return _clipEvents; }

protected:
    void Update() override;

private:
    // Channels of a bone pose.
    static constexpr uint8_t kPosition = 1, kRotation = 2, kScale = 4;

    struct Bone {
        std::string path;
        Ref<Transform> transform;
        Vector3 restPosition;
        Quaternion restRotation;
        Vector3 restScale = Vector3::One();
        bool hasRest = false;
    };
    struct BonePose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::One();
        uint8_t channels = 0;
    };
    // The bone index of each curve of a state's clip, for the clip's revision.
    struct Binding {
        uint64_t revision = 0;
        std::vector<int> bones;
    };
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    bool Synced() const;
    void Sync();
    void Reset();
    int Parameter(std::string_view name, AnimatorController::ParameterType type,
                  bool orTrigger) const;
    void Warn(std::string_view key, const std::string& text) const;
    int StateFor(std::string_view stateName, const char* operation);
    void Enter(int state, float time);
    void BeginFade(int state, float seconds);
    bool ConditionsHold(int transition) const;
    bool TryTransitions(float previousNormalized, bool previousInclusive);
    float StateLength(int state) const;
    bool StateLoops(int state) const;
    float ClipTime(int state, float time) const;
    const Binding* BindingFor(int state);
    int BoneIndex(const std::string& path);
    void SamplePose(int state, float time, std::vector<BonePose>& out);
    void CollectEvents(float from, float to, bool inclusive, std::vector<std::string>& out) const;
    void WritePose();

    std::shared_ptr<AnimatorController> _controller;
    float _speed = 1.0f;
    // The state machine, valid for the controller revision it was set up for.
    uint64_t _boundRevision = 0;
    std::vector<Value> _values;
    std::vector<Binding> _bindings;
    int _current = -1;
    float _currentTime = 0.0f;
    // True until the current state has been evaluated once (its start counts as passed).
    bool _fresh = true;
    bool _fading = false;
    bool _fromSnapshot = false;
    int _from = -1;
    float _fromTime = 0.0f;
    float _fadeElapsed = 0.0f;
    float _fadeDuration = 0.0f;
    // Bones by path, kept across controllers so rest poses stay those first seen.
    std::vector<Bone> _bones;
    std::vector<BonePose> _target;
    std::vector<BonePose> _source;
    std::vector<BonePose> _written;
    std::vector<BonePose> _snapshot;
    std::vector<const AnimationClip*> _warnedClips;
    mutable std::vector<std::string> _warned;
    Event<const std::string&> _clipEvents;
};
