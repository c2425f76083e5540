#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/render/Bounds.h"
#include "engine/render/FloatRange.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/ParticleCurve.h"
#include "engine/render/ParticleGradient.h"
#include "engine/render/Texture.h"

enum class ParticleShape { Point, Sphere, Hemisphere, Cone, Box };
enum class ParticleSpace { Local, World };

// Camera-facing particles: bursts and a rate over time, random start values, size and
// colour over life, gravity, drag, local or world simulation, alpha or additive blending.
// Simulated in Update with the scaled frame time; random values come from Random.
class ParticleSystem : public Component {
    RUBBLE_COMPONENT(ParticleSystem)

public:
    struct Particle {
        Vector3 position;  // local or world, by simulationSpace
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
        float rotation = 0.0f;       // degrees
        float rotationSpeed = 0.0f;  // degrees per second
        Color color = Color::White();
    };

    // Seconds of one emission cycle; looping systems start over after it.
    float duration = 1.0f;
    bool looping = false;
    // Plays from the first frame the object is active (like a freshly spawned effect).
    bool playOnAwake = true;
    FloatRange startLifetime{0.8f, 1.2f};
    // Metres per second along the shape's emission direction.
    FloatRange startSpeed{2.0f, 4.0f};
    // Metres across.
    FloatRange startSize{0.1f, 0.2f};
    FloatRange startRotation{0.0f, 360.0f};
    FloatRange rotationSpeed{0.0f, 0.0f};
    // Each particle starts with a colour between these two.
    Color startColor = Color::White();
    Color startColor2 = Color::White();
    // Multiplier of the engine's gravity (-9.81 m/s^2 along Y).
    float gravityModifier = 0.0f;
    // Fraction of speed lost per second.
    float drag = 0.0f;
    ParticleSpace simulationSpace = ParticleSpace::World;
    int maxParticles = 500;
    // Particles per second while playing.
    float rateOverTime = 0.0f;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    // Radius of the sphere / cone base in metres; box size in metres.
    float shapeRadius = 0.1f;
    // Cone half angle in degrees (around the transform's up axis).
    float shapeAngle = 25.0f;
    Vector3 boxSize{1.0f, 1.0f, 1.0f};
    ParticleCurve sizeOverLifetime;
    ParticleGradient colorOverLifetime;
    BlendMode blend = BlendMode::AlphaBlend;
    // The particle image (null: a soft round dot).
    std::shared_ptr<Texture> texture;

    ~ParticleSystem() override;

    // Every enabled system in an active object.
    static const std::vector<ParticleSystem*>& All();
    // The soft round dot used when no texture is set.
    static std::shared_ptr<Texture> DefaultTexture();

    // Starts emitting from the beginning of a cycle (nothing when already playing); with
    // children, every system below plays too.
    void Play(bool withChildren = true);
    // Stops emitting; live particles fade out unless clear is set.
    void Stop(bool withChildren = true, bool clear = false);
    // Removes every live particle.
    void Clear(bool withChildren = true);
    // True from Play until Stop, or until a non-looping cycle ended and its particles died.
    bool IsPlaying() const { return _playing; }
    // True while the system emits.
    bool IsEmitting() const { return _emitting; }
    // Emits count particles right now.
    void Emit(int count);
    // Advances the simulation by dt seconds (Update does it each frame).
    void Simulate(float dt);
    // Live particles.
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    // A particle's position in world space.
    Vector3 WorldPosition(const Particle& p) const;
    // The box around the live particles in world space.
    Bounds WorldBounds() const;
    // The material used to draw (built from texture and blend).
    Material* DrawMaterial();
    // Set by a canvas element that draws this system; the 3D renderer then leaves it out.
    void SetDrawnByCanvas(bool drawnByCanvas) { _drawnByCanvas = drawnByCanvas; }
    bool DrawnByCanvas() const { return _drawnByCanvas; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SpawnOne();

    std::vector<Particle> _particles;
    float _time = 0.0f;
    float _emitAccumulator = 0.0f;
    std::vector<bool> _burstDone;
    bool _playing = false;
    bool _emitting = false;
    bool _autoPlayPending = false;
    bool _drawnByCanvas = false;
    std::shared_ptr<Material> _material;
};
