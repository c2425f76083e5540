/*
 * Registers EventTrigger as a Component type and describes no fields.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/TypeInfo.h"

RUBBLE_REGISTER_COMPONENT(EventTrigger, Component, [](TypeInfo&) {})
