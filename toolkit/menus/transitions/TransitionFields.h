#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/AnimationCurve.h"

namespace PellmarkTools::Menus::Transitions {

// Reads the fields of a transition file: each reader leaves the value alone when the key is
// absent and writes a log line naming the file and the key when it has the wrong kind.
class TransitionFields {
public:
    TransitionFields(const nlohmann::json& doc, std::string label)
        : _doc(doc), _label(std::move(label)) {}

    void Read(const char* key, float& out) const;
    void Read(const char* key, int& out) const;
    void Read(const char* key, bool& out) const;
    void Read(const char* key, std::string& out) const;
    void Read(const char* key, Vector2& out) const;
    void Read(const char* key, Vector3& out) const;
    // A curve as {"keys": [{"time", "value", "inTangent", "outTangent"}, ...]}.
    void Read(const char* key, AnimationCurve& out) const;
    // The object under key, or null (with a log line when it is not an object).
    const nlohmann::json* Object(const char* key) const;
    const std::string& Label() const { return _label; }

private:
    const nlohmann::json* Find(const char* key) const;
    void Fault(const char* key, const char* wanted) const;

    const nlohmann::json& _doc;
    std::string _label;
};

}  // namespace PellmarkTools::Menus::Transitions
