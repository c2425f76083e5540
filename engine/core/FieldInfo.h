#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class LoadContext;
class SaveContext;
class CloneContext;

// One author-set field of a component or record type: how to read it from a file, write it
// to one and copy it into a clone. The owner pointer is the object that declares the field.
struct FieldInfo {
    // What the field holds, for tools that show and edit it (the makers' inspector).
    enum class Kind {
        Other,
        Bool,
        Integer,
        Float,
        Text,
        Enum,
        Vector2,
        Vector3,
        Vector4,
        Quaternion,
        Color,
    };

    std::string name;
    Kind kind = Kind::Other;
    // The member names of an enumeration field (Kind::Enum), read when asked.
    std::function<std::vector<std::string>()> enumNames;
    std::function<void(void* owner, const nlohmann::json& value, LoadContext& ctx)> read;
    // Writes the field's value into out (a null value on entry).
    std::function<void(const void* owner, nlohmann::json& out, SaveContext& ctx)> write;
    std::function<void(void* dst, const void* src, CloneContext& ctx)> copy;
};
