#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/SerializeContext.h"

// One author-set field of a component or record type: how to read it from a file, write it
// to one and copy it into a clone. The owner pointer is the object that declares the field.
struct FieldInfo {
    std::string name;
    std::function<void(void* owner, const nlohmann::json& value, LoadContext& ctx)> read;
    std::function<nlohmann::json(const void* owner, SaveContext& ctx)> write;
    std::function<void(void* dst, const void* src, CloneContext& ctx)> copy;
};
