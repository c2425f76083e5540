#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Asset.h"
#include "toolkit/datastores/Element.h"

namespace PellmarkTools::Core::DesignPatterns::Datastores {

// An authored collection of elements: Store<> is the empty data-asset base, Store<T> holds
// elements of type T (deriving from Element) in their authored order.
template <typename T = void>
class Store;

template <>
class Store<void> : public Asset {};

template <typename T>
class Store : public Store<void> {
    static_assert(std::is_base_of_v<Element, T>, "store elements derive from Element");

public:
    // The elements, in their authored order.
    const std::vector<std::shared_ptr<T>>& Elements() const { return elements; }

    // The first element whose identifier is exactly guid, or null.
    std::shared_ptr<T> GetElementByGuid(const std::string& guid) const {
        for (const auto& e : elements)
            if (e && e->Guid() == guid) return e;
        return nullptr;
    }
    // The first element whose name is exactly name, or null.
    std::shared_ptr<T> GetElementByName(const std::string& name) const {
        for (const auto& e : elements)
            if (e && e->Name() == name) return e;
        return nullptr;
    }
    // Initializes every element, in list order.
    virtual void Initialize() {
        for (const auto& e : elements)
            if (e) e->Initialize();
    }

    std::vector<std::shared_ptr<T>> elements;
};

}  // namespace PellmarkTools::Core::DesignPatterns::Datastores
