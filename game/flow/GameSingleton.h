#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The single-instance rule of the game's managers: InitSingleton at creation destroys this
// component's object when an instance is already registered, otherwise registers this one;
// the instance is cleared when its component is destroyed. T derives from GameSingleton<T>.
template <typename T>
class GameSingleton : public Component {
public:
    // The registered instance, or null.
    static T* instance() { return _instance; }

protected:
    ~GameSingleton() override {
        // The derived part is gone by now: compare addresses, never cast down.
        if (_registered == this) {
            _instance = nullptr;
            _registered = nullptr;
        }
    }
    // Registers this component, or destroys its object when another one is registered.
    // Returns false in the second case (the caller stops its creation step).
    bool InitSingleton() {
        if (_instance && _instance != static_cast<T*>(this)) {
            Object::Destroy(&gameObject());
            return false;
        }
        _instance = static_cast<T*>(this);
        _registered = this;
        return true;
    }
    void OnDestroy() override {
        if (_registered == this) {
            _instance = nullptr;
            _registered = nullptr;
        }
    }

private:
    static inline T* _instance = nullptr;
    static inline const GameSingleton* _registered = nullptr;
};
