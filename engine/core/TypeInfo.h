#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldInfo.h"
#include "engine/core/FieldTraits.h"

class Component;

// The description of one component type: its name, base, factory, execution order and the
// author-set fields that files, clones and the inspector read and write.
class TypeInfo {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    TypeInfo(std::string name, const TypeInfo* base, Factory factory);

    // The type's name as files write it.
    const std::string& Name() const { return _name; }
    // The base type's description (null for Component itself).
    const TypeInfo* Base() const { return _base; }
    // The execution order: lower values run their creation steps and updates first.
    int ExecutionOrder() const { return _order; }
    // Sets the execution order (during registration).
    TypeInfo& Order(int order) {
        _order = order;
        return *this;
    }
    // True when this type is other or derives from it.
    bool IsA(const TypeInfo& other) const;
    // A new component of this type, or null for abstract types.
    std::unique_ptr<Component> Create() const { return _factory ? _factory() : nullptr; }
    // The fields declared by this type only.
    const std::vector<FieldInfo>& OwnFields() const { return _fields; }
    // The field with that name, searched from this type up through its bases; null if none.
    const FieldInfo* FindField(std::string_view name) const;
    // Calls fn for every field of the type, base fields first.
    void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;

    // Adds a field stored in a member of the component type C (during registration).
    template <typename C, typename M>
    TypeInfo& Field(const char* name, M C::*member) {
        _fields.push_back(field_detail::MakeField<Component, C>(name, member));
        return *this;
    }

    // The kind of a field of type M.
    template <typename M>
    static constexpr FieldInfo::Kind FieldKind() {
        return field_detail::FieldKind<M>();
    }

    // The registered type with that name, or null.
    static const TypeInfo* Find(std::string_view name);
    // Registers a type (once, from its StaticType function).
    static TypeInfo& Register(std::string name, const TypeInfo* base, Factory factory);
    // Every registered type, in registration order.
    static const std::vector<TypeInfo*>& All();

private:
    std::string _name;
    const TypeInfo* _base = nullptr;
    Factory _factory;
    int _order = 0;
    std::vector<FieldInfo> _fields;
};

// Defines Type::StaticType() and registers the type at load. Body is a callable taking
// TypeInfo& that adds fields and sets the execution order; pass [](TypeInfo&) {} for none.
#define RUBBLE_REGISTER_COMPONENT(Type, BaseType, Body)                                    \
    const TypeInfo& Type::StaticType() {                                                   \
        static TypeInfo& info = []() -> TypeInfo& {                                        \
            TypeInfo& t = TypeInfo::Register(#Type, &BaseType::StaticType(), [] {          \
                return std::unique_ptr<Component>(new Type());                             \
            });                                                                            \
            Body(t);                                                                       \
            return t;                                                                      \
        }();                                                                               \
        return info;                                                                       \
    }                                                                                      \
    namespace {                                                                            \
    [[maybe_unused]] const TypeInfo& rubble_type_registration_##Type = Type::StaticType(); \
    }

// As RUBBLE_REGISTER_COMPONENT for types that cannot be created from a file (abstract bases).
#define RUBBLE_REGISTER_ABSTRACT_COMPONENT(Type, BaseType, Body)                           \
    const TypeInfo& Type::StaticType() {                                                   \
        static TypeInfo& info = []() -> TypeInfo& {                                        \
            TypeInfo& t = TypeInfo::Register(#Type, &BaseType::StaticType(), nullptr);     \
            Body(t);                                                                       \
            return t;                                                                      \
        }();                                                                               \
        return info;                                                                       \
    }                                                                                      \
    namespace {                                                                            \
    [[maybe_unused]] const TypeInfo& rubble_type_registration_##Type = Type::StaticType(); \
    }
