/*
 * Keeps one table for the whole program from enumeration type to its list of member names and
 * values, searched in list order in both directions.
 */
#include "engine/core/EnumRegistry.h"

const EnumRegistry::Members* EnumRegistry::Find(std::type_index type) {
    auto& t = Table();
    auto it = t.find(type);
    return it == t.end() ? nullptr : &it->second;
}

std::map<std::type_index, EnumRegistry::Members>& EnumRegistry::Table() {
    // Built on the first call, so registrations made during static initialization find it ready
    // whichever source file initializes first.
    static std::map<std::type_index, Members> table;
    return table;
}

bool EnumRegistry::ParseErased(std::type_index type, std::string_view name, long long& out) {
    const Members* m = Find(type);
    if (!m) return false;
    for (const auto& [n, v] : *m)
        if (n == name) {
            out = v;
            return true;
        }
    return false;
}

std::string EnumRegistry::NameErased(std::type_index type, long long value) {
    if (const Members* m = Find(type))
        for (const auto& [n, v] : *m)
            if (v == value) return n;
    return std::to_string(value);
}
