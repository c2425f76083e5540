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

    // The smoke: soft grey clouds, slow, growing, rising and thinning out after the fire. Kept
    // light and see-through so that it reads as smoke, never as a dark blot or a veil.
    Json smokeObject = SceneJson::Object("Smoke");
    Json smoke = System();
    smoke["startLifetime"] = SceneJson::Range(1.2f, 2.0f);
    smoke["startSpeed"] = SceneJson::Range(0.45f * r, 0.95f * r);
    smoke["startSize"] = SceneJson::Range(0.35f * r, 0.6f * r);
    smoke["startColor"] = "#6E6A68";
    smoke["startColor2"] = "#9A9592";
    smoke["gravityModifier"] = -0.08;
    smoke["drag"] = 2.2;
    smoke["shape"] = "Sphere";
    smoke["shapeRadius"] = SceneJson::Number(0.25f * r);
    smoke["maxParticles"] = 40;
    smoke["bursts"] = SceneJson::Burst(0.1f, 16, 22);
    smoke["sizeOverLifetime"] = SceneJson::Curve({{0.0f, 0.6f}, {1.0f, 1.7f}});
    smoke["colorOverLifetime"] = SceneJson::Gradient({{0.0f, Hex("#FFFFFF00")},
                                                      {0.15f, Hex("#FFFFFF78")},
                                                      {0.6f, Hex("#FFFFFF40")},
                                                      {1.0f, Hex("#FFFFFF00")}});
    smoke["blend"] = "AlphaBlend";
    SceneJson::AddComponent(smokeObject, std::move(smoke));
    SceneJson::AddChild(root, std::move(smokeObject));

    // The sparks: small white-hot points flung out fast, cooling to orange as they fall.
    Json sparksObject = SceneJson::Object("Sparks");
    Json sparks = System();
    sparks["startLifetime"] = SceneJson::Range(0.35f, 0.8f);
    sparks["startSpeed"] = SceneJson::Range(2.5f * r, 4.5f * r);
    sparks["startSize"] = SceneJson::Range(0.05f, 0.1f);
    sparks["startColor"] = "#FFF4C8";
    sparks["startColor2"] = "#FFC45A";
    sparks["gravityModifier"] = 0.7;
    sparks["drag"] = 1.2;
    sparks["shape"] = "Sphere";
    sparks["shapeRadius"] = SceneJson::Number(0.1f * r);
    sparks["maxParticles"] = 64;
    sparks["bursts"] = SceneJson::Burst(0.0f, 40, 52);
    sparks["sizeOverLifetime"] = SceneJson::Curve({{0.0f, 1.0f}, {1.0f, 0.3f}});
    sparks["colorOverLifetime"] = SceneJson::Gradient(
        {{0.0f, Hex("#FFFFFFFF")}, {0.5f, Hex("#FFB050E0")}, {1.0f, Hex("#FF501000")}});
    sparks["blend"] = "Additive";
    SceneJson::AddComponent(sparksObject, std::move(sparks));
    SceneJson::AddChild(root, std::move(sparksObject));
    return root;
}
