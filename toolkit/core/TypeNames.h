#pragma once

#include <string>
#include <typeinfo>

namespace PellmarkTools::Core {

// Full, namespace-qualified type names written with dots, as the toolkit names the scene
// objects it creates ("PellmarkTools.AudioManager.AudioManager").
class TypeNames {
public:
    // The dotted full name of a C++ type.
    static std::string FullName(const std::type_info& type);
    // The dotted full name of T.
    template <typename T>
    static std::string FullName() {
        return FullName(typeid(T));
    }
};

}  // namespace PellmarkTools::Core
