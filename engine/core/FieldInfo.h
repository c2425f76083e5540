#pragma once

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

class LoadContext;
class SaveContext;
class CloneContext;

// One author-set field of a component or record type: how to read it from a file, write it
// to one and copy it into a clone. The owner pointer is the object that declares the field.
struct FieldInfo {
    std::string name;
    std::function<void(void* owner, const nlohmann::json& value, LoadContext& ctx)> read;
    // Writes the field's value into out (a null value on entry).
    std::function<void(const void* owner, nlohmann::json& out, SaveContext& ctx)> write;
    std::function<void(void* dst, const void* src, CloneContext& ctx)> copy;
};
