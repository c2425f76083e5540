/*
 * Reads, runs, writes and clones the list of calls bound to an event. Read checks each entry
 * against the method's registered argument kind and appends it, then leaves object references to
 * fixups that fill the stored call in later. Invoke passes each call either the event's argument
 * or its fixed one. Write produces the keys that Read looks for, and Copy redirects references
 * through the clone context.
 */
#include "engine/core/SceneEvent.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/SerializeContext.h"

namespace {

// Whether an argument of kind `given` can be passed to a method taking `wanted`.
bool Fits(MethodArgKind given, MethodArgKind wanted) {
    if (given == wanted) return true;
    // An integer widens to a float because both travel in the same double field. The reverse is
    // refused, as 2.5 has no integer form.
    return given == MethodArgKind::Int && wanted == MethodArgKind::Float;
}

// Reads a value fixed in the file for a method taking `kind`; false with a fault otherwise. An
// object reference is only checked here: its id goes to objectRef for the caller to resolve.
bool ReadFixed(const nlohmann::json& j, MethodArgKind kind, SceneCall& call, LoadContext& ctx,
               const std::string& label, int& objectRef) {
    MethodArgument& a = call.argument;
    a.kind = kind;
    // A value of the right type returns from its case; a break leads to the shared fault below.
    switch (kind) {
        case MethodArgKind::Bool:
            if (!j.is_boolean()) break;
            a.boolean = j.get<bool>();
            return true;
        case MethodArgKind::Int:
            // The JSON library counts 3.0 as a float, so it is refused here, while the Float case
            // takes both 3 and 3.0.
            if (!j.is_number_integer()) break;
            a.number = static_cast<double>(j.get<long long>());
            return true;
        case MethodArgKind::Float:
            if (!j.is_number()) break;
            a.number = j.get<double>();
            return true;
        case MethodArgKind::Text:
            if (!j.is_string()) break;
            a.text = j.get<std::string>();
            return true;
        case MethodArgKind::Object: {
            // Null is a valid "no object": objectRef keeps the caller's -1 and no fixup is added.
            if (j.is_null()) return true;
            if (!j.is_object() || !j.contains("ref") || !j["ref"].is_number_integer()) break;
            objectRef = j["ref"].get<int>();
            return true;
        }
        // A method without an argument refuses whatever value the file gives, null included.
        case MethodArgKind::None:
            break;
    }
    ctx.Fault(label + ": the method takes " + MethodArgument::KindName(kind) + ", the file gives " +
              (kind == MethodArgKind::None ? "an argument" : field_detail::KindName(j)));
    a = {};
    return false;
}

}  // namespace

void SceneEventCalls::Invoke(const MethodArgument* eventArgument) const {
    // A call may destroy objects or change this list: run over a copy and re-check each target.
    const std::vector<SceneCall> snapshot = calls;
    for (const SceneCall& call : snapshot) {
        if (!call.resolved) continue;
        Object* receiver = call.Receiver();
        if (!receiver) continue;
        if (call.eventArgument && eventArgument) {
            MethodArgument a = *eventArgument;
            // The copy is relabelled with the kind the method declares. An Int event carrying 3
            // thus reaches a Float method as kind Float with number 3.0.
            a.kind = call.resolved->argument;
            call.resolved->invoke(*receiver, a);
        } else {
            call.resolved->invoke(*receiver, call.argument);
        }
    }
}

bool SceneEventCalls::AddCall(GameObject* target, const std::string& component,
                              const std::string& method, MethodArgument argument,
                              bool eventArgument) {
    SceneCall call;
    call.target = target;
    call.component = component;
    call.method = method;
    call.argument = std::move(argument);
    call.eventArgument = eventArgument;
    std::string fault;
    // Resolved before the append, so an unknown method leaves the list unchanged.
    if (!call.Resolve(fault)) return false;
    calls.push_back(std::move(call));
    return true;
}

void SceneEventCalls::Read(const nlohmann::json& j, LoadContext& ctx, MethodArgKind eventKind) {
    calls.clear();
    if (j.is_null()) return;
    if (!j.is_array()) {
        ctx.Fault(std::string("expected a list of calls, found ") + field_detail::KindName(j));
        return;
    }
    // Each entry appends at most one call, so this capacity is enough and the slot pointers taken
    // below stay valid. Nothing else may append to, replace or copy over the list until the fixups
    // have run.
    calls.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const nlohmann::json& entry = j[i];
        // Labels count from one: the entry at index 0 is reported as "call 1".
        const std::string label = "call " + std::to_string(i + 1);
        if (!entry.is_object() || !entry.contains("method") || !entry["method"].is_string() ||
            !entry.contains("target")) {
            ctx.Fault(label + ": expected {\"target\": {\"ref\": id}, \"method\": name}");
            continue;
        }
        SceneCall call;
        call.method = entry["method"].get<std::string>();
        if (entry.contains("component")) {
            if (!entry["component"].is_string()) {
                ctx.Fault(label + ": the component is not a type name");
                continue;
            }
            call.component = entry["component"].get<std::string>();
        }
        std::string fault;
        // Resolved before the arguments are looked at, because the method decides which kind they
        // must have.
        if (!call.Resolve(fault)) {
            ctx.Fault(label + ": " + fault);
            continue;
        }
        const MethodArgKind wanted = call.resolved->argument;
        call.eventArgument = entry.value("eventArgument", false);
        int objectRef = -1;
        if (call.eventArgument) {
            // The None test is needed on its own: Fits would accept None for a method that takes
            // nothing, although the event has no argument to pass.
            if (eventKind == MethodArgKind::None || !Fits(eventKind, wanted)) {
                ctx.Fault(label + ": the method takes " + MethodArgument::KindName(wanted) +
                          ", the event gives " + MethodArgument::KindName(eventKind));
                continue;
            }
        } else if (entry.contains("argument")) {
            // Reached only when the event's argument is not used, so a fixed argument beside
            // eventArgument: true is ignored.
            if (!ReadFixed(entry["argument"], wanted, call, ctx, label, objectRef)) continue;
        } else if (wanted != MethodArgKind::None) {
            ctx.Fault(label + ": the method takes " + MethodArgument::KindName(wanted) +
                      ", the file gives none");
            continue;
        }
        const nlohmann::json& target = entry["target"];
        // Checked before the append, so an entry with a malformed target leaves no call behind.
        if (!target.is_object() || !target.contains("ref") || !target["ref"].is_number_integer()) {
            ctx.Fault(label + ": the target is not an object of this file ({\"ref\": id})");
            continue;
        }
        calls.push_back(std::move(call));
        // The vector is reserved: the slot stays where it is until every reference resolves.
        SceneCall* slot = &calls.back();
        const std::string component = slot->component;
        // The fixup holds ctx by reference and slot by address, so both must still exist when it
        // runs. A null object leaves the target unset.
        ctx.AddFixup(target["ref"].get<int>(), [slot, component, label, &ctx](GameObject* go) {
            if (!go) return;
            slot->target = go;
            // The component can be looked for only once the target is known. A missing one is
            // reported, but the call stays in the list and Invoke skips it while Receiver finds
            // nothing.
            if (!component.empty() && !slot->Receiver())
                ctx.Fault(label + ": object '" + go->Name() + "' has no " + component);
        });
        if (objectRef < 0) continue;
        ctx.AddFixup(objectRef, [slot, label, &ctx](GameObject* go) {
            if (!go) return;
            // A method without an accepts check takes any object. After a refusal the call
            // remains, with its object argument unset.
            if (slot->resolved->accepts && !slot->resolved->accepts(go)) {
                ctx.Fault(label + ": object '" + go->Name() +
                          "' lacks the component the method takes");
                return;
            }
            slot->argument.object = go;
        });
    }
}

void SceneEventCalls::Write(nlohmann::json& out, SaveContext& ctx) const {
    out = nlohmann::json::array();
    for (const SceneCall& call : calls) {
        nlohmann::json entry = nlohmann::json::object();
        // A negative id means the object has none in this save, and null is written in place of a
        // reference.
        int id = ctx.IdOf(call.target.Get());
        entry["target"] = id >= 0 ? nlohmann::json{{"ref", id}} : nlohmann::json();
        if (!call.component.empty()) entry["component"] = call.component;
        entry["method"] = call.method;
        const MethodArgument& a = call.argument;
        if (call.eventArgument) {
            // The fixed argument is left out here, since Read would ignore it.
            entry["eventArgument"] = true;
        } else {
            switch (a.kind) {
                case MethodArgKind::Bool:
                    entry["argument"] = a.boolean;
                    break;
                case MethodArgKind::Int:
                    // Converted back from the double because Read takes only JSON integers for
                    // this kind: 5.0 would be refused, 5 is accepted.
                    entry["argument"] = static_cast<long long>(a.number);
                    break;
                case MethodArgKind::Float:
                    entry["argument"] = a.number;
                    break;
                case MethodArgKind::Text:
                    entry["argument"] = a.text;
                    break;
                case MethodArgKind::Object: {
                    int ref = ctx.IdOf(a.object.Get());
                    entry["argument"] = ref >= 0 ? nlohmann::json{{"ref", ref}} : nlohmann::json();
                    break;
                }
                case MethodArgKind::None:
                    break;
            }
        }
        out.push_back(std::move(entry));
    }
}

void SceneEventCalls::Copy(const SceneEventCalls& source, CloneContext& ctx) {
    // This also copies the resolved method pointers, so the clone needs no new lookup.
    calls = source.calls;
    for (SceneCall& call : calls) {
        if (GameObject* go = call.target.Get())
            call.target = static_cast<GameObject*>(ctx.Remap(go));
        // An object argument is redirected in the same way as the target, and an empty one is left
        // empty.
        if (Object* o = call.argument.object.Get()) call.argument.object = ctx.Remap(o);
    }
}
