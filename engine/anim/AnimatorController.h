#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"

class AnimationClip;

// The state machine an animator runs: named states that play clips, typed parameters with their
// starting values, a default state, and transitions between states. A transition leaves its
// `from` state (or any state when `from` is empty) for its `to` state when all its conditions
// hold and, when it has an exit time, once the state has played that far; it blends over its
// duration. Built in code or read from JSON; shared by every animator that uses it.
//
// `Assets::Get<AnimatorController>("Sitting")` reads `<content>/anim/controllers/Sitting.json`
// unless a controller was registered under that name. Names that do not resolve (a transition to
// an unknown state, a condition on an unknown parameter or of the wrong kind) never fire;
// `Validate` reports them.
class AnimatorController : public Asset {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };
    // If / IfNot test bools and triggers (IfNot: bools only); Greater / Less test floats and
    // ints; Equals / NotEqual test ints (and floats, exactly). Ints compare with the threshold
    // rounded to the nearest integer.
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

    // A parameter and its starting value (the field of its type is used).
    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Float;
        float defaultFloat = 0.0f;
        int defaultInt = 0;
        bool defaultBool = false;
    };
    // A state: the clip it plays (none: it holds the bones and lasts 1 s for exit times), its
    // playback rate and whether it loops (unset: as the clip says).
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float speed = 1.0f;
        std::optional<bool> loop;
    };
    // One test on a parameter.
    struct Condition {
        ConditionMode mode = ConditionMode::If;
        std::string parameter;
        float threshold = 0.0f;
    };
    // A transition. exitTime is in normalized time of the from state (1 = one play through);
    // duration is the blend in seconds (0: a cut). Any-state transitions skip the state they
    // lead to unless canTransitionToSelf is set.
    struct Transition {
        std::string from;
        std::string to;
        std::vector<Condition> conditions;
        std::optional<float> exitTime;
        float duration = 0.0f;
        bool canTransitionToSelf = false;
    };
    // A transition with its names resolved to indices (-1: unresolved; from is AnyState for
    // any-state transitions); parameters[i] belongs to conditions[i] and is -1 when the
    // parameter is unknown or the mode does not suit its type.
    struct ResolvedTransition {
        int from = -1;
        int to = -1;
        std::vector<int> parameters;
    };
    static constexpr int AnyState = -2;

    AnimatorController();

    // Reads a controller from a JSON document; source names it in log lines. Clips are asset
    // names. Null (with an error line) when the document is not a controller; bad entries are
    // skipped and unresolved names reported, a line each.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& doc,
                                                        std::string_view source);
    // Reads a controller file; null (with an error line) when it is missing or malformed. The
    // controller is named after the file's stem.
    static std::shared_ptr<AnimatorController> Load(const std::filesystem::path& path);
    // The file that holds the controller of that asset name.
    static std::filesystem::path ContentPath(std::string_view name);

    // The controller as a JSON document (clips by asset name; unnamed clips are left out).
    nlohmann::json ToJson() const;
    // Writes the controller to a file, creating folders; false (with an error line) on failure.
    bool Save(const std::filesystem::path& path) const;

    // Adds a parameter and returns its index; a second one with the same name is refused
    // (error line) and the first one's index returned.
    int AddParameter(Parameter parameter);
    // Adds a state and returns its index; a duplicate name is refused like a parameter's. The
    // first state added is the default until SetDefaultState names another.
    int AddState(State state);
    // Adds a transition and returns its index (resolved now and after every later change).
    int AddTransition(Transition transition);
    // Makes the named state the one animators start in; unknown names are refused (error line).
    void SetDefaultState(std::string_view name);

    // The parameters, states and transitions in the order they were added.
    const std::vector<Parameter>& Parameters() const { return _parameters; }
    const std::vector<State>& States() const { return _states; }
    const std::vector<Transition>& Transitions() const { return _transitions; }
    // The resolved form of transition i.
    const ResolvedTransition& Resolved(int i) const { return _resolved[static_cast<size_t>(i)]; }
    // The index of the start state, or -1 when there are no states.
    int DefaultState() const { return _states.empty() ? -1 : _default; }
    // The index of the named state, or -1.
    int FindState(std::string_view name) const;
    // The index of the named parameter, or -1.
    int FindParameter(std::string_view name) const;
    // Logs an error (prefixed by label) for every name that does not resolve; returns the count.
    int Validate(std::string_view label) const;
    // A number that changes on every edit and that no other controller shares (an edit resets
    // the animators that use the controller, as SetController does).
    uint64_t Revision() const { return _revision; }

private:
    static bool ModeSuits(ConditionMode mode, ParameterType type);
    void Resolve();

    std::vector<Parameter> _parameters;
    std::vector<State> _states;
    std::vector<Transition> _transitions;
    std::vector<ResolvedTransition> _resolved;
    int _default = 0;
    uint64_t _revision = 0;
};
