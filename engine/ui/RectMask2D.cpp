/*
 * Registers a component without fields; its presence alone carries the meaning.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/TypeInfo.h"

RUBBLE_REGISTER_COMPONENT(RectMask2D, Component, [](TypeInfo&) {})
