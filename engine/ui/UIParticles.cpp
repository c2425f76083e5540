/*
 * Turns live particles into textured quads for the canvas. Awake and OnEnable claim the system on
 * the same object, switching it to local space and marking it as canvas-drawn, and OnDestroy takes
 * the mark off. Populate reads the particles and writes four vertices and two triangles for each
 * one with a positive size.
 */
#include "engine/ui/UIParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UIMesh.h"

RUBBLE_REGISTER_COMPONENT(UIParticles, Graphic, [](TypeInfo& t) {
    t.Field("unitsPerMetre", &UIParticles::unitsPerMetre);
})

ParticleSystem* UIParticles::System() const {
    return gameObject().GetComponent<ParticleSystem>();
}

void UIParticles::Awake() {
    Graphic::Awake();
    if (ParticleSystem* ps = System()) {
        ps->simulationSpace = ParticleSpace::Local;
        ps->SetDrawnByCanvas(true);
    }
}

void UIParticles::OnEnable() {
    // A system added after this element is claimed here.
    if (ParticleSystem* ps = System()) {
        ps->simulationSpace = ParticleSpace::Local;
        ps->SetDrawnByCanvas(true);
    }
}

void UIParticles::OnDestroy() {
    if (ParticleSystem* ps = System()) ps->SetDrawnByCanvas(false);
}

void UIParticles::Populate(UIMesh& mesh, float) {
    ParticleSystem* ps = System();
    if (!ps || !ps->IsActiveAndEnabled() || ps->ParticleCount() == 0) return;
    std::shared_ptr<Texture> tex = ps->texture ? ps->texture : ParticleSystem::DefaultTexture();
    mesh.texture = tex.get();
    mesh.blend = ps->blend == BlendMode::Additive ? BlendMode::Additive : BlendMode::AlphaBlend;
    const Color tint = DrawColor();
    for (const ParticleSystem::Particle& p : ps->Particles()) {
        // Fraction of life spent, kept in 0..1 for the curves; a lifetime of zero counts as fully
        // aged instead of dividing by zero.
        float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        float half = 0.5f * p.size * ps->sizeOverLifetime.Evaluate(t) * unitsPerMetre;
        if (half <= 0.0f) continue;
        Color c = p.color * ps->colorOverLifetime.Evaluate(t) * tint;
        float rad = p.rotation * Mathf::Deg2Rad;
        // r and u are the quad's rotated half-axes, u being r turned by 90 degrees. With rotation
        // 0 and half 10 they are (10, 0) and (0, 10), so the corners lie 10 units out on both
        // axes.
        Vector2 r{std::cos(rad) * half, std::sin(rad) * half};
        Vector2 u{-r.y, r.x};
        Vector2 centre{p.position.x * unitsPerMetre, p.position.y * unitsPerMetre};
        uint32_t a = mesh.AddVertex(centre - r - u, {0, 0}, c);
        uint32_t b = mesh.AddVertex(centre - r + u, {0, 1}, c);
        uint32_t d = mesh.AddVertex(centre + r + u, {1, 1}, c);
        uint32_t e = mesh.AddVertex(centre + r - u, {1, 0}, c);
        mesh.AddTriangle(a, b, d);
        mesh.AddTriangle(a, d, e);
    }
}
