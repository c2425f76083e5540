#include "content/src/throwables/ExplosionEffect.h"

#include <cmath>
#include <string>

#include "engine/core/Color.h"

namespace {

using Json = SceneJson::Json;

Json Range(float a, float b) {
    Json r = Json::object();
    r["min"] = SceneJson::Number(a);
    r["max"] = SceneJson::Number(b);
    return r;
}

Json Burst(float time, int minCount, int maxCount) {
    Json b = Json::object();
    b["time"] = SceneJson::Number(time);
    b["minCount"] = minCount;
    b["maxCount"] = maxCount;
    return Json::array({b});
}

Json Curve(float a, float b) {
    Json keys = Json::array();
    for (auto [t, v] : {std::pair{0.0f, a}, std::pair{1.0f, b}}) {
        Json k = Json::object();
        k["time"] = SceneJson::Number(t);
        k["value"] = SceneJson::Number(v);
        keys.push_back(k);
    }
    Json c = Json::object();
    c["keys"] = keys;
    return c;
}

Json Gradient(std::initializer_list<std::pair<float, const char*>> stops) {
    Json keys = Json::array();
    for (const auto& [t, hex] : stops) {
        Json k = Json::object();
        k["time"] = SceneJson::Number(t);
        k["color"] = hex;
        keys.push_back(k);
    }
    Json g = Json::object();
    g["keys"] = keys;
    return g;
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
    flash["startLifetime"] = Range(0.15f, 0.15f);
    flash["startSpeed"] = Range(0.0f, 0.0f);
    flash["startSize"] = Range(0.55f * r, 0.55f * r);
    flash["startColor"] = "#FFE9A8";
    flash["startColor2"] = "#FFD27A";
    flash["shape"] = "Point";
    flash["maxParticles"] = 4;
    flash["bursts"] = Burst(0.0f, 2, 2);
    flash["sizeOverLifetime"] = Curve(0.6f, 1.3f);
    flash["colorOverLifetime"] =
        Gradient({{0.0f, "#FFFFFFD8"}, {0.5f, "#FFE9A090"}, {1.0f, "#FFB04000"}});
    flash["blend"] = "Additive";
    SceneJson::AddComponent(root, std::move(flash));

    // The fireball: hot additive puffs thrown out fast, braked by drag, cooling to red.
    Json fireObject = SceneJson::Object("Fireball");
    Json fire = System();
    fire["startLifetime"] = Range(0.3f, 0.55f);
    fire["startSpeed"] = Range(1.0f * r, 2.2f * r);
    fire["startSize"] = Range(0.25f * r, 0.45f * r);
    fire["startColor"] = "#FFB040";
    fire["startColor2"] = "#FF6A1C";
    fire["gravityModifier"] = -0.15;
    fire["drag"] = 4.0;
    fire["shape"] = "Sphere";
    fire["shapeRadius"] = SceneJson::Number(0.15f * r);
    fire["maxParticles"] = 80;
    fire["bursts"] = Burst(0.0f, 34, 42);
    fire["sizeOverLifetime"] = Curve(0.55f, 1.35f);
    fire["colorOverLifetime"] = Gradient(
        {{0.0f, "#FFF0C0D0"}, {0.3f, "#FF8A2AB8"}, {0.7f, "#C8381870"}, {1.0f, "#60180800"}});
    fire["blend"] = "Additive";
    SceneJson::AddComponent(fireObject, std::move(fire));
    SceneJson::AddChild(root, std::move(fireObject));

    // The smoke: dark, slow, growing clouds that rise and thin out after the fire.
    Json smokeObject = SceneJson::Object("Smoke");
    Json smoke = System();
    smoke["startLifetime"] = Range(1.4f, 2.4f);
    smoke["startSpeed"] = Range(0.5f * r, 1.1f * r);
    smoke["startSize"] = Range(0.45f * r, 0.8f * r);
    smoke["startColor"] = "#2C2C31";
    smoke["startColor2"] = "#46474E";
    smoke["gravityModifier"] = -0.06;
    smoke["drag"] = 1.8;
    smoke["shape"] = "Sphere";
    smoke["shapeRadius"] = SceneJson::Number(0.25f * r);
    smoke["maxParticles"] = 48;
    smoke["bursts"] = Burst(0.08f, 20, 26);
    smoke["sizeOverLifetime"] = Curve(0.7f, 1.9f);
    smoke["colorOverLifetime"] = Gradient(
        {{0.0f, "#FFFFFF00"}, {0.1f, "#FFFFFFC8"}, {0.6f, "#FFFFFF80"}, {1.0f, "#FFFFFF00"}});
    smoke["blend"] = "AlphaBlend";
    SceneJson::AddComponent(smokeObject, std::move(smoke));
    SceneJson::AddChild(root, std::move(smokeObject));

    // The debris: small dark chunks flung out and up, falling back under gravity.
    Json debrisObject = SceneJson::Object("Debris");
    Json debris = System();
    debris["startLifetime"] = Range(1.0f, 1.6f);
    debris["startSpeed"] = Range(2.0f * r, 3.6f * r);
    debris["startSize"] = Range(0.05f, 0.13f);
    debris["startColor"] = "#4A3B2E";
    debris["startColor2"] = "#26262B";
    debris["gravityModifier"] = 1.0;
    debris["drag"] = 0.4;
    debris["shape"] = "Hemisphere";
    debris["shapeRadius"] = SceneJson::Number(0.1f * r);
    debris["maxParticles"] = 48;
    debris["bursts"] = Burst(0.0f, 26, 34);
    debris["blend"] = "AlphaBlend";
    SceneJson::AddComponent(debrisObject, std::move(debris));
    SceneJson::AddChild(root, std::move(debrisObject));
    return root;
}
