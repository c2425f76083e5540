/*
 * Registers SingletonBase as an abstract component type and sets its execution order.
 */
#include "toolkit/core/SingletonBase.h"
#include "engine/core/TypeInfo.h"

namespace PellmarkTools::Core::DesignPatterns {

RUBBLE_REGISTER_ABSTRACT_COMPONENT(SingletonBase, Component, [](TypeInfo& t) { t.Order(-1000); })

}  // namespace PellmarkTools::Core::DesignPatterns
