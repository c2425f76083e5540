/*
 * Keeps a shared list of enabled lights, which OnEnable and OnDisable maintain and Main reads from
 * the front. A light that is disabled and enabled again goes to the back.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

RUBBLE_REGISTER_COMPONENT(Light, Component, [](TypeInfo& t) {
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("shadows", &Light::shadows);
    t.Field("shadowStrength", &Light::shadowStrength);
})

namespace {

std::vector<Light*>& Lights() {
    static std::vector<Light*> lights;
    return lights;
}

}  // namespace

// The list holds plain pointers, so a dying light must leave it; erasing an absent one does
// nothing.
Light::~Light() {
    std::erase(Lights(), this);
}

Light* Light::Main() {
    return Lights().empty() ? nullptr : Lights().front();
}

const std::vector<Light*>& Light::All() {
    return Lights();
}

Vector3 Light::Direction() const {
    return transform().Forward().Normalized();
}

Vector3 Light::DefaultDirection() {
    return Vector3(0.45f, -0.8f, 0.4f).Normalized();
}

void Light::OnEnable() {
    // The search keeps a light from being listed twice.
    if (std::find(Lights().begin(), Lights().end(), this) == Lights().end())
        Lights().push_back(this);
}

void Light::OnDisable() {
    std::erase(Lights(), this);
}
