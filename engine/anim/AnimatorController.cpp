/*
 * Builds a state machine from JSON or code and writes it back out. FromJson feeds parameters, then
 * states, then transitions through the same Add methods that code can call, reporting bad entries
 * through the log rather than by exceptions of its own. Each accepted edit ends in Resolve, which
 * rebuilds the table that turns the names in transitions into indices and gives the controller a
 * new revision. Validate then walks that table beside the transitions to report what stayed
 * unresolved. The asset loader registered here leads from an asset name through ContentPath and
 * Load to FromJson.
 */
#include "engine/anim/AnimatorController.h"

#include <atomic>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSerializer.h"

using nlohmann::json;

namespace {

std::atomic<uint64_t> g_nextControllerRevision{1};

// Both tables are indexed by the enum's value, for reading and for writing, so their order must
// match ParameterType and ConditionMode in the header.
constexpr const char* kTypeNames[] = {"Float", "Int", "Bool", "Trigger"};
constexpr const char* kModeNames[] = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};

// Gives a line such as "Anim: controller a.json: states[2].speed: expected a number", so the
// faulty entry can be found in the document.
void ControllerFault(std::string_view source, const std::string& where, const std::string& what) {
    Log::Error("Anim: controller " + std::string(source) + ": " + where + ": " + what);
}

// The position of the matching name becomes the enum value: "Bool" is found at index 2, which is
// ParameterType::Bool. The match is exact, including case. On failure out keeps its value, so a
// caller's default survives.
template <typename E, size_t N>
bool ParseName(const json& v, const char* const (&names)[N], E& out) {
    if (!v.is_string()) return false;
    for (size_t i = 0; i < N; ++i)
        if (v.get<std::string>() == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

// JSON text has no NaN or infinity, but a document built in code can hold them; they are refused
// here before they reach speeds, times or thresholds.
bool IsNumber(const json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

// An unreadable name or type drops the whole parameter, while a bad default only costs the
// default: the parameter is still added with 0 or false.
void ReadParameter(AnimatorController& c, const json& p, std::string_view source,
                   const std::string& where) {
    using Type = AnimatorController::ParameterType;
    if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
        ControllerFault(source, where, "expected an object with a \"name\" text");
        return;
    }
    AnimatorController::Parameter def;
    def.name = p["name"].get<std::string>();
    // A missing type leaves the struct's Float. An unknown one drops the parameter, and conditions
    // that test it are then reported by Validate as naming an unknown parameter.
    if (p.contains("type") && !ParseName(p["type"], kTypeNames, def.type)) {
        ControllerFault(source, where + ".type",
                        "unknown type " + p["type"].dump() + " (Float, Int, Bool or Trigger)");
        return;
    }
    // The value must match the type read above. A Float takes 2 as well as 2.5, but an Int refuses
    // 2.0, because the JSON library stores that as a floating-point number.
    if (p.contains("default")) {
        const json& d = p["default"];
        bool ok = true;
        if (def.type == Type::Float && IsNumber(d))
            def.defaultFloat = d.get<float>();
        else if (def.type == Type::Int && d.is_number_integer())
            def.defaultInt = d.get<int>();
        else if (def.type == Type::Bool && d.is_boolean())
            def.defaultBool = d.get<bool>();
        else
            ok = false;
        // A trigger always starts unset, so it takes no default.
        if (!ok) ControllerFault(source, where + ".default", "does not suit the parameter's type");
    }
    c.AddParameter(std::move(def));
}

// Only a missing name drops a state. Faults in its other fields are logged and the field keeps its
// default, so transitions to the state still resolve.
void ReadState(AnimatorController& c, const json& s, std::string_view source,
               const std::string& where) {
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
        ControllerFault(source, where, "expected an object with a \"name\" text");
        return;
    }
    AnimatorController::State def;
    def.name = s["name"].get<std::string>();
    if (s.contains("clip")) {
        if (!s["clip"].is_string()) {
            ControllerFault(source, where + ".clip", "expected a clip name");
        } else {
            // The clip is fetched while the controller is being read. When that gives null the
            // state is kept without a clip.
            def.clip = Assets::Get<AnimationClip>(s["clip"].get<std::string>());
            if (!def.clip)
                ControllerFault(source, where + ".clip",
                                "unknown clip '" + s["clip"].get<std::string>() +
                                    "' (the state holds the bones)");
        }
    }
    if (s.contains("speed")) {
        if (IsNumber(s["speed"]))
            def.speed = s["speed"].get<float>();
        else
            ControllerFault(source, where + ".speed", "expected a number");
    }
    // Left unset when absent or unreadable, which is different from false: unset hands the choice
    // to the clip.
    if (s.contains("loop")) {
        if (s["loop"].is_boolean())
            def.loop = s["loop"].get<bool>();
        else
            ControllerFault(source, where + ".loop", "expected a bool");
    }
    c.AddState(std::move(def));
}

// Names are stored as text here and looked up by Resolve. A field whose loss would widen when the
// transition applies, such as its source or a condition, drops the transition; a bad duration just
// leaves the default of 0, a cut.
void ReadTransition(AnimatorController& c, const json& t, std::string_view source,
                    const std::string& where) {
    if (!t.is_object() || !t.contains("to") || !t["to"].is_string()) {
        ControllerFault(source, where, "expected an object with a \"to\" state name");
        return;
    }
    AnimatorController::Transition def;
    def.to = t["to"].get<std::string>();
    if (t.contains("from")) {
        if (t["from"].is_string())
            def.from = t["from"].get<std::string>();
        else
            ControllerFault(source, where + ".from",
                            "expected a state name (leave it out for any state)");
        // A transition whose source is unreadable must not turn into an any-state one.
        if (!t["from"].is_string()) return;
    }
    if (t.contains("exitTime")) {
        if (IsNumber(t["exitTime"]))
            def.exitTime = t["exitTime"].get<float>();
        else
            ControllerFault(source, where + ".exitTime", "expected a normalized time");
    }
    if (t.contains("duration")) {
        if (IsNumber(t["duration"]) && t["duration"].get<float>() >= 0.0f)
            def.duration = t["duration"].get<float>();
        else
            ControllerFault(source, where + ".duration", "expected seconds >= 0");
    }
    if (t.contains("canTransitionToSelf")) {
        if (t["canTransitionToSelf"].is_boolean())
            def.canTransitionToSelf = t["canTransitionToSelf"].get<bool>();
        else
            ControllerFault(source, where + ".canTransitionToSelf", "expected a bool");
    }
    if (t.contains("conditions")) {
        const json& list = t["conditions"];
        if (!list.is_array()) {
            ControllerFault(source, where + ".conditions", "expected a list");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const json& j = list[i];
            // Builds a nested position such as "transitions[1].conditions[0]" for the log lines
            // below.
            std::string at = where + ".conditions[" + std::to_string(i) + "]";
            AnimatorController::Condition cond;
            // The order of these tests matters: each key is checked with contains before it is
            // read, since reading a missing key of a const JSON object is undefined. ParseName
            // also fills cond.mode as the last step.
            if (!j.is_object() || !j.contains("parameter") || !j["parameter"].is_string() ||
                !j.contains("mode") || !ParseName(j["mode"], kModeNames, cond.mode)) {
                ControllerFault(source, at,
                                "expected {\"parameter\": name, \"mode\": "
                                "If|IfNot|Greater|Less|Equals|NotEqual}");
                // Dropping a condition would let the transition fire too often: drop it whole.
                return;
            }
            cond.parameter = j["parameter"].get<std::string>();
            // May be left out, which leaves 0; If and IfNot need no threshold.
            if (j.contains("threshold")) {
                if (!IsNumber(j["threshold"])) {
                    ControllerFault(source, at + ".threshold", "expected a number");
                    return;
                }
                cond.threshold = j["threshold"].get<float>();
            }
            def.conditions.push_back(std::move(cond));
        }
    }
    c.AddTransition(std::move(def));
}

// Turns an asset name into a controller for Assets::Get. A name without a file gives null before
// Load is tried, and the error_code overload keeps a failing file query from throwing.
std::shared_ptr<Asset> LoadControllerByName(const std::string& name) {
    std::filesystem::path path = AnimatorController::ContentPath(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    return AnimatorController::Load(path);
}

// The variable exists for its initializer, which registers the loader during static
// initialization; its value is never read, hence maybe_unused.
[[maybe_unused]] const bool g_controllerLoaderInstalled = [] {
    Assets::SetLoader<AnimatorController>(LoadControllerByName);
    return true;
}();

}  // namespace

AnimatorController::AnimatorController() {
    _revision = g_nextRevision++;
}

// Null is returned just for a document that is not an object. Other faults are logged and what
// could be read is returned, so a caller that gets a controller cannot conclude that it had no
// faults.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& doc,
                                                                 std::string_view source) {
    if (!doc.is_object()) {
        ControllerFault(source, "document", "expected an object with \"states\"");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    // Parameters and states first, so transitions and the default state resolve whatever the
    // order of the keys in the file.
    static const char* const kListKeys[] = {"parameters", "states", "transitions"};
    // k picks both the key and the reader, so the order of kListKeys must agree with the branches
    // below. A section that is missing or not a list is passed over and the next one still read.
    for (int k = 0; k < 3; ++k) {
        const char* key = kListKeys[k];
        if (!doc.contains(key)) continue;
        const json& list = doc[key];
        if (!list.is_array()) {
            ControllerFault(source, key, "expected a list");
            continue;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            std::string where = std::string(key) + "[" + std::to_string(i) + "]";
            if (k == 0)
                ReadParameter(*c, list[i], source, where);
            else if (k == 1)
                ReadState(*c, list[i], source, where);
            else
                ReadTransition(*c, list[i], source, where);
        }
    }
    // The second pass handles what is left: defaultState, which needs the states to be present
    // already, and unknown keys, which are reported but do not stop the load.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        if (key == "parameters" || key == "states" || key == "transitions") continue;
        if (key == "defaultState") {
            // The name is looked up before SetDefaultState is called so that a fault is logged
            // with the source and key; SetDefaultState would log it under the asset name, which
            // Load sets only after this method returns.
            if (!it.value().is_string())
                ControllerFault(source, key, "expected a state name");
            else if (c->FindState(it.value().get<std::string>()) < 0)
                ControllerFault(source, key,
                                "unknown state '" + it.value().get<std::string>() + "'");
            else
                c->SetDefaultState(it.value().get<std::string>());
        } else {
            ControllerFault(source, key,
                            "unknown field (parameters, states, defaultState or transitions)");
        }
    }
    // Runs once everything is added, because a half-built controller would report names that are
    // still to come. The label repeats ControllerFault's prefix, and the count is not used.
    c->Validate("Anim: controller " + std::string(source));
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(const std::filesystem::path& path) {
    std::optional<json> doc = SceneSerializer::ReadFile(path.string(), "Anim: controller");
    if (!doc) return nullptr;
    std::shared_ptr<AnimatorController> c = FromJson(*doc, path.string());
    // The stem drops folder and extension: "anim/controllers/Sitting.json" gives "Sitting".
    if (c) c->SetAssetName(path.stem().string());
    return c;
}

// With a running engine its content folder is used; without one the path falls back to the folder
// fixed at build time by RUBBLE_CONTENT_DIR.
std::filesystem::path AnimatorController::ContentPath(std::string_view name) {
    std::string relative = "anim/controllers/" + std::string(name) + ".json";
    if (Engine::HasCurrent()) return Engine::Current().ContentPath(relative);
    return std::filesystem::path(RUBBLE_CONTENT_DIR) / relative;
}

// Writes the keys and enum names that FromJson reads. Optional fields are left out when unset, so
// that reading the document back leaves them unset too.
json AnimatorController::ToJson() const {
    json doc = json::object();
    // The lists start as explicit arrays because a default json value is null: an empty section
    // would then be written as null, which FromJson refuses as not a list.
    json params = json::array();
    for (const Parameter& p : _parameters) {
        // A trigger gets no default, since ReadParameter would report one as unsuitable.
        json jp = {{"name", p.name}, {"type", kTypeNames[static_cast<int>(p.type)]}};
        if (p.type == ParameterType::Float)
            jp["default"] = p.defaultFloat;
        else if (p.type == ParameterType::Int)
            jp["default"] = p.defaultInt;
        else if (p.type == ParameterType::Bool)
            jp["default"] = p.defaultBool;
        params.push_back(std::move(jp));
    }
    doc["parameters"] = std::move(params);
    json states = json::array();
    for (const State& s : _states) {
        json js = {{"name", s.name}, {"speed", s.speed}};
        if (s.clip && !s.clip->AssetName().empty()) js["clip"] = s.clip->AssetName();
        if (s.loop) js["loop"] = *s.loop;
        states.push_back(std::move(js));
    }
    doc["states"] = std::move(states);
    // Guarded because _default is 0 even when there are no states, and indexing the empty list
    // would be out of range.
    if (!_states.empty()) doc["defaultState"] = _states[static_cast<size_t>(_default)].name;
    json transitions = json::array();
    for (const Transition& t : _transitions) {
        json jt = json::object();
        if (!t.from.empty()) jt["from"] = t.from;
        jt["to"] = t.to;
        jt["duration"] = t.duration;
        if (t.exitTime) jt["exitTime"] = *t.exitTime;
        if (t.canTransitionToSelf) jt["canTransitionToSelf"] = true;
        json conds = json::array();
        for (const Condition& c : t.conditions)
            conds.push_back({{"parameter", c.parameter},
                             {"mode", kModeNames[static_cast<int>(c.mode)]},
                             {"threshold", c.threshold}});
        jt["conditions"] = std::move(conds);
        transitions.push_back(std::move(jt));
    }
    doc["transitions"] = std::move(transitions);
    return doc;
}

bool AnimatorController::Save(const std::filesystem::path& path) const {
    if (SceneSerializer::WriteFile(path.string(), ToJson())) return true;
    Log::Error("Anim: cannot write controller file " + path.string());
    return false;
}

// Indices stay valid as the controller grows: entries are appended, never removed or reordered. A
// refused duplicate changes nothing, not even the revision.
int AnimatorController::AddParameter(Parameter parameter) {
    int existing = FindParameter(parameter.name);
    if (existing >= 0) {
        Log::Error("Anim: controller '" + AssetName() + "': parameter '" + parameter.name +
                   "' is defined twice; the first one stays");
        return existing;
    }
    _parameters.push_back(std::move(parameter));
    // Transitions added earlier may name this parameter, so they are resolved again; a condition
    // that was -1 can become usable now.
    Resolve();
    return static_cast<int>(_parameters.size()) - 1;
}

int AnimatorController::AddState(State state) {
    int existing = FindState(state.name);
    if (existing >= 0) {
        Log::Error("Anim: controller '" + AssetName() + "': state '" + state.name +
                   "' is defined twice; the first one stays");
        return existing;
    }
    _states.push_back(std::move(state));
    // As with parameters, a transition added before its target state starts to resolve once that
    // state is here.
    Resolve();
    return static_cast<int>(_states.size()) - 1;
}

// Accepts transitions with unknown names, and duplicates too. The returned index fits both
// Transitions() and Resolved().
int AnimatorController::AddTransition(Transition transition) {
    _transitions.push_back(std::move(transition));
    Resolve();
    return static_cast<int>(_transitions.size()) - 1;
}

void AnimatorController::SetDefaultState(std::string_view name) {
    int i = FindState(name);
    if (i < 0) {
        Log::Error("Anim: controller '" + AssetName() + "': no state '" + std::string(name) +
                   "' to start in");
        return;
    }
    _default = i;
    // No resolved index depends on the default state; the call is needed for the new revision,
    // which tells animators that the controller was edited.
    Resolve();
}

// An exact, case-sensitive search from the front. Names are unique because AddState refuses
// duplicates.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Relies on _resolved running parallel to _transitions, and each parameters list parallel to its
// conditions, which Resolve keeps true after every edit. One transition can add several faults: an
// unknown target and two bad conditions count as 3.
int AnimatorController::Validate(std::string_view label) const {
    int faults = 0;
    auto fault = [&](const std::string& what) {
        Log::Error(std::string(label) + ": " + what);
        ++faults;
    };
    for (size_t i = 0; i < _transitions.size(); ++i) {
        const Transition& t = _transitions[i];
        const ResolvedTransition& r = _resolved[i];
        std::string name = "transition " + std::to_string(i) + " (" +
                           (t.from.empty() ? std::string("any state") : t.from) + " -> " + t.to +
                           ")";
        // Compares with -1 rather than testing for a negative value, because AnyState is -2 and is
        // a valid source.
        if (r.from == -1) fault(name + ": unknown state '" + t.from + "'; it never fires");
        if (r.to < 0) fault(name + ": unknown state '" + t.to + "'; it never fires");
        for (size_t c = 0; c < t.conditions.size(); ++c) {
            if (r.parameters[c] >= 0) continue;
            const Condition& cond = t.conditions[c];
            // The table holds -1 for both an unknown parameter and an unsuitable mode, so the name
            // is looked up again to tell which message applies.
            int p = FindParameter(cond.parameter);
            if (p < 0)
                fault(name + ": unknown parameter '" + cond.parameter + "'; it never fires");
            else
                fault(name + ": mode " + kModeNames[static_cast<int>(cond.mode)] +
                      " does not suit the " + kTypeNames[static_cast<int>(_parameters[p].type)] +
                      " parameter '" + cond.parameter + "'; it never fires");
        }
    }
    return faults;
}

// Decides whether a condition gets a parameter index at all: Greater on a Bool gives false, so
// Resolve stores -1 for it. The switch has no default; a value outside the enum falls through to
// the final false.
bool AnimatorController::ModeSuits(ConditionMode mode, ParameterType type) {
    switch (mode) {
        case ConditionMode::If:
            return type == ParameterType::Bool || type == ParameterType::Trigger;
        case ConditionMode::IfNot:
            return type == ParameterType::Bool;
        case ConditionMode::Greater:
        case ConditionMode::Less:
        case ConditionMode::Equals:
        case ConditionMode::NotEqual:
            return type == ParameterType::Float || type == ParameterType::Int;
    }
    return false;
}

// Rebuilds the whole table instead of patching it, since one new name can affect any transition.
// References obtained from Resolved() are invalid after this, so they must not be held across an
// edit.
void AnimatorController::Resolve() {
    _revision = g_nextRevision++;
    _resolved.clear();
    for (const Transition& t : _transitions) {
        ResolvedTransition r;
        // An empty source means any state and must be tested before the lookup, which would
        // otherwise return -1 or match a state whose name is empty.
        r.from = t.from.empty() ? AnyState : FindState(t.from);
        r.to = FindState(t.to);
        for (const Condition& c : t.conditions) {
            int p = FindParameter(c.parameter);
            // Pushes one entry per condition, even for a failed one, so that parameters[i] keeps
            // belonging to conditions[i].
            r.parameters.push_back(p >= 0 && ModeSuits(c.mode, _parameters[p].type) ? p : -1);
        }
        _resolved.push_back(std::move(r));
    }
}
