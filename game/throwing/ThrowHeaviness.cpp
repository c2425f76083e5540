/*
 * Registers the three heaviness names with the enum registry, in enum order.
 */
#include "game/throwing/ThrowHeaviness.h"

#include "engine/core/EnumRegistry.h"

namespace {
[[maybe_unused]] const bool kThrowHeavinessRegistered =
    EnumRegistry::RegisterSequential<ThrowHeaviness>({"Light", "Medium", "Heavy"});
}  // namespace
