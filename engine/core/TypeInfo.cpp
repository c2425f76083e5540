/*
 * Keeps one program-wide table of component types, filled by Register and searched by name through
 * Find. Each description points to its base, and the type tests and field searches follow that
 * chain upwards.
 */
#include "engine/core/TypeInfo.h"

#include <cassert>
#include <map>

#include "engine/core/Log.h"

namespace {

struct Registry {
    std::vector<TypeInfo*> all;
    // Owns the descriptions, while the list above gives registration order. The transparent
    // comparison lets Find look up a string_view without building a string.
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
};

Registry& TheRegistry() {
    // Built on first use, so registrations that run during static initialisation find it ready
    // whatever the order of the source files.
    static Registry r;
    return r;
}

}  // namespace

TypeInfo::TypeInfo(std::string name, const TypeInfo* base, Factory factory)
    : _name(std::move(name)), _base(base), _factory(std::move(factory)) {
    // A derived type starts with its base's execution order unless it sets its own.
    if (_base) _order = _base->_order;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->_base)
        if (t == &other) return true;
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    // Starts at the most derived type, so its field hides a base field of the same name.
    for (const TypeInfo* t = this; t; t = t->_base)
        for (const FieldInfo& f : t->_fields)
            if (f.name == name) return &f;
    return nullptr;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
    if (_base) _base->ForEachField(fn);
    for (const FieldInfo& f : _fields) fn(f);
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
    Registry& r = TheRegistry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

TypeInfo& TypeInfo::Register(std::string name, const TypeInfo* base, Factory factory) {
    Registry& r = TheRegistry();
    auto it = r.byName.find(name);
    // Two types with one name would make files ambiguous: a programming error.
    assert(it == r.byName.end() && "component type registered twice");
    // Where asserts are compiled out, the first registration stays and the new base and factory
    // are dropped.
    if (it != r.byName.end()) {
        Log::Error("component type registered twice: " + name);
        return *it->second;
    }
    auto info = std::make_unique<TypeInfo>(name, base, std::move(factory));
    TypeInfo* raw = info.get();
    r.byName.emplace(std::move(name), std::move(info));
    r.all.push_back(raw);
    return *raw;
}

const std::vector<TypeInfo*>& TypeInfo::All() {
    return TheRegistry().all;
}
