#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MethodArgument.h"

class Object;
class TypeInfo;

// One method that scene files may bind an event to, by name.
struct MethodInfo {
    std::string name;
    MethodArgKind argument = MethodArgKind::None;
    // Calls the method on target (a component of the registered type, or a game object).
    std::function<void(Object& target, const MethodArgument& argument)> invoke;
    // For object arguments: whether an object can be passed (it has the component needed).
    std::function<bool(Object* argument)> accepts;
};

// The methods of one type that files can bind to, built at registration:
//   RUBBLE_REGISTER_METHODS(Menu, [](MethodTable<Menu>& m) {
//       m.Method("Show", [](Menu& menu) { menu.Show(); });
//       m.Method("SetInvisible", &Menu::SetInvisible);  // void (Menu::*)(bool)
//   })
// Member functions may take nothing, a bool, an int, a float, a text or an object pointer
// (GameObject* or a component pointer).
template <typename C>
class MethodTable {
public:
    // Binds a parameterless callable taking the target.
    template <typename F>
    requires(std::is_invocable_v<F, C&> &&
             !std::is_member_function_pointer_v<F>) MethodTable& Method(const char* name, F fn) {
        Add(name, MethodArgKind::None, [fn](C& c, const MethodArgument&) { fn(c); });
        return *this;
    }
    // Binds a member function with no parameter or one bindable parameter.
    template <typename R, typename... P>
    MethodTable& Method(const char* name, R (C::*fn)(P...)) {
        static_assert(sizeof...(P) <= 1, "bound methods take at most one argument");
        if constexpr (sizeof...(P) == 0) {
            Add(name, MethodArgKind::None, [fn](C& c, const MethodArgument&) { (c.*fn)(); });
        } else {
            AddOne<P...>(name, [fn](C& c, auto&& v) { (c.*fn)(std::forward<decltype(v)>(v)); });
        }
        return *this;
    }
    // Binds a callable taking the target and one argument of type A.
    template <typename A, typename F>
    MethodTable& MethodWith(const char* name, F fn) {
        AddOne<A>(name, [fn](C& c, auto&& v) { fn(c, std::forward<decltype(v)>(v)); });
        return *this;
    }

    std::vector<MethodInfo> methods;

private:
    void Add(const char* name, MethodArgKind kind,
             std::function<void(C&, const MethodArgument&)> call,
             std::function<bool(Object*)> accepts = nullptr) {
        MethodInfo m;
        m.name = name;
        m.argument = kind;
        m.invoke = [call](Object& target, const MethodArgument& a) {
            call(static_cast<C&>(target), a);
        };
        m.accepts = std::move(accepts);
        methods.push_back(std::move(m));
    }
    template <typename P, typename G>
    void AddOne(const char* name, G g) {
        using A = std::remove_cvref_t<P>;
        if constexpr (std::is_same_v<A, bool>) {
            Add(name, MethodArgKind::Bool, [g](C& c, const MethodArgument& a) { g(c, a.boolean); });
        } else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) {
            Add(name, MethodArgKind::Int,
                [g](C& c, const MethodArgument& a) { g(c, static_cast<A>(a.number)); });
        } else if constexpr (std::is_floating_point_v<A>) {
            Add(name, MethodArgKind::Float,
                [g](C& c, const MethodArgument& a) { g(c, static_cast<A>(a.number)); });
        } else if constexpr (std::is_same_v<A, std::string>) {
            Add(name, MethodArgKind::Text, [g](C& c, const MethodArgument& a) { g(c, a.text); });
        } else if constexpr (std::is_pointer_v<A>) {
            using T = std::remove_cv_t<std::remove_pointer_t<A>>;
            Add(
                name, MethodArgKind::Object,
                [g](C& c, const MethodArgument& a) { g(c, ObjectAs<T>(a.object.Get())); },
                [](Object* o) { return o == nullptr || ObjectAs<T>(o) != nullptr; });
        } else {
            static_assert(std::is_pointer_v<A>, "unsupported bound argument type");
        }
    }
    // The object argument as a T: the game object itself, or its component of type T.
    template <typename T>
    static T* ObjectAs(Object* o);
};

// The registry of bindable methods by type. Lookups walk a type's bases; game objects have a
// table of their own ("SetActive").
class MethodRegistry {
public:
    // Adds the methods of a component type (once, at load).
    static bool Register(const TypeInfo& type, std::vector<MethodInfo> methods);
    // The method of a component type (or its bases) with that name; null when none.
    static const MethodInfo* Find(const TypeInfo& type, std::string_view name);
    // The game-object method with that name; null when none.
    static const MethodInfo* FindGameObject(std::string_view name);
};

template <typename C>
template <typename T>
T* MethodTable<C>::ObjectAs(Object* o) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return dynamic_cast<GameObject*>(o);
    } else {
        if (auto* go = dynamic_cast<GameObject*>(o)) return go->template GetComponent<T>();
        return dynamic_cast<T*>(o);
    }
}

// Registers the bindable methods of Type. Body is a callable taking MethodTable<Type>&.
#define RUBBLE_REGISTER_METHODS(Type, Body)                                            \
    namespace {                                                                        \
    [[maybe_unused]] const bool rubble_method_registration_##Type = [] {               \
        MethodTable<Type> table;                                                       \
        Body(table);                                                                   \
        return MethodRegistry::Register(Type::StaticType(), std::move(table.methods)); \
    }();                                                                               \
    }
