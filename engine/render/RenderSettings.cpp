#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

const RenderSettingsData& RenderSettings::Get() {
    if (Renderer* r = Renderer::Active()) return r->Settings();
    return Fallback();
}

RenderSettingsData& RenderSettings::Edit() {
    // Settings belong to the engine's renderer, so a new engine starts from the defaults.
    if (Engine::HasCurrent()) return Engine::Current().Module<Renderer>().Settings();
    if (Renderer* r = Renderer::Active()) return r->Settings();
    return Fallback();
}

void RenderSettings::Reset() {
    Edit() = RenderSettingsData{};
}

RenderSettingsData& RenderSettings::Fallback() {
    static RenderSettingsData s;
    return s;
}
