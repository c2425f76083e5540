/*
 * Registers a child's size wishes as named fields; there is no logic here, so the values take
 * effect only through the layout group that reads them.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/TypeInfo.h"

RUBBLE_REGISTER_COMPONENT(LayoutElement, Component, [](TypeInfo& t) {
    t.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight);
})
