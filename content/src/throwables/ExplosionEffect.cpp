/*
 * Describes a blast as scene JSON made of four one-shot particle systems. Document picks a palette
 * for the look, scales the parts by the radius and nests them: the flash sits on the root object,
 * while fireball, smoke and sparks are child objects. Each system starts from System(), is filled
 * in completely and is then moved into its object, so settings have to be made before that move.
 * Flash, fire and sparks burst at once; the smoke follows 0.1 seconds later and is gone by about
 * 2.1 seconds.
 */
#include "content/src/throwables/ExplosionEffect.h"

#include <cmath>
#include <string>

#include "engine/core/Color.h"

namespace {

using Json = SceneJson::Json;

// The settings the four systems share: a single pass of one second, started from outside. The
// bursts at 0 and 0.1 seconds both fall inside that second; a burst set later than the duration
// would not fire.
Json System() {
    Json ps = SceneJson::Component("ParticleSystem");
    ps["duration"] = 1.0;
    ps["looping"] = false;
    ps["playOnAwake"] = false;
    // World space leaves thrown particles where they are, even if the object that emitted them
    // moves on.
    ps["simulationSpace"] = "World";
    return ps;
}

}  // namespace

// The id goes to the root object so that something else in the same document can refer to the
// effect; ThrowableCatalog passes 2 and points its explosive at that number. The children are
// created without an id.
Json ExplosionEffect::Document(int pId, float pRadius, Look pLook) {
    const float r = pRadius;
    Json root = SceneJson::Object("ExplosionEffect", pId);
    // The colours of each look: flash, fire (two start colours and the cooling gradient),
    // smoke and sparks.
    struct Palette {
        const char* flash[2];
        const char* fire[2];
        const char* cool[4];
        const char* smoke[2];
        const char* sparks[2];
    };
    static const Palette kFire{{"#FFE9A8", "#FFD27A"},
                               {"#FFB040", "#FF6A1C"},
                               {"#FFF0C0D0", "#FF8A2AB8", "#C8381870", "#60180800"},
                               {"#6E6A68", "#9A9592"},
                               {"#FFF4C8", "#FFC45A"}};
    static const Palette kSparkle{{"#FFFFFF", "#FFE0F4"},
                                  {"#FF4FA8", "#4FC3FF"},
                                  {"#FFFFFFE0", "#FFE066C8", "#7CFF9A80", "#8A5CFF00"},
                                  {"#8A8A96", "#A8A8B8"},
                                  {"#FFD166", "#F72585"}};
    static const Palette kHoly{{"#FFFFFF", "#FFF6D0"},
                               {"#FFF2B0", "#BFE4FF"},
                               {"#FFFFFFE0", "#FFF0A0C8", "#A8D8FF80", "#FFFFFF00"},
                               {"#C8CCD8", "#E8ECF4"},
                               {"#FFE58A", "#FFFFFF"}};
    static const Palette kNuke{{"#F4FFE8", "#D8FFB0"},
                               {"#E8FF70", "#FFB040"},
                               {"#FFFFE0E0", "#D8FF60C8", "#FF8A2A80", "#40302000"},
                               {"#6A6A5C", "#8A8878"},
                               {"#F4FFC8", "#C8FF5A"}};
    // Fire is the fallback: a look added to the enum without a branch here takes the fire colours.
    const Palette& pal = pLook == Look::Sparkle ? kSparkle
                         : pLook == Look::Holy  ? kHoly
                         : pLook == Look::Nuke  ? kNuke
                                                : kFire;
    // The big one swells further and smokes more.
    const float grow = pLook == Look::Nuke ? 1.4f : 1.0f;

    // The flash: one big white-hot glow that swells and fades within a fifth of a second.
    Json flash = System();
    // Equal ends make a range a fixed value, so the two flash particles live and fade in step.
    flash["startLifetime"] = SceneJson::Range(0.15f, 0.15f);
    flash["startSpeed"] = SceneJson::Range(0.0f, 0.0f);
    flash["startSize"] = SceneJson::Range(0.55f * r * grow, 0.55f * r * grow);
    flash["startColor"] = pal.flash[0];
    flash["startColor2"] = pal.flash[1];
    flash["shape"] = "Point";
    flash["maxParticles"] = 4;
    flash["bursts"] = SceneJson::Burst(0.0f, 2, 2);
    // The curve is a factor on the start size over the particle's life: the glow opens at 0.6 of
    // it and ends at 1.3.
    flash["sizeOverLifetime"] = SceneJson::Curve({{0.0f, 0.6f}, {1.0f, 1.3f}});
    flash["colorOverLifetime"] = SceneJson::Gradient({{0.0f, Color::FromHex("#FFFFFFD8")},
                                                      {0.5f, Color::FromHex("#FFE9A090")},
                                                      {1.0f, Color::FromHex("#FFB04000")}});
    flash["blend"] = "Additive";
    SceneJson::AddComponent(root, std::move(flash));

    // The fireball: hot additive puffs thrown out fast, braked by drag, cooling to red.
    Json fireObject = SceneJson::Object("Fireball");
    Json fire = System();
    fire["startLifetime"] = SceneJson::Range(0.3f, 0.55f);
    // Speed, size and emitter radius all grow with the blast, so the fireball keeps its
    // proportions. At radius 2.5 the puffs leave at 2.5 to 5.5.
    fire["startSpeed"] = SceneJson::Range(1.0f * r, 2.2f * r);
    fire["startSize"] = SceneJson::Range(0.25f * r, 0.45f * r);
    fire["startColor"] = pal.fire[0];
    fire["startColor2"] = pal.fire[1];
    // A negative gravity factor makes the hot puffs drift upwards instead of falling.
    fire["gravityModifier"] = -0.15;
    fire["drag"] = 4.0;
    fire["shape"] = "Sphere";
    fire["shapeRadius"] = SceneJson::Number(0.15f * r);
    // The cap stays above the largest burst, here 42, so that no puff of a burst is dropped. Raise
    // both together.
    fire["maxParticles"] = 80;
    fire["bursts"] = SceneJson::Burst(0.0f, 34, 42);
    fire["sizeOverLifetime"] = SceneJson::Curve({{0.0f, 0.55f}, {1.0f, 1.35f}});
    // In all four palettes the last cooling stop has alpha 00, so the puffs fade away instead of
    // vanishing at full brightness.
    fire["colorOverLifetime"] = SceneJson::Gradient({{0.0f, Color::FromHex(pal.cool[0])},
                                                     {0.3f, Color::FromHex(pal.cool[1])},
                                                     {0.7f, Color::FromHex(pal.cool[2])},
                                                     {1.0f, Color::FromHex(pal.cool[3])}});
    fire["blend"] = "Additive";
    SceneJson::AddComponent(fireObject, std::move(fire));
    SceneJson::AddChild(root, std::move(fireObject));

    // The smoke: soft grey clouds, slow, growing, rising and thinning out after the fire. Kept
    // light and see-through so that it reads as smoke, never as a dark blot or a veil.
    Json smokeObject = SceneJson::Object("Smoke");
    Json smoke = System();
    smoke["startLifetime"] = SceneJson::Range(1.2f, 2.0f);
    smoke["startSpeed"] = SceneJson::Range(0.45f * r, 0.95f * r);
    smoke["startSize"] = SceneJson::Range(0.35f * r * grow, 0.6f * r * grow);
    smoke["startColor"] = pal.smoke[0];
    smoke["startColor2"] = pal.smoke[1];
    smoke["gravityModifier"] = -0.08;
    smoke["drag"] = 2.2;
    smoke["shape"] = "Sphere";
    smoke["shapeRadius"] = SceneJson::Number(0.25f * r);
    smoke["maxParticles"] = 40;
    smoke["bursts"] = SceneJson::Burst(0.1f, 16, 22);
    smoke["sizeOverLifetime"] = SceneJson::Curve({{0.0f, 0.6f}, {1.0f, 1.7f}});
    // Starts at alpha 00 and peaks at 78 hex, a little under half opaque, 15 % into the life; the
    // clouds therefore seep in rather than pop up over the fire.
    smoke["colorOverLifetime"] = SceneJson::Gradient({{0.0f, Color::FromHex("#FFFFFF00")},
                                                      {0.15f, Color::FromHex("#FFFFFF78")},
                                                      {0.6f, Color::FromHex("#FFFFFF40")},
                                                      {1.0f, Color::FromHex("#FFFFFF00")}});
    // Additive blending can only brighten what is behind it, so grey smoke needs alpha blending to
    // cover the background softly.
    smoke["blend"] = "AlphaBlend";
    SceneJson::AddComponent(smokeObject, std::move(smoke));
    SceneJson::AddChild(root, std::move(smokeObject));

    // The sparks: small white-hot points flung out fast, cooling to orange as they fall.
    Json sparksObject = SceneJson::Object("Sparks");
    Json sparks = System();
    sparks["startLifetime"] = SceneJson::Range(0.35f, 0.8f);
    sparks["startSpeed"] = SceneJson::Range(2.5f * r, 4.5f * r);
    // Not scaled by the radius, unlike the speed: a bigger blast flings points of the same small
    // size faster. At radius 3 they leave at 7.5 to 13.5.
    sparks["startSize"] = SceneJson::Range(0.05f, 0.1f);
    sparks["startColor"] = pal.sparks[0];
    sparks["startColor2"] = pal.sparks[1];
    sparks["gravityModifier"] = 0.7;
    sparks["drag"] = 1.2;
    sparks["shape"] = "Sphere";
    sparks["shapeRadius"] = SceneJson::Number(0.1f * r);
    sparks["maxParticles"] = 64;
    sparks["bursts"] = SceneJson::Burst(0.0f, 40, 52);
    sparks["sizeOverLifetime"] = SceneJson::Curve({{0.0f, 1.0f}, {1.0f, 0.3f}});
    sparks["colorOverLifetime"] = SceneJson::Gradient({{0.0f, Color::FromHex("#FFFFFFFF")},
                                                       {0.5f, Color::FromHex("#FFB050E0")},
                                                       {1.0f, Color::FromHex("#FF501000")}});
    sparks["blend"] = "Additive";
    SceneJson::AddComponent(sparksObject, std::move(sparks));
    SceneJson::AddChild(root, std::move(sparksObject));
    return root;
}
