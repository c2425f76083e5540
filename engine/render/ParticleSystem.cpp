/*
 * Spawns, moves and retires particles on the CPU and turns them into camera-facing quads for the
 * renderer. Update first honours a pending auto-play, then calls Simulate, which emits from the
 * rate and the bursts, integrates the motion and removes expired particles. Births from a burst,
 * the rate or a direct Emit all end in SpawnOne, where the particle cap is applied. Positions are
 * stored in the space picked by simulationSpace, so code that needs world positions goes through
 * WorldPosition. Enabled systems stand in a list owned by the current engine, which is how the
 * renderer finds them.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/EnumRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/GpuVertex.h"

namespace {

// Metres in front of the camera over which a particle fades out as it comes closer.
constexpr float kNearFade = 1.0f;

// The live particle systems of the running engine (it owns the list).
struct ParticleRegistry {
    std::vector<ParticleSystem*> all;
};

std::vector<ParticleSystem*>& Systems() {
    // The list is looked up through the current engine on each call, so one engine's systems never
    // show up in the next. The pointers own nothing: OnEnable adds them, OnDisable and the
    // destructor take them out.
    if (Engine::HasCurrent()) return Engine::Current().Owned<ParticleRegistry>().all;
    // Without an engine there are no components.
    static std::vector<ParticleSystem*> none;
    return none;
}

// Names pair with enumerators by position, so a shape inserted in the enum needs its name at the
// same place here. The constants exist only to make the registration run during static
// initialisation.
[[maybe_unused]] const bool kShapeNames = EnumRegistry::RegisterSequential<ParticleShape>(
    {"Point", "Sphere", "Hemisphere", "Cone", "Box"});
[[maybe_unused]] const bool kSpaceNames =
    EnumRegistry::RegisterSequential<ParticleSpace>({"Local", "World"});
[[maybe_unused]] const bool kBlendNames =
    EnumRegistry::RegisterSequential<BlendMode>({"Opaque", "AlphaBlend", "Additive"});

}  // namespace

RUBBLE_REGISTER_COMPONENT(ParticleSystem, Component, [](TypeInfo& t) {
    t.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("rotationSpeed", &ParticleSystem::rotationSpeed)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startColor2", &ParticleSystem::startColor2)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("drag", &ParticleSystem::drag)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("boxSize", &ParticleSystem::boxSize)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("blend", &ParticleSystem::blend)
        .Field("texture", &ParticleSystem::texture);
})

ParticleSystem::~ParticleSystem() {
    // Covers a system destroyed while still listed; erasing a pointer that is not in the list
    // changes nothing.
    std::erase(Systems(), this);
}

const std::vector<ParticleSystem*>& ParticleSystem::All() {
    return Systems();
}

std::shared_ptr<Texture> ParticleSystem::DefaultTexture() {
    // Built on the first call and then shared by the systems that have no texture of their own.
    static std::shared_ptr<Texture> dot = [] {
        const int n = 64;
        auto t = Texture::Create(n, n, Color::Clear());
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f) / n * 2.0f - 1.0f, dy = (y + 0.5f) / n * 2.0f - 1.0f;
                float r = std::sqrt(dx * dx + dy * dy);
                // A solid core with a smooth falloff reads as a soft puff at any size.
                float a = Mathf::Clamp01((1.0f - r) / 0.6f);
                // Smoothstep flattens both ends of the ramp so no ring shows: r up to 0.4 gives 1,
                // r = 0.7 gives 0.5, and r of 1 or more, which includes the corners, gives 0.
                a = a * a * (3.0f - 2.0f * a);
                t->SetPixel(x, y, Color(1, 1, 1, a));
            }
        t->SetWrap(WrapMode::Clamp);
        t->SetAssetName("ParticleDot");
        return t;
    }();
    return dot;
}

void ParticleSystem::Play(bool withChildren) {
    if (withChildren) {
        for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>())
            if (ps != this) ps->Play(false);
    }
    // The children were handled above, so they start even when this system is already running.
    // _playing stays true while the last particles of a finished cycle live, and a call during
    // that time leaves this system as it is.
    if (_playing) return;
    _playing = true;
    _emitting = true;
    _time = 0.0f;
    _emitAccumulator = 0.0f;
    _burstDone.assign(bursts.size(), false);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    if (withChildren) {
        for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
            if (ps != this) ps->Stop(false, clear);
    }
    // Particles that are kept still move and age, because the motion half of Simulate does not
    // depend on these flags.
    _playing = false;
    _emitting = false;
    if (clear) _particles.clear();
}

void ParticleSystem::Clear(bool withChildren) {
    if (withChildren) {
        for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
            if (ps != this) ps->Clear(false);
    }
    _particles.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
}

// Emission comes before motion, so a newborn particle is already moved and aged by the full dt in
// the step that made it.
void ParticleSystem::Simulate(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    if (_emitting) {
        float before = _time;
        _time += dt;
        // The burst list may change while playing: old flags keep their place and added bursts
        // count as not yet fired.
        _burstDone.resize(bursts.size(), false);
        for (size_t i = 0; i < bursts.size(); ++i) {
            const ParticleBurst& b = bursts[i];
            // A burst fires once per cycle, in the first step whose time reaches it, however long
            // that step is. A negative time never fires.
            if (!_burstDone[i] && b.time <= _time && b.time >= 0.0f) {
                _burstDone[i] = true;
                int hi = std::max(b.minCount, b.maxCount);
                // The bounds are put in order first, so counts entered as 5 and 2 still ask for
                // Range(2, 6).
                Emit(Random::Range(std::min(b.minCount, b.maxCount), hi + 1));
            }
        }
        if (rateOverTime > 0.0f) {
            float end = std::min(_time, std::max(duration, 0.0f));
            // A single cycle emits only for the part of the step inside duration: with duration 1,
            // a step from 0.95 to 1.05 counts 0.05 s. A looping system has no such gap and uses
            // the whole dt.
            float span = looping ? dt : std::max(0.0f, end - before);
            _emitAccumulator += span * rateOverTime;
            int n = static_cast<int>(_emitAccumulator);
            // The fraction is carried over so low rates still emit: 10 per second at 0.016 s adds
            // 0.16 a step, the seventh step reaches 1.12, one particle is born and 0.12 remains.
            _emitAccumulator -= n;
            Emit(n);
        }
        if (_time >= duration) {
            if (looping) {
                // Keeps the overshoot so cycles do not drift: 1.05 with duration 1 goes on at
                // 0.05. The lower limit avoids fmod by zero, which would turn the time into NaN.
                _time = std::fmod(_time, std::max(duration, 1e-3f));
                _burstDone.assign(bursts.size(), false);
            } else {
                _emitting = false;
            }
        }
    }
    Vector3 gravity{0.0f, -9.81f * gravityModifier, 0.0f};
    if (simulationSpace == ParticleSpace::Local) {
        // Gravity points down in the world; turn it into the system's frame.
        gravity = transform().InverseTransformDirection(gravity);
    }
    // Held at zero because a long step would otherwise reverse the motion: drag 2 with dt 0.6
    // gives -0.2.
    float keep = drag > 0.0f ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    // Only now does a finished system count as stopped, which lets Play start it again.
    if (_playing && !_emitting && _particles.empty()) _playing = false;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSpace::Local ? transform().TransformPoint(p.position)
                                                   : p.position;
}

Bounds ParticleSystem::WorldBounds() const {
    if (_particles.empty()) return Bounds(transform().Position(), Vector3::Zero());
    Vector3 first = WorldPosition(_particles[0]);
    Vector3 lo = first, hi = first;
    float size = 0.0f;
    for (const Particle& p : _particles) {
        Vector3 w = WorldPosition(p);
        lo = Vector3::Min(lo, w);
        hi = Vector3::Max(hi, w);
        size = std::max(size, p.size);
    }
    // Padding by the whole largest size, not half of it, leaves room for rotated corners, which
    // reach about 0.71 of the size from the centre.
    Vector3 pad{size, size, size};
    return Bounds::MinMax(lo - pad, hi + pad);
}

Material* ParticleSystem::DrawMaterial() {
    if (!_material) {
        _material = std::make_shared<Material>(Shader::Find("Particles"));
        _material->SetCull(CullMode::Off);
    }
    std::shared_ptr<Texture> tex = texture ? texture : DefaultTexture();
    // Comparing first leaves an unchanged material untouched, as this runs whenever the system is
    // drawn.
    if (_material->GetTexture("_BaseMap") != tex) _material->SetTexture("_BaseMap", tex);
    if (_material->Blend() != blend)
        _material->SetBlend(blend == BlendMode::Opaque ? BlendMode::AlphaBlend : blend);
    return _material.get();
}

void ParticleSystem::OnEnable() {
    if (std::find(Systems().begin(), Systems().end(), this) == Systems().end())
        Systems().push_back(this);
    // Played at the next Update, so settings made right after AddComponent still count.
    _autoPlayPending = playOnAwake;
}

void ParticleSystem::OnDisable() {
    std::erase(Systems(), this);
    // A hidden effect stops and loses its particles, like an object switched off.
    _particles.clear();
    _playing = false;
    _emitting = false;
    _autoPlayPending = false;
}

void ParticleSystem::Update() {
    if (_autoPlayPending) {
        _autoPlayPending = false;
        // The flag is read again, so clearing playOnAwake after enabling still prevents the start.
        // Children are left to their own flags.
        if (playOnAwake) Play(false);
    }
    Simulate(Time::deltaTime());
}

void ParticleSystem::SpawnOne() {
    // At the cap a new particle is dropped and no old one is replaced. A negative maximum counts
    // as zero.
    if (static_cast<int>(_particles.size()) >= std::max(maxParticles, 0)) return;
    Particle p;
    Vector3 pos, dir{0, 1, 0};
    switch (shape) {
        case ParticleShape::Point:
            dir = Random::OnUnitSphere();
            break;
        case ParticleShape::Sphere:
            dir = Random::OnUnitSphere();
            // The cube root spreads starts evenly through the volume: a draw of 0.125 lands at
            // half the radius, which encloses one eighth of the sphere. Without it they would
            // crowd the centre.
            pos = dir * (shapeRadius * std::cbrt(Random::Value()));
            break;
        case ParticleShape::Hemisphere:
            dir = Random::OnUnitSphere();
            dir.y = std::fabs(dir.y);
            pos = dir * (shapeRadius * std::cbrt(Random::Value()));
            break;
        case ParticleShape::Cone: {
            // Directions spread around local up within the half angle; starts on the base disc.
            Vector2 disc = Random::InsideUnitCircle();
            // Stopping at 89 degrees keeps the tangent finite; the default 25 degrees gives a
            // spread of about 0.47.
            float spread = std::tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
            pos = Vector3(disc.x, 0.0f, disc.y) * shapeRadius;
            Vector2 d2 = Random::InsideUnitCircle() * spread;
            dir = Vector3(d2.x, 1.0f, d2.y).Normalized();
            break;
        }
        case ParticleShape::Box:
            // Braces: a brace list draws x, y, z in order; constructor arguments are drawn in
            // whatever order the compiler picks for the target (arm64 and x86-64 differ).
            pos =
                Vector3{(Random::Value() - 0.5f) * boxSize.x, (Random::Value() - 0.5f) * boxSize.y,
                        (Random::Value() - 0.5f) * boxSize.z};
            dir = Vector3::Up();
            break;
    }
    float speed = startSpeed.Sample();
    if (simulationSpace == ParticleSpace::World) {
        const Transform& t = transform();
        // Placed in the world once at birth, so these particles stay behind when the emitter moves
        // on. Local ones follow it through WorldPosition.
        p.position = t.TransformPoint(pos);
        p.velocity = t.TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    // The floor keeps the lifetime above zero, since AppendQuads divides the age by it.
    p.lifetime = std::max(startLifetime.Sample(), 1e-3f);
    p.size = startSize.Sample();
    p.rotation = startRotation.Sample();
    p.rotationSpeed = rotationSpeed.Sample();
    // One draw serves all channels, so the colour lies on the straight blend between the two.
    p.color = Color::Lerp(startColor, startColor2, Random::Value());
    _particles.push_back(p);
}

size_t ParticleSystem::AppendQuads(const Vector3& cameraPos, const Vector3& right,
                                   const Vector3& up, const Vector3& forward,
                                   std::vector<GpuVertex>& out) const {
    std::vector<const Particle*> order;
    order.reserve(_particles.size());
    // Sorting pointers avoids moving whole particles. They stay valid because nothing is added to
    // _particles during this call.
    for (const Particle& p : _particles) order.push_back(&p);
    // Blended quads cover each other: the farthest goes first. Added light needs no order.
    if (blend == BlendMode::AlphaBlend) {
        std::stable_sort(order.begin(), order.end(), [&](const Particle* a, const Particle* b) {
            return Vector3::Dot(WorldPosition(*a) - cameraPos, forward) >
                   Vector3::Dot(WorldPosition(*b) - cameraPos, forward);
        });
    }
    Vector3 n = -forward;
    size_t quadCount = 0;
    for (const Particle* p : order) {
        float t = p->lifetime > 0.0f ? std::clamp(p->age / p->lifetime, 0.0f, 1.0f) : 1.0f;
        float half = 0.5f * p->size * sizeOverLifetime.Evaluate(t);
        Color c = p->color * colorOverLifetime.Evaluate(t);
        float rad = p->rotation * 0.017453292f;
        float cs = std::cos(rad), sn = std::sin(rad);
        // Turns the quad in the camera plane: at 90 degrees r points along up and u along minus
        // right.
        Vector3 r = (right * cs + up * sn) * half;
        Vector3 u = (up * cs - right * sn) * half;
        Vector3 center = WorldPosition(*p);
        // A particle reaching the camera would cover the whole view (smoke drifting into the
        // lens reads as a grey veil): it fades out over its last metre before the lens.
        const float clearance = Vector3::Dot(center - cameraPos, forward) - half;
        // With a half size of 0.3 and the centre 0.8 m ahead, the clearance is 0.5 and alpha is
        // halved. At or behind the camera it becomes 0 and the quad is skipped.
        c.a *= std::clamp(clearance / kNearFade, 0.0f, 1.0f);
        if (c.a <= 0.0f) continue;
        ++quadCount;
        GpuVertex v[4];
        v[0].Set(center - r - u, n, {0, 0}, c, n);
        v[1].Set(center - r + u, n, {0, 1}, c, n);
        v[2].Set(center + r + u, n, {1, 1}, c, n);
        v[3].Set(center + r - u, n, {1, 0}, c, n);
        out.insert(out.end(), v, v + 4);
    }
    // Skipped particles are left out, so this can be less than ParticleCount and matches the
    // vertices appended, four per quad.
    return quadCount;
}
