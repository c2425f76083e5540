#pragma once

#include <memory>

#include "toolkit/core/RunState.h"
#include "toolkit/core/SingletonAssetBase.h"
#include "toolkit/core/TypeNames.h"

namespace PellmarkTools::Core::DesignPatterns {

// A data asset of which one instance is loaded per run, before the first scene, and reached as
// T::Instance(). Instance() never loads anything: it is null when the resource is missing.
// Register the type in its source file with PELLMARK_REGISTER_SINGLETON_ASSET.
template <typename T>
class SingletonAsset : public SingletonAssetBase {
public:
    // The loaded asset, or null.
    static T* Instance() { return State().instance.get(); }

    // Registers this asset as T's instance (it is kept alive by the registration).
    void Initialize() override {
        State().instance = std::static_pointer_cast<T>(shared_from_this());
    }

private:
    struct StaticState {
        std::shared_ptr<T> instance;

        StaticState() {
            RunState::OnReset([this] { instance.reset(); });
        }
    };

    static StaticState& State() {
        static StaticState state;
        return state;
    }
};

}  // namespace PellmarkTools::Core::DesignPatterns
