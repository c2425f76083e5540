#include "engine/core/EnumRegistry.h"

const EnumRegistry::Members* EnumRegistry::Find(std::type_index type) {
    auto& t = Table();
    auto it = t.find(type);
    return it == t.end() ? nullptr : &it->second;
}

std::map<std::type_index, EnumRegistry::Members>& EnumRegistry::Table() {
    static std::map<std::type_index, Members> table;
    return table;
}
