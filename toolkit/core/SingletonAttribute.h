#pragma once

#include <cstdint>

namespace PellmarkTools::Core::DesignPatterns {

// Whether the registered instance persists across scene loads.
enum class KeepAcrossScenesMode : int32_t { Enable = 0, Disable = 1 };
// What a second instance does: replace the registered one, or destroy itself.
enum class MultipleInstanceMode : int32_t { Replace = 0, Ignore = 1 };
// Whether an access with no instance in the scenes creates one.
enum class AutoCreateMode : int32_t { Enable = 0, Disable = 1 };
// What a destroyed duplicate loses: its component only, or its whole scene object.
enum class DestroyMode : int32_t { Component = 0, SceneObject = 1 };

// The modes of a Singleton<T>. A type chooses its own by declaring
//   static constexpr SingletonAttribute kSingletonAttribute{...};
// (a declaration on a base class is found too); without one the default set applies:
// (Enable, Ignore, Enable, Component). Note that zero values are not the default set.
class SingletonAttribute {
public:
    // The four modes in this order.
    constexpr SingletonAttribute(KeepAcrossScenesMode keepAcrossScenes,
                                 MultipleInstanceMode multipleInstance, AutoCreateMode autoCreate,
                                 DestroyMode destroy)
        : keepAcrossScenes(keepAcrossScenes),
          multipleInstance(multipleInstance),
          autoCreate(autoCreate),
          destroy(destroy) {}

    // The modes of a type that declares none.
    static constexpr SingletonAttribute Default() {
        return {KeepAcrossScenesMode::Enable, MultipleInstanceMode::Ignore, AutoCreateMode::Enable,
                DestroyMode::Component};
    }

    constexpr KeepAcrossScenesMode KeepAcrossScenes() const { return keepAcrossScenes; }
    constexpr MultipleInstanceMode MultipleInstance() const { return multipleInstance; }
    constexpr AutoCreateMode AutoCreate() const { return autoCreate; }
    constexpr DestroyMode Destroy() const { return destroy; }

    KeepAcrossScenesMode keepAcrossScenes;
    MultipleInstanceMode multipleInstance;
    AutoCreateMode autoCreate;
    DestroyMode destroy;
};

}  // namespace PellmarkTools::Core::DesignPatterns
