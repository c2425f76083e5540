#pragma once

#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

// Member names of enumerations, so files can name values ("Heavy") instead of numbers.
class EnumRegistry {
public:
    using Members = std::vector<std::pair<std::string, long long>>;

    // Registers the members of E with their values; returns true (for static registration).
    template <typename E>
    static bool Register(Members members) {
        Table()[std::type_index(typeid(E))] = std::move(members);
        return true;
    }
    // Registers members numbered 0, 1, 2, ... in the given order.
    template <typename E>
    static bool RegisterSequential(const std::vector<std::string>& names) {
        Members m;
        for (size_t i = 0; i < names.size(); ++i)
            m.emplace_back(names[i], static_cast<long long>(i));
        return Register<E>(std::move(m));
    }
    // The value named name; false when E has no such member (or is not registered).
    template <typename E>
    static bool Parse(std::string_view name, E& out) {
        long long v = 0;
        if (!ParseErased(std::type_index(typeid(E)), name, v)) return false;
        out = static_cast<E>(v);
        return true;
    }
    // The member name of the value, or its number as text when it has none.
    template <typename E>
    static std::string Name(E value) {
        return NameErased(std::type_index(typeid(E)), static_cast<long long>(value));
    }
    // Parse and Name for an enumeration given by its type index.
    static bool ParseErased(std::type_index type, std::string_view name, long long& out);
    static std::string NameErased(std::type_index type, long long value);
    // The registered members of E (empty when not registered).
    template <typename E>
    static const Members& All() {
        static const Members empty;
        const Members* m = Find(std::type_index(typeid(E)));
        return m ? *m : empty;
    }

private:
    static const Members* Find(std::type_index type);
    static std::map<std::type_index, Members>& Table();
};
