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

Json ExplosionEffect::Document(int pId, float pRadius, Look pLook) {
    const float r = pRadius;
    Json root = SceneJson::Object("ExplosionEffect", pId);
    // The colours of each look: flash, fire (two start colours and the cooling gradient),
    // smoke and debris.
    struct Palette {
        const char* flash[2];
        const char* fire[2];
        const char* cool[4];
        const char* smoke[2];
        const char* debris[2];
    };
    static const Palette kFire{{"#FFE9A8", "#FFD27A"},
                               {"#FFB040", "#FF6A1C"},
                               {"#FFF0C0D0", "#FF8A2AB8", "#C8381870", "#60180800"},
                               {"#2C2C31", "#46474E"},
                               {"#4A3B2E", "#26262B"}};
    static const Palette kSparkle{{"#FFFFFF", "#FFE0F4"},
                                  {"#FF4FA8", "#4FC3FF"},
                                  {"#FFFFFFE0", "#FFE066C8", "#7CFF9A80", "#8A5CFF00"},
                                  {"#5A5A66", "#77778A"},
                                  {"#FFD166", "#F72585"}};
    static const Palette kHoly{{"#FFFFFF", "#FFF6D0"},
                               {"#FFF2B0", "#BFE4FF"},
                               {"#FFFFFFE0", "#FFF0A0C8", "#A8D8FF80", "#FFFFFF00"},
                               {"#C8CCD8", "#E8ECF4"},
                               {"#FFE58A", "#FFFFFF"}};
    static const Palette kNuke{{"#F4FFE8", "#D8FFB0"},
                               {"#E8FF70", "#FFB040"},
                               {"#FFFFE0E0", "#D8FF60C8", "#FF8A2A80", "#40302000"},
                               {"#3A3A30", "#5A5848"},
                               {"#4A3B2E", "#26262B"}};
    const Palette& pal = pLook == Look::Sparkle ? kSparkle
                         : pLook == Look::Holy  ? kHoly
                         : pLook == Look::Nuke  ? kNuke
                                                : kFire;
    // The big one swells further and smokes longer.
    const float grow = pLook == Look::Nuke ? 1.4f : 1.0f;

    // The flash: one big white-hot glow that swells and fades within a fifth of a second.
    Json flash = System();
    flash["startLifetime"] = SceneJson::Range(0.15f, 0.15f);
    flash["startSpeed"] = SceneJson::Range(0.0f, 0.0f);
    flash["startSize"] = SceneJson::Range(0.55f * r * grow, 0.55f * r * grow);
    flash["startColor"] = pal.flash[0];
    flash["startColor2"] = pal.flash[1];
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
    fire["startColor"] = pal.fire[0];
    fire["startColor2"] = pal.fire[1];
    fire["gravityModifier"] = -0.15;
    fire["drag"] = 4.0;
    fire["shape"] = "Sphere";
    fire["shapeRadius"] = SceneJson::Number(0.15f * r);
    fire["maxParticles"] = 80;
    fire["bursts"] = SceneJson::Burst(0.0f, 34, 42);
    fire["sizeOverLifetime"] = SceneJson::Curve({{0.0f, 0.55f}, {1.0f, 1.35f}});
    fire["colorOverLifetime"] = SceneJson::Gradient({{0.0f, Hex(pal.cool[0])},
                                                     {0.3f, Hex(pal.cool[1])},
                                                     {0.7f, Hex(pal.cool[2])},
                                                     {1.0f, Hex(pal.cool[3])}});
    fire["blend"] = "Additive";
    SceneJson::AddComponent(fireObject, std::move(fire));
    SceneJson::AddChild(root, std::move(fireObject));

    // The smoke: dark, slow, growing clouds that rise and thin out after the fire.
    Json smokeObject = SceneJson::Object("Smoke");
    Json smoke = System();
    smoke["startLifetime"] = SceneJson::Range(1.4f, 2.4f);
    smoke["startSpeed"] = SceneJson::Range(0.5f * r, 1.1f * r);
    smoke["startSize"] = SceneJson::Range(0.45f * r * grow, 0.8f * r * grow);
    smoke["startColor"] = pal.smoke[0];
    smoke["startColor2"] = pal.smoke[1];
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
    debris["startColor"] = pal.debris[0];
    debris["startColor2"] = pal.debris[1];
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
