#pragma once

#include "engine/core/Color.h"
#include "engine/render/RenderSettingsData.h"

// Access to the current scene-wide look (see RenderSettingsData for the meaning of each).
class RenderSettings {
public:
    // The current values.
    static const RenderSettingsData& Get();
    // Writable current values.
    static RenderSettingsData& Edit();
    // Back to the defaults.
    static void Reset();
    // The values used while no renderer exists (a new renderer starts from them).
    static RenderSettingsData& Fallback();

    static bool Fog() { return Get().fog; }
    static void SetFog(bool on) { Edit().fog = on; }
    static Color FogColor() { return Get().fogColor; }
    static void SetFogColor(const Color& c) { Edit().fogColor = c; }
    static float FogStart() { return Get().fogStart; }
    static void SetFogStart(float metres) { Edit().fogStart = metres; }
    static float FogEnd() { return Get().fogEnd; }
    static void SetFogEnd(float metres) { Edit().fogEnd = metres; }
    static Color AmbientSky() { return Get().ambientSky; }
    static void SetAmbientSky(const Color& c) { Edit().ambientSky = c; }
    static Color AmbientGround() { return Get().ambientGround; }
    static void SetAmbientGround(const Color& c) { Edit().ambientGround = c; }
};
