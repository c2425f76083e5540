/*
 * Tests the audio manager through the state of the AudioSources it drives and through its log.
 * Sound() wraps silent in-memory clips in AudioData, ChannelOf() describes a channel, and
 * MakeManager() turns the descriptions into pools of players. A play through a channel takes the
 * player at the head of that channel's queue and moves it to the tail, so the player used last is
 * found at the last index. The final test builds the same structure from a scene file and
 * registered assets instead.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/audio/AudioManager.h"

namespace {

using namespace PellmarkTools::AudioManager;
using Manager = PellmarkTools::AudioManager::AudioManager;

// The sample count is seconds times the rate, so the default gives 16000 silent samples. Two
// seconds is long enough for a sound to be still playing after the few frames a test runs.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds = 2.0f) {
    return AudioClip::FromSamples(name, std::vector<float>(size_t(seconds * 8000), 0.0f), 8000);
}

// Without a clip the sound gets a silent one under its own name. OnEnable is called by hand, after
// the name, channel and clip are in place.
std::shared_ptr<AudioData> Sound(const std::string& name, Channels channel,
                                 std::shared_ptr<AudioClip> clip = nullptr) {
    auto data = std::make_shared<AudioData>();
    data->SetAssetName(name);
    data->channel = channel;
    data->audioClip = clip ? clip : Clip(name);
    data->OnEnable();
    return data;
}

class AudioManagerTest : public ToolkitTest {
protected:
    // A manager on a fresh object with the given channels; its creation step builds them.
    Manager* MakeManager(std::vector<Manager::ChannelData> channels, float globalVolume = 0.5f) {
        GameObject* host = GameObject::Create("Audio");
        // The object stays inactive while the fields are filled, because activating it is what
        // runs the creation step. On an active object that step would run before channelsData and
        // globalVolume are set.
        host->SetActive(false);
        auto* manager = host->AddComponent<Manager>();
        manager->channelsData = std::move(channels);
        manager->globalVolume = globalVolume;
        host->SetActive(true);
        return manager;
    }

    static Manager::ChannelData ChannelOf(const std::string& name, int players, bool canOverride,
                                          std::vector<std::shared_ptr<AudioData>> sounds) {
        Manager::ChannelData data;
        data.name = name;
        data.maxAudioSources = players;
        data.canOverride = canOverride;
        data.audioDataList = std::move(sounds);
        return data;
    }

    // The index is a position in the queue as it stands now, not the order of creation, so the
    // same index can mean another player after a play. The index must lie within the pool, and the
    // player must still exist.
    static AudioSource& SourceOf(const Manager::Channel& channel, size_t index) {
        AudioObject* player = channel.audioObjects[index].Get();
        return *player->Source();
    }
};

TEST_F(AudioManagerTest, SetUpBuildsOneClampedPoolPerChannelUnderTheManager) {
    struct Case {
        int requested;
        size_t built;
    };
    // The requested size is clamped to 1 through 999: 0 and -3 both build one player, and 1500
    // builds 999.
    for (Case c : {Case{0, 1}, Case{-3, 1}, Case{3, 3}, Case{1500, 999}}) {
        SCOPED_TRACE(c.requested);
        Manager* m = MakeManager(
            {ChannelOf("Throw", c.requested, true, {Sound("Throw_Light", Channels::SFX_Throw)})});
        ASSERT_EQ(m->ChannelList().size(), 1u);
        const Manager::Channel& ch = m->ChannelList()[0];
        // ChannelOf sets no enum value, yet the built channel carries the same one as its sound.
        EXPECT_EQ(ch.channel, Channels::SFX_Throw);
        ASSERT_EQ(ch.audioObjects.size(), c.built);
        EXPECT_EQ(m->AllAudioObjects().size(), c.built);
        Transform* channelObject = m->transform().Find("Throw");
        ASSERT_NE(channelObject, nullptr);
        EXPECT_EQ(channelObject->ChildCount(), static_cast<int>(c.built));
        // The last player's number equals the pool size, so a request for 3 ends with Throw_3 and
        // a request for 1500 with Throw_999.
        EXPECT_EQ(ch.audioObjects.back()->gameObject().Name(), "Throw_" + std::to_string(c.built));
        EXPECT_TRUE(ch.audioObjects.front()->canOverride);
        // The manager is reached through a shared Instance(), so each case destroys its own and
        // runs a tick before the next one is built.
        Object::Destroy(&m->gameObject());
        engine->Tick();
    }
}

TEST_F(AudioManagerTest, PlayersTakeTurnsAndAPlayerThatCannotOverrideKeepsItsSound) {
    struct Case {
        bool canOverride;
        bool thirdRestartsFirst;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.canOverride);
        auto impact = Sound("Impact", Channels::SFX_Impact);
        Manager* m = MakeManager({ChannelOf("Impact", 2, c.canOverride, {impact})});
        const Manager::Channel& ch = m->ChannelList()[0];
        // Both pointers are taken before the first play, because each play changes which player
        // sits at which index.
        AudioObject* first = ch.audioObjects[0].Get();
        AudioObject* second = ch.audioObjects[1].Get();

        m->Play(impact);
        // These frames move the first player's time away from 0. Without them a restarted sound
        // and an untouched one would look the same below.
        engine->RunFrames(6);
        m->Play(impact);
        EXPECT_TRUE(first->Source()->IsPlaying());
        EXPECT_TRUE(second->Source()->IsPlaying());
        float before = first->Source()->Time();
        ASSERT_GT(before, 0.0f);
        // With two players, the third play comes round to the first one, which is still busy.
        m->Play(impact);
        // The queue turned: the first player is at the tail again.
        EXPECT_EQ(m->ChannelList()[0].audioObjects.back().Get(), first);
        // The queue turns in both cases, even when the player refuses the new sound, so only the
        // playback time tells them apart. Exact equality works because no frame runs between
        // reading the time and the third play.
        if (c.thirdRestartsFirst)
            EXPECT_EQ(first->Source()->Time(), 0.0f);
        else
            EXPECT_EQ(first->Source()->Time(), before);
        Object::Destroy(&m->gameObject());
        engine->Tick();
    }
}

TEST_F(AudioManagerTest, SoundsAreFoundByTheEnumerationMemberNameWhateverTheChannelEnum) {
    // The asset name has a space, but the ID has an underscore, which is what lets it match the
    // enumerator Throw_Light. The heavy sound is listed first in the channel, so taking the first
    // entry would fail the test.
    auto light = Sound("Throw Light", Channels::SFX_Throw);
    auto heavy = Sound("Throw_Heavy", Channels::SFX_Throw);
    Manager* m = MakeManager({ChannelOf("Throw", 2, true, {heavy, light})});
    EXPECT_EQ(light->ID(), "Throw_Light");

    m->Play(SFX_Throw::Throw_Light);
    const Manager::Channel& ch = m->ChannelList()[0];
    // One play in a pool of two moves the player used from index 0 to index 1, the back.
    EXPECT_EQ(ch.audioObjects.back()->currentAudioData, light);
    EXPECT_EQ(SourceOf(ch, 1).Clip(), light->audioClip);

    // A name from a channel enumeration that has no such sound, and a value without a member.
    m->Play(SFX_Impact::Impact);
    // No enumerator has the value 7, so the warning shows the number itself where a member name
    // would stand.
    m->Play(static_cast<SFX_Throw>(7));
    EXPECT_TRUE(
        log->Contains("(Play) Impact AudioData was not found or is not an audio enum value."));
    EXPECT_TRUE(log->Contains("(Play) 7 AudioData was not found or is not an audio enum value."));
}

TEST_F(AudioManagerTest, VolumeAndPitchDefaultToTheSoundsOwnValues) {
    // An argument of 999 selects the sound's own value. The source volume is the ratio times the
    // chosen volume times the global volume: 0.5 * 0.8 * 0.5 = 0.2 in the first row and 0.5 * 0.5
    // * 0.5 = 0.125 in the second. The base volume is the chosen volume alone, before the other
    // two factors.
    struct Case {
        float volume, pitch;
        float expectVolume, expectPitch, expectBase;
    };
    // volumeRatio 0.5, the sound's volume 0.8 and pitch 1.2, global volume 0.5.
    const Case cases[] = {
        {999.0f, 999.0f, 0.5f * 0.8f * 0.5f, 1.2f, 0.8f},
        {0.5f, 999.0f, 0.5f * 0.5f * 0.5f, 1.2f, 0.5f},
        {999.0f, 0.7f, 0.5f * 0.8f * 0.5f, 0.7f, 0.8f},
    };
    auto boom = Sound("Explosion", Channels::SFX_Explosion);
    boom->volumeRatio = 0.5f;
    boom->volume = 0.8f;
    boom->pitch = 1.2f;
    boom->loop = true;
    // A pool of one keeps the same player for every case. It must be allowed to override, because
    // the sound loops and would otherwise still hold the player when the next case starts.
    Manager* m = MakeManager({ChannelOf("Explosion", 1, true, {boom})}, 0.5f);
    AudioObject* player = m->ChannelList()[0].audioObjects[0].Get();
    for (const Case& c : cases) {
        m->Play(SFX_Explosion::Explosion, c.volume, c.pitch);
        EXPECT_FLOAT_EQ(player->Source()->Volume(), c.expectVolume);
        EXPECT_FLOAT_EQ(player->Source()->Pitch(), c.expectPitch);
        EXPECT_FLOAT_EQ(player->BaseVolume(), c.expectBase);
        EXPECT_TRUE(player->Source()->Loop());
    }
}

TEST_F(AudioManagerTest, ChangeVolumeClampsAndReachesOnlyPlayingPlayers) {
    auto impact = Sound("Impact", Channels::SFX_Impact);
    Manager* m = MakeManager({ChannelOf("Impact", 2, true, {impact})}, 0.5f);
    m->Play(impact, 0.6f);
    // The queue has turned once, so the playing player is at index 1 and the unused one at index
    // 0.
    AudioObject* playing = m->ChannelList()[0].audioObjects[1].Get();
    AudioObject* idle = m->ChannelList()[0].audioObjects[0].Get();
    float idleVolume = idle->Source()->Volume();

    // The 1.7 is clamped to 1, and the playing source is worked out again from its base volume:
    // 0.6 * 1 = 0.6. Before this call it was scaled by 0.5.
    m->ChangeVolume(1.7f);
    EXPECT_FLOAT_EQ(m->globalVolume, 1.0f);
    EXPECT_FLOAT_EQ(playing->Source()->Volume(), 0.6f);
    // An idle player keeps its old volume.
    EXPECT_FLOAT_EQ(idle->Source()->Volume(), idleVolume);
    // Negative input is clamped to 0, which silences the source.
    m->ChangeVolume(-2.0f);
    EXPECT_FLOAT_EQ(m->globalVolume, 0.0f);
    EXPECT_FLOAT_EQ(playing->Source()->Volume(), 0.0f);
}

TEST_F(AudioManagerTest, ClipChoiceFollowsTheShuffleMode) {
    AudioData data;
    data.audioClips = {Clip("a"), Clip("b"), Clip("c")};
    data.OnEnable();
    std::vector<std::string> order;
    // Four requests over three clips show that the order wraps back to the first clip.
    for (int i = 0; i < 4; ++i) order.push_back(data.GetAudioClipInOrder()->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "a"}));

    // The fixed seed makes the picks the same on every run. With two clips, avoiding a repeat
    // means strict alternation, so one repeat in the twelve picks fails the test.
    Random::InitState(7);
    AudioData two;
    two.audioClips = {Clip("x"), Clip("y")};
    two.OnEnable();
    std::string previous;
    for (int i = 0; i < 12; ++i) {
        std::string picked = two.GetRandomAudioClipWithoutRepetition()->Name();
        EXPECT_NE(picked, previous);
        previous = picked;
    }

    // With a single clip a repeat cannot be avoided, so the method has to return that clip again
    // instead of searching for a different one.
    AudioData one;
    one.audioClips = {Clip("only")};
    one.OnEnable();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(one.GetRandomAudioClipWithoutRepetition()->Name(), "only");
}

TEST_F(AudioManagerTest, MutingReachesKnownPlayersOnlyAndIsNotRemembered) {
    auto impact = Sound("Impact", Channels::SFX_Impact);
    auto boom = Sound("Explosion", Channels::SFX_Explosion);
    Manager* m = MakeManager(
        {ChannelOf("Impact", 1, true, {impact}), ChannelOf("Explosion", 1, true, {boom})});
    m->Mute(Channels::SFX_Impact, true);
    EXPECT_TRUE(SourceOf(m->ChannelList()[0], 0).Mute());
    EXPECT_FALSE(SourceOf(m->ChannelList()[1], 0).Mute());

    m->MuteAllChannels(true);
    // Playing does not lift the mute: the source runs, silently. Mute and playback are separate
    // states, which is why both are checked.
    m->Play(boom);
    EXPECT_TRUE(SourceOf(m->ChannelList()[1], 0).Mute());
    EXPECT_TRUE(SourceOf(m->ChannelList()[1], 0).IsPlaying());

    // A standalone player joins on its first spatial sound, unmuted.
    auto spatial = Sound("Impact", Channels::SFX_Impact);
    spatial->spatialBlend = 1.0f;
    // This player is created after MuteAllChannels, when the manager does not know it yet, so the
    // mute has not touched it.
    auto* standalone = GameObject::Create("Speaker")->AddComponent<AudioObject>();
    m->PlaySpatialized(spatial, standalone);
    // Joining appends the player to the manager's full list, behind the channel players.
    EXPECT_EQ(m->AllAudioObjects().back().Get(), standalone);
    EXPECT_FALSE(standalone->Source()->Mute());
    EXPECT_FLOAT_EQ(standalone->Source()->SpatialBlend(), 1.0f);
    // StopAll reaches the standalone player too, although it belongs to no channel.
    m->StopAll();
    EXPECT_FALSE(standalone->Source()->IsPlaying());
}

TEST_F(AudioManagerTest, PauseResumeAndStopReachTheFirstHolderInQueueOrder) {
    auto impact = Sound("Impact", Channels::SFX_Impact);
    Manager* m = MakeManager({ChannelOf("Impact", 3, true, {impact})});
    m->Play(impact);  // player 1, now at the tail
    m->Play(impact);  // player 2
    // Queue: 3, 1, 2; player 3 holds nothing, so player 1 is the first holder.
    AudioObject* p1 = m->ChannelList()[0].audioObjects[1].Get();
    AudioObject* p2 = m->ChannelList()[0].audioObjects[2].Get();

    // Both players hold the same sound, but one call affects one player. Pausing and resuming do
    // not turn the queue, so the later calls find player 1 first again.
    m->Pause(impact);
    EXPECT_TRUE(p1->Source()->IsPaused());
    EXPECT_TRUE(p2->Source()->IsPlaying());
    // Resume goes by ID string and Stops by enumerator, after Pause went by the sound object. All
    // three lead to the same sound.
    m->Resume("Impact");
    EXPECT_TRUE(p1->Source()->IsPlaying());
    m->Stops(SFX_Impact::Impact);
    EXPECT_FALSE(p1->Source()->IsPlaying());
    EXPECT_TRUE(p2->Source()->IsPlaying());
}

TEST_F(AudioManagerTest, FailuresAreWarnedWithTheirFixedTexts) {
    auto impact = Sound("Impact", Channels::SFX_Impact);
    // No channel of this manager has this sound's enum value, so there is no player that could
    // take it.
    auto orphan = Sound("Explosion", Channels::SFX_Explosion);
    Manager* m = MakeManager({ChannelOf("Impact", 1, true, {impact})});
    m->Play("Nope");
    m->PlaySpatialized("Nope", GameObject::Create("S")->AddComponent<AudioObject>());
    // The expected warning is about the unknown sound, not about the null player.
    m->PlaySpatialized(SFX_Throw::Throw_Heavy, nullptr);
    m->Pause("Nope");
    m->Resume(SFX_Throw::Throw_Medium);
    m->Stop("Nope");
    m->Play(orphan);
    m->Pause(impact);  // known, but no player holds it
    m->Stop(orphan);

    const char* expected[] = {
        "(Play) Nope AudioData ID was not found.",
        "(Play Spatialized) Nope AudioData ID was not found.",
        "(Play Spatialized) Throw_Heavy AudioData was not found or is not an audio enum value.",
        "(Pause) Nope AudioData ID was not found.",
        "(Resume) Throw_Medium AudioData was not found or is not an audio enum value.",
        "(Stop) Nope AudioData ID was not found.",
        "(Play) Explosion AudioData was not found.",
        "(Pause) Impact AudioData was not found or was not currently playing.",
        "(Stop) Explosion AudioData was not found or was not currently playing.",
    };
    // Each text must appear exactly once, and the total of nine warnings below rules out extra
    // ones. The wording depends on how the sound was named: by ID string, by enumerator or by
    // object.
    for (const char* text : expected) EXPECT_EQ(log->Count(text), 1) << text;
    EXPECT_EQ(log->CountLevel(LogLevel::Warning), 9);

    // A player without a sound logs an error instead of a warning, so it is counted by itself.
    auto* bare = GameObject::Create("Bare")->AddComponent<AudioObject>();
    bare->Play();
    EXPECT_TRUE(
        log->Contains("there is no AudioData attached to \"Bare\" AudioObject. Can't play audio."));
    EXPECT_EQ(log->CountLevel(LogLevel::Error), 1);
}

TEST_F(AudioManagerTest, APlayOfASpatialSoundThroughAChannelWarnsButPlays) {
    auto spatial = Sound("Impact", Channels::SFX_Impact);
    spatial->spatialBlend = 1.0f;
    Manager* m = MakeManager({ChannelOf("Impact", 1, true, {spatial})});
    // The warning is advice only: the sound still starts on the channel's player.
    m->Play(spatial);
    EXPECT_TRUE(SourceOf(m->ChannelList()[0], 0).IsPlaying());
    EXPECT_TRUE(
        log->Contains("You are currently playing a spatialized audio (Impact) without using "
                      "the method \"PlaySpatialized\""));
}

TEST_F(AudioManagerTest, AManagerMadeOnDemandIsNamedAfterItsTypeAndHasNoChannels) {
    // No manager has been made in this test, so Instance() creates one, with no channels and a
    // global volume of 0.
    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject().Name(), "PellmarkTools.AudioManager.AudioManager");
    EXPECT_TRUE(m->ChannelList().empty());
    EXPECT_EQ(m->globalVolume, 0.0f);
    // With no channels to search, the play ends in the usual warning.
    m->Play(Sound("Impact", Channels::SFX_Impact));
    EXPECT_TRUE(log->Contains("(Play) Impact AudioData was not found."));
}

TEST_F(AudioManagerTest, ChannelsAndSoundsComeFromTheSceneFile) {
    std::shared_ptr<AudioClip> throwClip = Clip("throw"), boomClip = Clip("boom");
    // The clips are registered under the paths the JSON refers to, before the scene is loaded.
    Assets::Register<AudioClip>("sounds/throw", throwClip);
    Assets::Register<AudioClip>("sounds/boom", boomClip);
    // This sound lives in a content file of its own and the scene refers to it by name, while
    // Throw_Light is written out inside the scene. Both forms have to work in audioDataList.
    WriteContent("audio/Explosion.json",
                 R"({"audioClip": "sounds/boom", "channel": "SFX_Explosion", "volume": 0.9})");
    WriteContent("scenes/Main.json", R"({"objects": [{"id": 1, "name": "Audio", "components": [
        {"type": "AudioManager", "globalVolume": 0.8, "channelsData": [
          {"name": "Throw", "maxAudioSources": 2, "canOverride": true, "audioDataList": [
            {"name": "Throw_Light", "audioClip": "sounds/throw", "channel": "SFX_Throw",
             "pitch": 1.1, "shuffleMode": "Order"}]},
          {"name": "Explosion", "maxAudioSources": 1, "audioDataList": ["Explosion"]}]}]}]})");
    ASSERT_NE(SceneManager::LoadSceneNow("Main"), nullptr);
    // Loading errors are ruled out first, so that a later mismatch points to the values and not to
    // a failed read.
    EXPECT_EQ(log->CountLevel(LogLevel::Error), 0);

    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->ChannelList().size(), 2u);
    EXPECT_EQ(m->ChannelList()[1].channel, Channels::SFX_Explosion);
    m->Play(SFX_Throw::Throw_Light);
    m->Play(SFX_Explosion::Explosion);
    // Throw has two players, so the one just used is at index 1. Explosion has one, which stays at
    // index 0.
    AudioSource& thrower = SourceOf(m->ChannelList()[0], 1);
    AudioSource& blast = SourceOf(m->ChannelList()[1], 0);
    EXPECT_EQ(thrower.Clip(), throwClip);
    EXPECT_FLOAT_EQ(thrower.Pitch(), 1.1f);
    // The scene gives this sound no volume, and the result equals the global 0.8. The explosion's
    // 0.9 is scaled by it to 0.72.
    EXPECT_FLOAT_EQ(thrower.Volume(), 0.8f);
    EXPECT_EQ(blast.Clip(), boomClip);
    EXPECT_FLOAT_EQ(blast.Volume(), 0.9f * 0.8f);
}

}  // namespace
