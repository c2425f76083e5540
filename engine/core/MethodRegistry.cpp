/*
 * Finds bindable methods by name in lists kept per type, keyed by the address of the TypeInfo.
 * Component lookups climb from the type to its bases, while game objects use a separate list built
 * at first use.
 */
#include "engine/core/MethodRegistry.h"

#include <map>

#include "engine/core/TypeInfo.h"

namespace {

using Table = std::map<const TypeInfo*, std::vector<MethodInfo>>;

// Filled once at load by the registrations; read-only afterwards.
Table& Tables() {
    // Built on first call, because registrations run during static initialization, whose order
    // across source files is not fixed.
    static Table tables;
    return tables;
}

const MethodInfo* FindIn(const std::vector<MethodInfo>& methods, std::string_view name) {
    for (const MethodInfo& m : methods)
        if (m.name == name) return &m;
    return nullptr;
}

const std::vector<MethodInfo>& GameObjectMethods() {
    static const std::vector<MethodInfo> methods = [] {
        MethodTable<GameObject> table;
        table.Method("SetActive", &GameObject::SetActive);
        return table.methods;
    }();
    return methods;
}

}  // namespace

const char* MethodArgument::KindName(MethodArgKind kind) {
    switch (kind) {
        case MethodArgKind::None:
            return "no argument";
        case MethodArgKind::Bool:
            return "a bool";
        case MethodArgKind::Int:
            return "an integer";
        case MethodArgKind::Float:
            return "a number";
        case MethodArgKind::Text:
            return "a text";
        case MethodArgKind::Object:
            return "an object reference";
    }
    return "an argument";
}

bool MethodRegistry::Register(const TypeInfo& type, std::vector<MethodInfo> methods) {
    // A second registration of a type appends to its list, and the earlier of two equal names
    // wins. Find returns pointers into these lists, so growing one can invalidate them.
    std::vector<MethodInfo>& table = Tables()[&type];
    for (MethodInfo& m : methods) table.push_back(std::move(m));
    return true;
}

const MethodInfo* MethodRegistry::Find(const TypeInfo& type, std::string_view name) {
    for (const TypeInfo* t = &type; t; t = t->Base()) {
        auto it = Tables().find(t);
        // A type with no list of its own may still inherit methods, so the climb goes on. A
        // derived type's method hides a base's of the same name.
        if (it == Tables().end()) continue;
        if (const MethodInfo* m = FindIn(it->second, name)) return m;
    }
    return nullptr;
}

const MethodInfo* MethodRegistry::FindGameObject(std::string_view name) {
    return FindIn(GameObjectMethods(), name);
}
