/*
 * Builds small physical levels in code and puts the real game into them, so that tests can throw,
 * tap and count sounds. SetUp chooses a default crate layout, UseCrates binds a layout to every
 * level name as a scene builder, and Start runs the game and adds sound, camera and rig to the
 * main scene. UseCrates has to come before Start, which falls back to the stored layout when a
 * long level has no builder. Crates, PixelOf, TapAt, Plays and LastVolume need a started game.
 */
#include "tests/game/throwing/ThrowingFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/InputModule.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIEventSystem.h"
#include "game/destruction/Breakable.h"
#include "game/destruction/BreakableParent.h"
#include "game/destruction/SuperBomb.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "sdk/pellmark/CrossPromoManager.h"
#include "sdk/pellmark/PellmarkSDK.h"
#include "toolkit/audio/AudioData.h"
#include "toolkit/audio/AudioManager.h"
#include "toolkit/audio/AudioObject.h"

namespace {

using PellmarkTools::AudioManager::AudioData;
using PellmarkTools::AudioManager::AudioManager;
using PellmarkTools::AudioManager::AudioObject;
using PellmarkTools::AudioManager::Channels;

// The box gets a collider and no Rigidbody, so thrown objects hit it without moving it. The size
// goes to the collider, and the transform's scale stays untouched.
GameObject* StaticBox(const std::string& name, Transform& parent, const Vector3& position,
                      const Vector3& size) {
    GameObject* go = GameObject::Create(name, &parent);
    go->SetLayer(ThrowingFixture::kRoomLayer);
    go->transform().SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

void BuildCrateLevel(Scene& scene, const std::string& name,
                     const std::vector<CratePlacement>& crates, float breakPercentage) {
    GameObject* root = GameObject::Create(name, scene);
    root->SetTag("Level");
    root->AddComponent<Level>()->breakPercentage = breakPercentage;
    // The room: floor, far wall and side walls around the player at the origin.
    GameObject* room = GameObject::Create("Room", &root->transform());
    // Centred at -0.5 and 1 high, the floor has its top at y = 0, so a crate of size 0.5 rests on
    // it at y = 0.25.
    StaticBox("Floor", room->transform(), {0.0f, -0.5f, 6.0f}, {20.0f, 1.0f, 30.0f});
    // The walls are 1 thick, so the far one is met at z = 13.5 and the side ones at x = -7.5 and
    // 7.5.
    StaticBox("Far Wall", room->transform(), {0.0f, 3.0f, 14.0f}, {20.0f, 8.0f, 1.0f});
    StaticBox("Left Wall", room->transform(), {-8.0f, 3.0f, 6.0f}, {1.0f, 8.0f, 30.0f});
    StaticBox("Right Wall", room->transform(), {8.0f, 3.0f, 6.0f}, {1.0f, 8.0f, 30.0f});
    GameObject* group = GameObject::Create("Crates", &root->transform());
    group->AddComponent<BreakableParent>();
    for (size_t i = 0; i < crates.size(); ++i) {
        const CratePlacement& c = crates[i];
        // The number is the index in the placement list, and pieces extend the name, as in
        // Crate0_Piece1 and Crate0_Piece1_Body.
        const std::string crateName = "Crate" + std::to_string(i);
        GameObject* crate = GameObject::Create(crateName, &group->transform());
        crate->SetLayer(ThrowingFixture::kPropsLayer);
        crate->transform().SetPosition(c.position);
        crate->AddComponent<Rigidbody>()->SetMass(4.0f);
        crate->AddComponent<BoxCollider>()->SetSize({c.size, c.size, c.size});
        Breakable* b =
            c.superBomb ? crate->AddComponent<SuperBomb>() : crate->AddComponent<Breakable>();
        // Only a super bomb has blast fields; the fields set after this block are shared by both
        // types.
        if (auto* bomb = dynamic_cast<SuperBomb*>(b)) {
            bomb->damage = c.bombDamage;
            bomb->explosionRadius = c.bombRadius;
        }
        b->hitpoints = c.hitpoints;
        b->important = true;
        for (int p = 0; p < c.pieces; ++p) {
            GameObject* visual =
                GameObject::Create(crateName + "_Piece" + std::to_string(p), &crate->transform());
            visual->SetLayer(ThrowingFixture::kPropsLayer);
            // Spreads pieces along x. For a crate of size 0.5, pieces 0 and 1 sit at -0.125 and
            // 0.125, and their bodies, 0.25 wide, fill the crate exactly. A third piece would sit
            // at 0.375, outside it.
            visual->transform().SetLocalPosition({(p - 0.5f) * c.size * 0.5f, 0.0f, 0.0f});
            GameObject* physical = GameObject::Create(
                crateName + "_Piece" + std::to_string(p) + "_Body", &visual->transform());
            physical->SetLayer(ThrowingFixture::kPropsLayer);
            physical->AddComponent<Rigidbody>()->SetMass(0.4f);
            physical->AddComponent<BoxCollider>()->SetSize({c.size * 0.5f, c.size, c.size});
            // The body is switched off by itself as well as through its parent, so activating the
            // visual alone does not yet bring the body into the physics.
            physical->SetActive(false);
            visual->SetActive(false);
        }
    }
}

}  // namespace

void ThrowingFixture::SetUp() {
    GameFixture::SetUp();
    // Created after the base set-up and released before the base tear-down, so the capture covers
    // the test and not the fixture around it.
    log = std::make_unique<LogCapture>();
    // Only positions are given, so these crates keep the default size, hit points and pieces of
    // CratePlacement.
    crates = {{{0.0f, 0.25f, 6.0f}},
              {{-1.5f, 0.25f, 7.0f}},
              {{1.5f, 0.25f, 7.0f}},
              {{0.0f, 0.25f, 9.0f}}};
}

void ThrowingFixture::TearDown() {
    log.reset();
    GameFixture::TearDown();
}

void ThrowingFixture::UseCrates(std::vector<CratePlacement> placements, float breakPercentage) {
    // Kept in the member as well, because Start and Restart register from it.
    crates = std::move(placements);
    std::vector<std::string> names;
    for (auto* list : {&longLevels, &shortLevels, &bonusLevels})
        names.insert(names.end(), list->begin(), list->end());
    for (const std::string& n : names) {
        // Each builder holds its own copy of the layout. Changing the member afterwards has no
        // effect on registered levels until UseCrates runs again.
        auto placed = crates;
        SceneManager::RegisterBuilder(n, [n, placed, breakPercentage](Scene& scene) {
            BuildCrateLevel(scene, n, placed, breakPercentage);
        });
    }
}

void ThrowingFixture::Start() {
    // A single long level without a builder is enough to register the stored crates under every
    // name. A test that called UseCrates itself keeps its own layout.
    bool registered = true;
    for (const std::string& n : longLevels) registered = registered && SceneManager::Exists(n);
    if (!registered) UseCrates(crates);
    StartGame();
    // The start-up cross-promotion card would take the test's taps.
    if (PellmarkSDK::CrossPromo().IsInterstitialShowing())
        PellmarkSDK::CrossPromo().CloseInterstitial();
    Scene* main = SceneManager::GetSceneByName("Main");
    // A failed ASSERT in this method returns from Start only. The test body goes on unless it
    // checks HasFatalFailure.
    ASSERT_NE(main, nullptr);
    // Sounds: a silent two-second clip each, pools large enough that every play of a test keeps
    // its own player. The manager made on demand at start-up (no channels) makes way first.
    if (AudioManager* onDemand = AudioManager::Instance()) Object::Destroy(&onDemand->gameObject());
    // One frame lets the destruction take effect before the replacement is created.
    Frames(1);
    GameObject* audioObject = GameObject::Create("Audio", *main);
    // Kept inactive while volume and channels are filled in, so the manager first becomes active
    // with its full set. The check after activation confirms that it is now the instance the game
    // uses.
    audioObject->SetActive(false);
    audio = audioObject->AddComponent<AudioManager>();
    audio->globalVolume = 1.0f;
    struct Def {
        const char* id;
        Channels channel;
    };
    const Def defs[] = {{"Explosion", Channels::SFX_Explosion},
                        {"Furniture_Break", Channels::SFX_FurnitureBreak},
                        {"Small_Object_Break", Channels::SFX_SmallBreak},
                        {"Impact", Channels::SFX_Impact},
                        {"Throw_Heavy", Channels::SFX_Throw},
                        {"Throw_Light", Channels::SFX_Throw},
                        {"Throw_Medium", Channels::SFX_Throw}};
    // Each sound gets a channel entry of its own, even the three that share SFX_Throw, so plays of
    // one do not use up the players of another.
    for (const Def& d : defs) {
        auto data = std::make_shared<AudioData>();
        data->SetAssetName(d.id);
        data->channel = d.channel;
        data->volume = kOwnVolume;
        // Two minutes of silence: every play of a test is still playing when it is counted.
        data->audioClip = AudioClip::FromSamples(d.id, std::vector<float>(120000, 0.0f), 1000);
        data->OnEnable();
        AudioManager::ChannelData channel;
        channel.name = std::string("Channel_") + d.id;
        // Plays counts players and not calls, so a test should stay within 24 plays of one sound.
        channel.maxAudioSources = 24;
        channel.canOverride = true;
        channel.audioDataList = {data};
        audio->channelsData.push_back(std::move(channel));
    }
    audioObject->SetActive(true);
    ASSERT_EQ(AudioManager::Instance(), audio);

    camera = GameObject::Create("Main Camera", *main);
    camera->SetTag("MainCamera");
    // From a height of 1.9 and tilted 12 degrees down, the middle of the view meets the floor near
    // z = 8.9, among the default crates at z = 6 to 9.
    camera->transform().SetPosition({0.0f, 1.9f, 0.0f});
    camera->transform().SetEulerAngles({12.0f, 0.0f, 0.0f});
    camera->AddComponent<Camera>()->fieldOfView = 60.0f;
    engine->Module<InputModule>();
    rig = ThrowingRig::Build(*main, *camera);
    ASSERT_NE(rig.player, nullptr);
    Frames(2);
}

void ThrowingFixture::Restart() {
    // These point at objects of the old engine and would dangle once it is gone; Start fills them
    // again. The log capture is kept, so it spans both runs.
    rig = {};
    audio = nullptr;
    camera = nullptr;
    // A new engine on the same folders: the store reopens on the saved data.
    EngineConfig cfg = engine->Config();
    // Released before the new engine is made, so the two never hold the same folders at once. The
    // config was copied out beforehand because it belongs to the old engine.
    engine.reset();
    engine = std::make_unique<Engine>(cfg);
    // The parameter is a copy, so handing in the member that the method then overwrites does no
    // harm.
    UseCrates(crates);
    Start();
}

// Empty while no level is loaded. Destroyed props are left out, so from then on an index here may
// no longer match the number in the crate's name.
std::vector<Breakable*> ThrowingFixture::Crates() const {
    std::vector<Breakable*> out;
    Level* level = lm ? lm->loadedLevel() : nullptr;
    if (!level) return out;
    for (const auto& p : level->props())
        if (Breakable* b = p.Get()) out.push_back(b);
    return out;
}

// Depth is dropped, so a point behind the camera still gives a pixel; pass points in front of it.
Vector2 ThrowingFixture::PixelOf(const Vector3& world) const {
    Vector3 s = camera->GetComponent<Camera>()->WorldToScreenPoint(world);
    return {s.x, s.y};
}

void ThrowingFixture::TapAt(Vector2 pixel) {
    UIEventSystem* ui = UIEventSystem::Current();
    ASSERT_NE(ui, nullptr);
    ui->InjectTap(pixel);
}

// A player counts only while it holds this sound and is still playing, which is why the clips are
// so long. A player taken over by another sound no longer counts for the first.
int ThrowingFixture::Plays(const std::string& soundId) const {
    int n = 0;
    for (const Ref<AudioObject>& ref : audio->AllAudioObjects()) {
        AudioObject* player = ref.Get();
        if (player && player->currentAudioData && player->currentAudioData->ID() == soundId &&
            player->Source() && player->Source()->IsPlaying())
            ++n;
    }
    return n;
}

// Unlike Plays, this also accepts a player that has finished, as long as it still holds the sound.
float ThrowingFixture::LastVolume(const std::string& soundId) const {
    // Each play moves its player to the back of the channel's queue.
    for (const auto& channel : audio->ChannelList())
        for (auto it = channel.audioObjects.rbegin(); it != channel.audioObjects.rend(); ++it) {
            AudioObject* player = it->Get();
            if (player && player->currentAudioData && player->currentAudioData->ID() == soundId)
                return player->BaseVolume();
        }
    // No volume is negative, so -1 tells a sound that was never played from one played at volume
    // 0.
    return -1.0f;
}
