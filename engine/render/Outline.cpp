/*
 * Keeps a shared list of enabled outlines, which components join in OnEnable and leave in
 * OnDisable or on destruction.
 */
#include "engine/render/Outline.h"

#include <algorithm>

#include "engine/core/EnumRegistry.h"
#include "engine/core/TypeInfo.h"

namespace {

// A function-local static is built on first use, whatever the order of static initialisation.
std::vector<Outline*>& Outlines() {
    static std::vector<Outline*> all;
    return all;
}

[[maybe_unused]] const bool kModeNames =
    EnumRegistry::RegisterSequential<OutlineMode>({"OutlineAll", "OutlineVisible"});

}  // namespace

RUBBLE_REGISTER_COMPONENT(Outline, Component, [](TypeInfo& t) {
    t.Field("mode", &Outline::mode);
    t.Field("color", &Outline::color);
    t.Field("width", &Outline::width);
})

Outline::~Outline() {
    std::erase(Outlines(), this);
}

const std::vector<Outline*>& Outline::All() {
    return Outlines();
}

void Outline::OnEnable() {
    // Repeated enabling must not list an outline twice.
    if (std::find(Outlines().begin(), Outlines().end(), this) == Outlines().end())
        Outlines().push_back(this);
}

void Outline::OnDisable() {
    std::erase(Outlines(), this);
}
