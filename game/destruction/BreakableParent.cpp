/*
 * Ties a group of props together, so that losing its important members brings down the rest.
 * Breakable::Break marks the prop broken before calling TakeDamage here, which keeps the cascade
 * from recursing without end.
 */
#include "game/destruction/BreakableParent.h"

#include "engine/core/EnumRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "game/destruction/Breakable.h"

RUBBLE_REGISTER_COMPONENT(BreakableParent, Component, [](TypeInfo& t) {
    t.Field("breakableType", &BreakableParent::breakableType);
})

namespace {
// Names go by position, so the list follows the enumerators' order.
[[maybe_unused]] const bool kTypeNames = EnumRegistry::RegisterSequential<BreakableTypes>(
    {"SmallObject", "Furniture", "Outside", "Room"});
}

void BreakableParent::TakeDamage() {
    --_hp;
    if (_hp <= 0) BreakChildrens();
}

void BreakableParent::BreakChildrens() {
    // A member's break can cascade back here; walk a copy so the list stays put.
    std::vector<Ref<Breakable>> members = _breakables;
    for (const Ref<Breakable>& m : members)
        if (Breakable* b = m.Get()) b->Break();
}

void BreakableParent::Awake() {
    _breakables.clear();
    _hp = 0;
    for (Breakable* b : gameObject().GetComponentsInChildren<Breakable>(false)) {
        _breakables.emplace_back(b);
        // With two important members among five, the second important break brings the count to 0.
        if (b->important) ++_hp;
    }
}
