#include "content/src/throwables/ExplosionEffect.h"

#include <cmath>
#include <string>

#include "engine/core/Color.h"

namespace {

using Json = SceneJson::Json;

Color Hex(const char* hex) {
    return Color::FromHex(hex);
}

Json System() {
    Json ps = SceneJson::Component("ParticleSystem");
    ps["duration"] = 1.0;
    ps["looping"] = false;
    ps["playOnAwake"] = false;
    ps["simulationSpace"] = "World";
    return ps;
}

}  // namespace

Json ExplosionEffect::Document(int pId, float pRadius) {
    const float r = pRadius;
    Json root = SceneJson::Object("ExplosionEffect", pId);

    // The flash: one big white-hot glow that swells and fades within a fifth of a second.
    Json flash = System();
    flash["startLifetime"] = SceneJson::Range(0.15f, 0.15f);
    flash["startSpeed"] = SceneJson::Range(0.0f, 0.0f);
    flash["startSize"] = SceneJson::Range(0.55f * r, 0.55f * r);
    flash["startColor"] = "#FFE9A8";
    flash["startColor2"] = "#FFD27A";
    flash["shape"] = "Point";
    flash["maxParticles"] = 4;
    flash["bursts"] = SceneJson::Burst(0.0f, 2, 2);
    flash["sizeOverLifetime"] = SceneJson::Curve({{0.0f, 0.6f}, {1.0f, 1.3f}});
    flash["colorOverLifetime"] = SceneJson::Gradient(
        {{0.0f, Hex("#FFFFFFD8")}, {0.5f, Hex("#FFE9A090")}, {1.0f, Hex("#FFB04000")}});
    flash["blend"] = "Additive";
    SceneJson::AddComponent(root, std::move(flash));

    // The fireball: hot additive puffs thrown out fast, braked by drag, cooling to red.
    Json fireObject = SceneJson::Object("Fireball");
    Json fire = System();
    fire["startLifetime"] = SceneJson::Range(0.3f, 0.55f);
    fire["startSpeed"] = SceneJson::Range(1.0f * r, 2.2f * r);
    fire["startSize"] = SceneJson::Range(0.25f * r, 0.45f * r);
    fire["startColor"] = "#FFB040";
    fire["startColor2"] = "#FF6A1C";
    fire["gravityModifier"] = -0.15;
    fire["drag"] = 4.0;
    fire["shape"] = "Sphere";
    fire["shapeRadius"] = SceneJson::Number(0.15f * r);
    fire["maxParticles"] = 80;
    fire["bursts"] = SceneJson::Burst(0.0f, 34, 42);
    fire["sizeOverLifetime"] = SceneJson::Curve({{0.0f, 0.55f}, {1.0f, 1.35f}});
    fire["colorOverLifetime"] = SceneJson::Gradient({{0.0f, Hex("#FFF0C0D0")},
                                                     {0.3f, Hex("#FF8A2AB8")},
                                                     {0.7f, Hex("#C8381870")},
                                                     {1.0f, Hex("#60180800")}});
    fire["blend"] = "Additive";
    SceneJson::AddComponent(fireObject, std::move(fire));
    SceneJson::AddChild(root, std::move(fireObject));

    // The smoke: dark, slow, growing clouds that rise and thin out after the fire.
    Json smokeObject = SceneJson::Object("Smoke");
    Json smoke = System();
    smoke["startLifetime"] = SceneJson::Range(1.4f, 2.4f);
    smoke["startSpeed"] = SceneJson::Range(0.5f * r, 1.1f * r);
    smoke["startSize"] = SceneJson::Range(0.45f * r, 0.8f * r);
    smoke["startColor"] = "#2C2C31";
    smoke["startColor2"] = "#46474E";
    smoke["gravityModifier"] = -0.06;
    smoke["drag"] = 1.8;
    smoke["shape"] = "Sphere";
    smoke["shapeRadius"] = SceneJson::Number(0.25f * r);
    smoke["maxParticles"] = 48;
    smoke["bursts"] = SceneJson::Burst(0.08f, 20, 26);
    smoke["sizeOverLifetime"] = SceneJson::Curve({{0.0f, 0.7f}, {1.0f, 1.9f}});
    smoke["colorOverLifetime"] = SceneJson::Gradient({{0.0f, Hex("#FFFFFF00")},
                                                      {0.1f, Hex("#FFFFFFC8")},
                                                      {0.6f, Hex("#FFFFFF80")},
                                                      {1.0f, Hex("#FFFFFF00")}});
    smoke["blend"] = "AlphaBlend";
    SceneJson::AddComponent(smokeObject, std::move(smoke));
    SceneJson::AddChild(root, std::move(smokeObject));

    // The debris: small dark chunks flung out and up, falling back under gravity.
    Json debrisObject = SceneJson::Object("Debris");
    Json debris = System();
    debris["startLifetime"] = SceneJson::Range(1.0f, 1.6f);
    debris["startSpeed"] = SceneJson::Range(2.0f * r, 3.6f * r);
    debris["startSize"] = SceneJson::Range(0.05f, 0.13f);
    debris["startColor"] = "#4A3B2E";
    debris["startColor2"] = "#26262B";
    debris["gravityModifier"] = 1.0;
    debris["drag"] = 0.4;
    debris["shape"] = "Hemisphere";
    debris["shapeRadius"] = SceneJson::Number(0.1f * r);
    debris["maxParticles"] = 48;
    debris["bursts"] = SceneJson::Burst(0.0f, 26, 34);
    debris["blend"] = "AlphaBlend";
    SceneJson::AddComponent(debrisObject, std::move(debris));
    SceneJson::AddChild(root, std::move(debrisObject));
    return root;
}
