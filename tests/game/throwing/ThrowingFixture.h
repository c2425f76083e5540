#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/src/main/ThrowingRig.h"
#include "engine/core/Log.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "tests/game/flow/GameFixture.h"
#include "toolkit/audio/Sounds.h"

class AudioClip;
class Breakable;
class LogCapture;
class Projectile;
namespace PellmarkTools::AudioManager {
class AudioManager;
}

// One prop of a physical test level: a crate standing on the floor.
struct CratePlacement {
    Vector3 position;
    float hitpoints = 500.0f;
    float size = 0.5f;
    // Pre-fractured pieces (each with its own body) under the crate.
    int pieces = 2;
    // A super bomb instead of a plain prop, with its blast.
    bool superBomb = false;
    float bombDamage = 12.0f;
    float bombRadius = 3.0f;
};

// The game fixture with physical levels (a floor, walls and crates on the content layers) and
// the real throwing rig built into the main scene, plus an audio manager whose channels have
// enough players to count the sounds of a test.
class ThrowingFixture : public GameFixture {
public:
    // Layers of the test levels (the content layers).
    static constexpr int kPropsLayer = 8;
    static constexpr int kRoomLayer = 9;
    // The own volume of every test sound (what a volume argument of 999 stands for).
    static constexpr float kOwnVolume = 0.8f;

protected:
    void SetUp() override;
    void TearDown() override;

    // Registers a physical level under every level name the game may load; call before Start.
    void UseCrates(std::vector<CratePlacement> crates, float breakPercentage = 75.0f);
    // StartGame, then the rig (camera at the player's spot) and the audio manager.
    void Start();
    // Closes the run and starts a new one on the same data folder (the store survives).
    void Restart();
    // The crates of the loaded level, in placement order.
    std::vector<Breakable*> Crates() const;
    // The screen pixel of a world point.
    Vector2 PixelOf(const Vector3& world) const;
    // A tap (press and release) on the touch surface at the pixel, processed next frame.
    void TapAt(Vector2 pixel);
    // Plays of a sound since the start of the test (players of its channel that play it).
    int Plays(const std::string& soundId) const;
    // The volume asked for the latest play of the sound (before the manager's own scaling).
    float LastVolume(const std::string& soundId) const;

    ThrowingRig::Parts rig;
    GameObject* camera = nullptr;
    PellmarkTools::AudioManager::AudioManager* audio = nullptr;
    std::unique_ptr<LogCapture> log;
    std::vector<CratePlacement> crates;
};
