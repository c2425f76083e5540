#pragma once

#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Event.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/SceneCall.h"

class CloneContext;
class LoadContext;
class SaveContext;

// The calls a scene file binds to one event, in list order, with the reading, writing and
// cloning of that list. SceneEvent<> and SceneEvent<T> wrap it as an engine event.
class SceneEventCalls {
public:
    // Runs every call in list order; calls whose object or component is gone are skipped. A
    // call that takes the event's argument receives eventArgument.
    void Invoke(const MethodArgument* eventArgument) const;
    // Appends a call to a method of the component type (empty: the object) on target; false
    // (and no call) when the method is not registered.
    bool AddCall(GameObject* target, const std::string& component, const std::string& method,
                 MethodArgument argument = {}, bool eventArgument = false);

    // Reads a list of calls: [{"target": {"ref": id}, "component": "Type", "method": "Name",
    // "argument": value | "eventArgument": true}]. Faults name the call; the other calls load.
    void Read(const nlohmann::json& j, LoadContext& ctx, MethodArgKind eventKind);
    // Writes the list back in the same form.
    void Write(nlohmann::json& out, SaveContext& ctx) const;
    // Copies the list, pointing calls inside the cloned hierarchy at the copies.
    void Copy(const SceneEventCalls& source, CloneContext& ctx);

    std::vector<SceneCall> calls;
};

// An event that both code and scene files subscribe to: code through the engine event it is,
// files through the calls they bind. Invoke runs the bound calls, then the code handlers. At
// most one argument, of a bindable kind (bool, integer, number, text).
template <typename... Args>
class SceneEvent : public Event<Args...> {
    static_assert(sizeof...(Args) <= 1, "scene events carry at most one argument");

public:
    // The kind of the event's own argument.
    static constexpr MethodArgKind ArgumentKind() {
        if constexpr (sizeof...(Args) == 0) {
            return MethodArgKind::None;
        } else {
            using A = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>;
            if constexpr (std::is_same_v<A, bool>)
                return MethodArgKind::Bool;
            else if constexpr (std::is_integral_v<A>)
                return MethodArgKind::Int;
            else if constexpr (std::is_floating_point_v<A>)
                return MethodArgKind::Float;
            else
                return MethodArgKind::Text;
        }
    }

    // Runs the bound calls in list order, then the code handlers.
    void Invoke(Args... args) {
        if constexpr (sizeof...(Args) == 0) {
            bound.Invoke(nullptr);
        } else {
            MethodArgument a = ToArgument(args...);
            bound.Invoke(&a);
        }
        Event<Args...>::Invoke(args...);
    }

    // The calls bound by the scene file (or added in code with AddCall).
    SceneEventCalls bound;

private:
    template <typename A>
    static MethodArgument ToArgument(const A& v) {
        MethodArgument a;
        a.kind = ArgumentKind();
        if constexpr (std::is_same_v<A, bool>)
            a.boolean = v;
        else if constexpr (std::is_arithmetic_v<A>)
            a.number = static_cast<double>(v);
        else
            a.text = v;
        return a;
    }
};

// Scene events are fields: their bound calls are read, written and cloned; code handlers are
// not part of a file and are not cloned.
template <typename... Args>
struct FieldTraits<SceneEvent<Args...>> {
    static void Read(SceneEvent<Args...>& v, const nlohmann::json& j, LoadContext& ctx) {
        v.bound.Read(j, ctx, SceneEvent<Args...>::ArgumentKind());
    }
    static void Write(const SceneEvent<Args...>& v, nlohmann::json& out, SaveContext& ctx) {
        v.bound.Write(out, ctx);
    }
    static void Copy(SceneEvent<Args...>& d, const SceneEvent<Args...>& s, CloneContext& ctx) {
        d.bound.Copy(s.bound, ctx);
    }
};
