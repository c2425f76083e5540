/*
 * Looks up typed values in a JSON object for the transition classes. Each reader finds its key,
 * checks the kind before converting, and assigns only when the whole value is good, so defaults
 * set by the caller survive absent and faulty fields alike. Faults are logged and not thrown, so
 * one bad field does not stop the others from being read.
 */
#include "toolkit/menus/transitions/TransitionFields.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace PellmarkTools::Menus::Transitions {

const nlohmann::json* TransitionFields::Find(const char* key) const {
    // find() gives end() on a document that is not an object, so that counts as having no keys.
    // The pointer leads into the document and is valid only while that lives unchanged.
    auto it = _doc.find(key);
    return it == _doc.end() ? nullptr : &*it;
}

void TransitionFields::Fault(const char* key, const char* wanted) const {
    // Gives, for example, transitions/slideUp.json: 'duration' is not a number.
    Log::Error(_label + ": '" + key + "' is not " + wanted);
}

void TransitionFields::Read(const char* key, float& out) const {
    const nlohmann::json* j = Find(key);
    if (!j) return;
    // Whole numbers pass too, so 1 reads as 1.0.
    if (j->is_number())
        out = j->get<float>();
    else
        Fault(key, "a number");
}

void TransitionFields::Read(const char* key, int& out) const {
    const nlohmann::json* j = Find(key);
    if (!j) return;
    // A number written with a fraction is refused, even 2.0.
    if (j->is_number_integer())
        out = j->get<int>();
    else
        Fault(key, "an integer");
}

void TransitionFields::Read(const char* key, bool& out) const {
    const nlohmann::json* j = Find(key);
    if (!j) return;
    if (j->is_boolean())
        out = j->get<bool>();
    else
        Fault(key, "a bool");
}

void TransitionFields::Read(const char* key, std::string& out) const {
    const nlohmann::json* j = Find(key);
    if (!j) return;
    if (j->is_string())
        out = j->get<std::string>();
    else
        Fault(key, "a text");
}

void TransitionFields::Read(const char* key, Vector2& out) const {
    const nlohmann::json* j = Find(key);
    if (!j) return;
    // The size is checked before the elements are indexed, and a list of any other length is a
    // fault.
    if (j->is_array() && j->size() == 2 && (*j)[0].is_number() && (*j)[1].is_number())
        out = {(*j)[0].get<float>(), (*j)[1].get<float>()};
    else
        Fault(key, "two numbers");
}

void TransitionFields::Read(const char* key, Vector3& out) const {
    const nlohmann::json* j = Find(key);
    if (!j) return;
    if (j->is_array() && j->size() == 3 && (*j)[0].is_number() && (*j)[1].is_number() &&
        (*j)[2].is_number())
        out = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>()};
    else
        Fault(key, "three numbers");
}

void TransitionFields::Read(const char* key, AnimationCurve& out) const {
    const nlohmann::json* j = Find(key);
    // For a curve an explicit null means the same as an absent key; the other readers log it as a
    // fault.
    if (!j || j->is_null()) return;
    if (!j->is_object() || !j->contains("keys") || !(*j)["keys"].is_array()) {
        Fault(key, "a curve ({\"keys\": [...]})");
        return;
    }
    // Built aside, so a fault in a later key leaves the caller's curve untouched. An empty list is
    // accepted and gives a curve without keys, which Transition::Eval passes straight through.
    AnimationCurve curve;
    for (const nlohmann::json& k : (*j)["keys"]) {
        if (!k.is_object()) {
            Fault(key, "a curve: a key is not an object");
            return;
        }
        AnimationCurve::Keyframe f;
        // value() gives 0 for an absent entry but throws when the entry cannot be converted, such
        // as a text.
        try {
            f.time = k.value("time", 0.0f);
            f.value = k.value("value", 0.0f);
            f.inTangent = k.value("inTangent", 0.0f);
            f.outTangent = k.value("outTangent", 0.0f);
        } catch (const nlohmann::json::exception&) {
            Fault(key, "a curve: a key holds something other than numbers");
            return;
        }
        curve.keys.push_back(f);
    }
    out = std::move(curve);
}

const nlohmann::json* TransitionFields::Object(const char* key) const {
    const nlohmann::json* j = Find(key);
    // Null comes back for both an absent key and a wrong kind, but only the wrong kind is logged.
    if (j && !j->is_object()) {
        Fault(key, "an object");
        return nullptr;
    }
    return j;
}

}  // namespace PellmarkTools::Menus::Transitions
