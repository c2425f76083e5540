/*
 * Registers the room's light fields by name and, on enable, overwrites the shared render settings
 * with them, so the room enabled last wins.
 */
#include "content/src/rooms/RoomLook.h"

#include "engine/core/TypeInfo.h"
#include "engine/render/RenderSettings.h"

RUBBLE_REGISTER_COMPONENT(RoomLook, Component, [](TypeInfo& t) {
    t.Field("ambientSky", &RoomLook::ambientSky)
        .Field("ambientGround", &RoomLook::ambientGround)
        .Field("fog", &RoomLook::fog)
        .Field("fogColor", &RoomLook::fogColor)
        .Field("fogStart", &RoomLook::fogStart)
        .Field("fogEnd", &RoomLook::fogEnd);
})

void RoomLook::Apply() const {
    RenderSettingsData& s = RenderSettings::Edit();
    s.ambientSky = ambientSky;
    s.ambientGround = ambientGround;
    s.fog = fog;
    s.fogColor = fogColor;
    s.fogStart = fogStart;
    s.fogEnd = fogEnd;
}

// Nothing is restored on disable; the values stay until something else writes them.
void RoomLook::OnEnable() {
    Apply();
}
