/*
 * Plays the states of a controller on the bones below its object. Each evaluation runs in a fixed
 * order: rebind if the controller changed, advance the playheads and the fade, collect the events
 * passed, test the transitions, write the blended pose, then call the event handlers. Values,
 * bindings and state numbers are indices into the controller's lists, so they hold only while the
 * bound revision matches; setters therefore sync first, and const getters answer from the
 * controller's defaults instead. A fade blends from a state that keeps playing or from a snapshot
 * of the last written pose. Pose buffers run parallel to the bone list.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

RUBBLE_REGISTER_COMPONENT(Animator, Component, [](TypeInfo& t) {
    t.Field("controller", &Animator::_controller).Field("speed", &Animator::_speed).Order(1000);
})

namespace {

using Type = AnimatorController::ParameterType;

const char* TypeName(Type t) {
    switch (t) {
        case Type::Float:
            return "Float";
        case Type::Int:
            return "Int";
        case Type::Bool:
            return "Bool";
        case Type::Trigger:
            return "Trigger";
    }
    return "?";
}

std::string ClipLabel(const AnimationClip& clip) {
    return clip.AssetName().empty() ? std::string("(unnamed)") : clip.AssetName();
}

}  // namespace

// Passing the controller already in use still restarts it: parameters return to their defaults and
// the default state is entered.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    _controller = std::move(controller);
    Reset();
}

void Animator::SetSpeed(float speed) {
    // Negative and NaN speeds both become 0, so the playheads stop.
    _speed = std::max(0.0f, speed);
}

void Animator::SetFloat(std::string_view name, float value) {
    // Syncing has to come before the write: a reset left for later would replace the new value
    // with the default.
    Sync();
    int i = Parameter(name, Type::Float, false);
    if (i >= 0) _values[static_cast<size_t>(i)].f = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    Sync();
    int i = Parameter(name, Type::Int, false);
    if (i >= 0) _values[static_cast<size_t>(i)].i = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    Sync();
    int i = Parameter(name, Type::Bool, false);
    if (i >= 0) _values[static_cast<size_t>(i)].b = value;
}

void Animator::SetTrigger(std::string_view name) {
    Sync();
    int i = Parameter(name, Type::Trigger, false);
    // Stays raised until a transition that tests it is taken, ResetTrigger is called or the
    // animator resets.
    if (i >= 0) _values[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    Sync();
    int i = Parameter(name, Type::Trigger, false);
    if (i >= 0) _values[static_cast<size_t>(i)].b = false;
}

float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, Type::Float, false);
    if (i < 0) return 0.0f;
    // A const getter cannot reset, so it returns the default that the next reset will load. The
    // controller is not null here, because Parameter gives -1 without one.
    if (!Synced()) return _controller->Parameters()[static_cast<size_t>(i)].defaultFloat;
    return _values[static_cast<size_t>(i)].f;
}

int Animator::GetInteger(std::string_view name) const {
    int i = Parameter(name, Type::Int, false);
    if (i < 0) return 0;
    if (!Synced()) return _controller->Parameters()[static_cast<size_t>(i)].defaultInt;
    return _values[static_cast<size_t>(i)].i;
}

bool Animator::GetBool(std::string_view name) const {
    // Triggers are accepted too: a raised one reads as true until a transition consumes it.
    int i = Parameter(name, Type::Bool, true);
    if (i < 0) return false;
    const AnimatorController::Parameter& p = _controller->Parameters()[static_cast<size_t>(i)];
    if (!Synced()) return p.type == Type::Bool && p.defaultBool;
    return _values[static_cast<size_t>(i)].b;
}

bool Animator::HasParameter(std::string_view name) const {
    return _controller && _controller->FindParameter(name) >= 0;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    int s = StateFor(stateName, "Play");
    if (s < 0) return;
    _fading = false;
    // The time is a share of the state's length: 0.25 of a 2 second clip starts at 0.5 seconds.
    // The bones change at the next evaluation.
    Enter(s, normalizedTime * StateLength(s));
}

void Animator::CrossFade(std::string_view stateName, float normalizedDuration) {
    int s = StateFor(stateName, "CrossFade");
    if (s < 0) return;
    // The duration is a share of the state being left, not the one entered: 0.25 while in a 2
    // second state fades for 0.5 seconds. With no current state the basis is 1 second.
    float basis = _current >= 0 ? StateLength(_current) : 1.0f;
    BeginFade(s, normalizedDuration * basis);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds) {
    int s = StateFor(stateName, "CrossFadeInFixedTime");
    if (s < 0) return;
    BeginFade(s, seconds);
}

const std::string& Animator::CurrentStateName() const {
    static const std::string kNone;
    if (!_controller) return kNone;
    // With a reset pending, this names the state that the reset will enter.
    int s = Synced() ? _current : _controller->DefaultState();
    return s < 0 ? kNone : _controller->States()[static_cast<size_t>(s)].name;
}

float Animator::NormalizedTime() const {
    if (!Synced() || _current < 0) return 0.0f;
    // Not wrapped: 2.5 in a looping state means halfway through its third pass. StateLength is
    // never 0, so the division is defined.
    return _currentTime / StateLength(_current);
}

bool Animator::IsInTransition() const {
    return Synced() && _fading;
}

void Animator::Evaluate(float deltaSeconds) {
    Sync();
    if (!_controller || _current < 0) return;
    const std::vector<AnimatorController::State>& states = _controller->States();
    // The speed is clamped again because it is also a registered field, which can reach it without
    // SetSpeed.
    float step = std::max(0.0f, deltaSeconds) * std::max(0.0f, _speed);
    float previousTime = _currentTime;
    float previousNormalized = previousTime / StateLength(_current);
    // The first step after Enter includes its start time, so an event at exactly that time fires.
    // Later steps leave their start out, or it would fire twice.
    bool inclusive = _fresh;
    _fresh = false;
    // The state's own speed scales its playhead but not the fade: with speed 2, a step of 0.1
    // moves the clip by 0.2 seconds and the fade by 0.1.
    _currentTime += step * states[static_cast<size_t>(_current)].speed;
    if (_fading) {
        _fadeElapsed += step;
        if (!_fromSnapshot) _fromTime += step * states[static_cast<size_t>(_from)].speed;
        // A relative margin, so that frames summing to the duration end the fade on time.
        if (_fadeElapsed >= _fadeDuration * (1.0f - 1e-5f)) _fading = false;
    }
    std::vector<std::string> events;
    // Must run before the transitions, which may replace the current state and its playhead. The
    // names are copied, so handlers may change the clip.
    CollectEvents(previousTime, _currentTime, inclusive, events);
    TryTransitions(previousNormalized, inclusive);
    // A fade begun just above is written with weight 0, so this frame still shows its source pose.
    WritePose();
    // Handlers run last so that whatever they change (state, controller) starts cleanly on the
    // next evaluation.
    for (const std::string& e : events) _clipEvents.Invoke(e);
}

void Animator::Update() {
    Evaluate(Time::deltaTime());
}

bool Animator::Synced() const {
    // No controller counts as revision 0, the same value Reset stores for it.
    return (_controller ? _controller->Revision() : 0) == _boundRevision;
}

void Animator::Sync() {
    if (!Synced()) Reset();
}

// Returns all that is indexed by the controller to its start. The bone list is kept, because its
// rest poses were taken when the bones were first bound; taking them again now could record an
// animated pose.
void Animator::Reset() {
    _boundRevision = _controller ? _controller->Revision() : 0;
    _values.clear();
    _bindings.clear();
    _warned.clear();
    _fading = false;
    _fromSnapshot = false;
    _from = -1;
    _current = -1;
    if (!_controller) return;
    // Built in the controller's parameter order, so one index serves both lists. Triggers start
    // lowered.
    for (const AnimatorController::Parameter& p : _controller->Parameters())
        _values.push_back(
            Value{p.defaultFloat, p.defaultInt, p.type == Type::Bool && p.defaultBool});
    _bindings.resize(_controller->States().size());
    // The default state may be negative; Evaluate then does nothing.
    Enter(_controller->DefaultState(), 0.0f);
}

int Animator::Parameter(std::string_view name, Type type, bool orTrigger) const {
    // A lambda, so the text is built only when a lookup fails.
    auto prefix = [&] { return "Anim: animator on '" + gameObject().Name() + "': "; };
    if (!_controller) {
        Warn(name, prefix() + "no controller; parameter '" + std::string(name) + "' ignored");
        return -1;
    }
    int i = _controller->FindParameter(name);
    if (i < 0) {
        Warn(name, prefix() + "controller '" + _controller->AssetName() + "' has no parameter '" +
                       std::string(name) + "'");
        return -1;
    }
    Type actual = _controller->Parameters()[static_cast<size_t>(i)].type;
    if (actual != type && !(orTrigger && actual == Type::Trigger)) {
        Warn(name, prefix() + "parameter '" + std::string(name) + "' is a " + TypeName(actual) +
                       ", not a " + TypeName(type));
        return -1;
    }
    return i;
}

// Warns once per parameter name until the next reset, so a wrong name set every frame does not
// flood the log.
void Animator::Warn(std::string_view key, const std::string& text) const {
    if (std::find(_warned.begin(), _warned.end(), key) != _warned.end()) return;
    _warned.emplace_back(key);
    Log::Warning(text);
}

int Animator::StateFor(std::string_view stateName, const char* operation) {
    // Syncs first so that the index belongs to the present controller, and no pending reset can
    // undo the state change that follows.
    Sync();
    std::string prefix = "Anim: animator on '" + gameObject().Name() + "': " + operation + ": ";
    if (!_controller) {
        Log::Warning(prefix + "no controller");
        return -1;
    }
    int s = _controller->FindState(stateName);
    if (s < 0)
        Log::Warning(prefix + "controller '" + _controller->AssetName() + "' has no state '" +
                     std::string(stateName) + "'");
    return s;
}

void Animator::Enter(int state, float time) {
    _current = state;
    _currentTime = time;
    _fresh = true;
}

void Animator::BeginFade(int state, float seconds) {
    // Written as a negation so that NaN, like 0 or a negative duration, switches at once.
    if (!(seconds > 0.0f)) {
        _fading = false;
        Enter(state, 0.0f);
        return;
    }
    // A fade holds only one source state, so interrupting a blend of two freezes what is shown.
    // Restarting the current state, or starting from none, takes this path as well.
    if (_fading || state == _current || _current < 0) {
        // Blend from the pose on show: the bones the animator wrote last, as they are now.
        _snapshot.assign(_bones.size(), BonePose{});
        for (size_t b = 0; b < _bones.size() && b < _written.size(); ++b) {
            Transform* t = _bones[b].transform.Get();
            // Skipped bones keep an empty pose, and WritePose then uses their rest pose for the
            // channels that the new state keys.
            if (!t || !_written[b].channels) continue;
            _snapshot[b] = BonePose{t->LocalPosition(), t->LocalRotation(), t->LocalScale(),
                                    _written[b].channels};
        }
        _fromSnapshot = true;
        _from = -1;
    } else {
        _fromSnapshot = false;
        _from = _current;
        // The old state keeps its own playhead, which Evaluate moves on during the fade. Its
        // events are no longer collected.
        _fromTime = _currentTime;
    }
    _fading = true;
    _fadeElapsed = 0.0f;
    _fadeDuration = seconds;
    // Comes last, since it overwrites the state and time that the source was just taken from.
    Enter(state, 0.0f);
}

bool Animator::ConditionsHold(int transition) const {
    const AnimatorController::Transition& t =
        _controller->Transitions()[static_cast<size_t>(transition)];
    const AnimatorController::ResolvedTransition& r = _controller->Resolved(transition);
    // All conditions must hold; a transition without conditions passes.
    for (size_t k = 0; k < t.conditions.size(); ++k) {
        int p = r.parameters[k];
        // An unresolved parameter blocks the transition, which also ensures valid indices when
        // TryTransitions lowers the triggers.
        if (p < 0) return false;
        const AnimatorController::Condition& c = t.conditions[k];
        const Value& v = _values[static_cast<size_t>(p)];
        bool isInt = _controller->Parameters()[static_cast<size_t>(p)].type == Type::Int;
        float value = isInt ? static_cast<float>(v.i) : v.f;
        // Int parameters are compared with a whole number: a threshold of 2.6 acts as 3.
        float threshold = isInt ? std::round(c.threshold) : c.threshold;
        bool ok = false;
        switch (c.mode) {
            case AnimatorController::ConditionMode::If:
                ok = v.b;
                break;
            case AnimatorController::ConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorController::ConditionMode::Greater:
                ok = value > threshold;
                break;
            case AnimatorController::ConditionMode::Less:
                ok = value < threshold;
                break;
            case AnimatorController::ConditionMode::Equals:
                ok = value == threshold;
                break;
            case AnimatorController::ConditionMode::NotEqual:
                ok = value != threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Takes at most one transition per evaluation. Within a pass the first match wins, so the order of
// the controller's list is the priority.
bool Animator::TryTransitions(float previousNormalized, bool previousInclusive) {
    const AnimatorController& c = *_controller;
    float normalized = _currentTime / StateLength(_current);
    bool loops = StateLoops(_current);
    int count = static_cast<int>(c.Transitions().size());
    // Any-state transitions first; they may interrupt a fade, the current state's may not.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && _fading) break;
        for (int i = 0; i < count; ++i) {
            const AnimatorController::Transition& t = c.Transitions()[static_cast<size_t>(i)];
            const AnimatorController::ResolvedTransition& r = c.Resolved(i);
            if (pass == 0 ? r.from != AnimatorController::AnyState : r.from != _current) continue;
            if (r.to < 0) continue;
            // Otherwise a condition that stays true would restart the state on each evaluation.
            if (pass == 0 && r.to == _current && !t.canTransitionToSelf) continue;
            if (t.exitTime) {
                float e = *t.exitTime;
                bool reached;
                if (!loops || e >= 1.0f) {
                    // Compared with the total time played, so once reached it stays reached: an
                    // exit at 1.5 opens midway through the second pass.
                    reached = normalized >= e;
                } else {
                    // A looping state offers the exit once per loop, when it passes e + n.
                    float n = std::ceil(previousNormalized - e);
                    // With e = 0.75 and a step from 1.6 to 1.8, n = 1 and the exit at 1.75 is
                    // reached. A step starting at exactly 1.75 moves on to 2.75, so one exit is
                    // not offered twice.
                    if (!previousInclusive && e + n <= previousNormalized) n += 1.0f;
                    reached = e + n <= normalized;
                }
                if (!reached) continue;
            }
            // Tested only once the exit time is met, so in a looping state a condition that turns
            // true just after the exit waits for the next pass.
            if (!ConditionsHold(i)) continue;
            // Triggers are lowered only when the transition is taken; a failed attempt leaves them
            // raised for later.
            for (size_t k = 0; k < t.conditions.size(); ++k) {
                size_t p = static_cast<size_t>(r.parameters[k]);
                if (c.Parameters()[p].type == Type::Trigger) _values[p].b = false;
            }
            BeginFade(r.to, t.duration);
            return true;
        }
    }
    return false;
}

float Animator::StateLength(int state) const {
    const AnimatorController::State& s = _controller->States()[static_cast<size_t>(state)];
    float length = s.clip ? s.clip->Length() : 0.0f;
    // A state without a clip, or with an empty one, counts as 1 second long, which keeps
    // normalized times and exit times defined.
    return length > 0.0f ? length : 1.0f;
}

bool Animator::StateLoops(int state) const {
    const AnimatorController::State& s = _controller->States()[static_cast<size_t>(state)];
    // The state's own setting, when present, overrides the clip's.
    if (s.loop) return *s.loop;
    return s.clip && s.clip->Loop();
}

float Animator::ClipTime(int state, float time) const {
    const AnimatorController::State& s = _controller->States()[static_cast<size_t>(state)];
    float length = s.clip ? s.clip->Length() : 0.0f;
    if (length <= 0.0f) return 0.0f;
    // A state that does not loop holds its last pose while its playhead runs on.
    if (!StateLoops(state)) return Mathf::Clamp(time, 0.0f, length);
    // fmod keeps the sign of the time, so with a length of 2, a time of 5 gives 1 and -0.5 is
    // shifted to 1.5.
    float r = std::fmod(time, length);
    return r < 0.0f ? r + length : r;
}

const Animator::Binding* Animator::BindingFor(int state) {
    const AnimatorController::State& s = _controller->States()[static_cast<size_t>(state)];
    if (!s.clip) return nullptr;
    Binding& b = _bindings[static_cast<size_t>(state)];
    // Revisions are unique across clips, so this one test notices an edited clip and a replaced
    // one.
    if (b.revision == s.clip->Revision()) return &b;
    b.revision = s.clip->Revision();
    b.bones.clear();
    int missing = 0;
    std::string first;
    for (const AnimationClip::Curve& curve : s.clip->Curves()) {
        int i = BoneIndex(curve.path);
        // A missing bone still gets an entry, so the list stays parallel to the clip's curves;
        // WritePose passes over bones without a transform.
        b.bones.push_back(i);
        if (!_bones[static_cast<size_t>(i)].transform) {
            if (missing++ == 0) first = curve.path;
        }
    }
    const AnimationClip* clip = s.clip.get();
    // The clip's address serves only as an identity here, and the list survives Reset, so
    // restarting does not repeat the warning.
    if (missing > 0 &&
        std::find(_warnedClips.begin(), _warnedClips.end(), clip) == _warnedClips.end()) {
        _warnedClips.push_back(clip);
        Log::Warning("Anim: animator on '" + gameObject().Name() + "': clip '" + ClipLabel(*clip) +
                     "' animates " + std::to_string(missing) +
                     " bone(s) missing under it (first: '" + first + "'); they are skipped");
    }
    return &b;
}

// Bones are shared by all states, so a path used by several clips has one index and one rest pose.
// New bones go at the end, which keeps earlier indices valid.
int Animator::BoneIndex(const std::string& path) {
    size_t i = 0;
    while (i < _bones.size() && _bones[i].path != path) ++i;
    if (i == _bones.size()) _bones.push_back(Bone{path, {}, {}, {}, Vector3::One(), false});
    Bone& bone = _bones[i];
    if (!bone.transform) {
        Transform* t = path.empty() ? &transform() : transform().Find(path);
        if (t) {
            bone.transform = t;
            // The rest pose is taken once, when the bone is first found; a later reading could
            // pick up a pose the animator wrote.
            if (!bone.hasRest) {
                bone.restPosition = t->LocalPosition();
                bone.restRotation = t->LocalRotation();
                bone.restScale = t->LocalScale();
                bone.hasRest = true;
            }
        }
    }
    return static_cast<int>(i);
}

void Animator::SamplePose(int state, float time, std::vector<BonePose>& out) {
    // Binding comes first because it may add bones, and the buffer below must cover them.
    const Binding* binding = BindingFor(state);
    out.assign(_bones.size(), BonePose{});
    if (!binding) return;
    const AnimationClip& clip = *_controller->States()[static_cast<size_t>(state)].clip;
    float t = ClipTime(state, time);
    const std::vector<AnimationClip::Curve>& curves = clip.Curves();
    for (size_t c = 0; c < curves.size(); ++c) {
        BonePose& p = out[static_cast<size_t>(binding->bones[c])];
        if (!curves[c].positions.empty()) {
            p.position = AnimationClip::Sample(curves[c].positions, t);
            // The bits record which channels the clip keys; the others are left to the rest pose
            // or to the bone itself.
            p.channels |= kPosition;
        }
        if (!curves[c].rotations.empty()) {
            p.rotation = AnimationClip::Sample(curves[c].rotations, t);
            p.channels |= kRotation;
        }
        if (!curves[c].scales.empty()) {
            p.scale = AnimationClip::Sample(curves[c].scales, t);
            p.channels |= kScale;
        }
    }
}

void Animator::CollectEvents(float from, float to, bool inclusive,
                             std::vector<std::string>& out) const {
    const AnimatorController::State& s = _controller->States()[static_cast<size_t>(_current)];
    // A playhead that moved backwards reports nothing.
    if (!s.clip || s.clip->Events().empty() || to < from) return;
    float length = s.clip->Length();
    if (length <= 0.0f) return;
    bool loops = StateLoops(_current);
    for (const AnimationClip::ClipEvent& e : s.clip->Events()) {
        bool hit;
        if (!loops) {
            // A step covers the times after from up to and including to, so an event on the border
            // of two steps is reported once.
            hit = (inclusive ? e.time >= from : e.time > from) && e.time <= to;
        } else {
            // The first pass of the event's time e + n * length that lies after from.
            float n = std::ceil((from - e.time) / length);
            // With length 2, an event at 0.5 and a step from 2.4 to 2.6, n = 1 and the pass at 2.5
            // is a hit. A step starting at exactly 2.5 looks for 4.5 instead. Each event is
            // reported at most once per step, even if several loops went by.
            if (!inclusive && e.time + n * length <= from) n += 1.0f;
            hit = e.time + n * length <= to;
        }
        if (hit) out.push_back(e.name);
    }
}

void Animator::WritePose() {
    SamplePose(_current, _currentTime, _target);
    if (_fading) {
        if (_fromSnapshot)
            _source = _snapshot;
        else
            SamplePose(_from, _fromTime, _source);
    }
    // Sampling may have bound new bones: every buffer covers them, unposed.
    size_t n = _bones.size();
    _target.resize(n);
    _source.resize(n);
    _written.resize(n);
    // The division is defined because BeginFade starts a fade only with a duration above 0.
    float w = _fading ? Mathf::Clamp01(_fadeElapsed / _fadeDuration) : 1.0f;
    for (size_t b = 0; b < n; ++b) {
        Transform* t = _bones[b].transform.Get();
        const BonePose& to = _target[b];
        // Outside a fade the source is empty, so poses left in the buffer by an earlier fade have
        // no effect.
        const BonePose from = _fading ? _source[b] : BonePose{};
        uint8_t mask = t ? static_cast<uint8_t>(to.channels | from.channels) : 0;
        BonePose out;
        out.channels = mask;
        const Bone& rest = _bones[b];
        if (mask & kPosition) {
            // A channel keyed on one side only blends with the rest pose: at rest height 1, target
            // height 3 and weight 0.5, the bone stands at 2.
            Vector3 a = (from.channels & kPosition) ? from.position : rest.restPosition;
            Vector3 c = (to.channels & kPosition) ? to.position : rest.restPosition;
            out.position = w >= 1.0f ? c : Vector3::LerpUnclamped(a, c, w);
            // Unchanged values are not set again, which spares the transform needless updates.
            if (t->LocalPosition() != out.position) t->SetLocalPosition(out.position);
        }
        if (mask & kRotation) {
            Quaternion a = (from.channels & kRotation) ? from.rotation : rest.restRotation;
            Quaternion c = (to.channels & kRotation) ? to.rotation : rest.restRotation;
            // Normalised so that neither the blend nor a clip's rounding leaves the bone with a
            // rotation off unit length.
            out.rotation = (w >= 1.0f ? c : Quaternion::Slerp(a, c, w)).Normalized();
            if (t->LocalRotation() != out.rotation) t->SetLocalRotation(out.rotation);
        }
        if (mask & kScale) {
            Vector3 a = (from.channels & kScale) ? from.scale : rest.restScale;
            Vector3 c = (to.channels & kScale) ? to.scale : rest.restScale;
            out.scale = w >= 1.0f ? c : Vector3::LerpUnclamped(a, c, w);
            if (t->LocalScale() != out.scale) t->SetLocalScale(out.scale);
        }
        // Kept for BeginFade, which reads the channel bits to decide which bones belong in a
        // snapshot.
        _written[b] = out;
    }
}
