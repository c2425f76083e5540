/*
 * Checks that audio sources and the listener keep their own play state and mirror it into OpenAL,
 * which the tests read back directly. Most tests share a fixture that owns an engine with a fixed
 * frame time, so clip times are expected to follow the number of frames run rather than the wall
 * clock. Calls such as Play, Pause or SetVolume are checked at once, while positions and
 * destruction are checked after a Tick. The last two tests build their own engines, because they
 * vary whether there is an output device and expect the play state to advance the same way without
 * one.
 */
#include <AL/al.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace {

// A frame time that adds up exactly in floating point: 8 frames make 0.125 s.
constexpr float kFrame = 1.0f / 64.0f;

// At 8000 samples a second, 0.125 s gives 1000 samples. Lengths used here should be exact in
// binary, since the cast to size_t drops any fraction.
std::shared_ptr<AudioClip> Silence(const char* name, float seconds) {
    return AudioClip::FromSamples(name, std::vector<float>(size_t(seconds * 8000), 0.0f), 8000);
}

ALint AlState(const AudioSource& s) {
    // Zero is none of the AL source states, so a query that writes nothing cannot pass for a real
    // state.
    ALint state = 0;
    alGetSourcei(s.AlSource(), AL_SOURCE_STATE, &state);
    return state;
}

float AlFloat(const AudioSource& s, ALenum what) {
    // Gain and pitch are never negative in OpenAL, so -1 left in place shows that the query
    // failed.
    float v = -1;
    alGetSourcef(s.AlSource(), what, &v);
    return v;
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, const char* name = "speaker") {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        return s;
    }

    // Declared before the engine so that it is built first and destroyed last, and covers what the
    // engine logs while starting and stopping.
    LogCapture log_;
    Engine engine_{EngineConfig{.fixedFrameTime = kFrame}};
    // Long enough that the real-time mixer never finishes it during a test.
    std::shared_ptr<AudioClip> long_ = Silence("long", 4.0f);
    // Exactly 8 frames of kFrame, so the clip's end falls on a frame boundary.
    std::shared_ptr<AudioClip> short_ = Silence("short", 0.125f);
};

}  // namespace

TEST_F(AudioSourceTest, NullBackendOpensARealDevice) {
    // CTest runs with OpenAL Soft's null backend: the OpenAL path must be live, not the fallback.
    ASSERT_TRUE(AudioDevice::Current().HasOutput()) << "run with ALSOFT_DRIVERS=null";
    EXPECT_FALSE(AudioDevice::Current().DeviceName().empty());
    AudioSource* s = MakeSource(long_);
    s->Play();
    // 0 stands for having no AL source, as the silent test below expects when there is no device.
    ASSERT_NE(s->AlSource(), 0u);
    EXPECT_TRUE(alIsSource(s->AlSource()));
    EXPECT_EQ(AlState(*s), AL_PLAYING);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(AudioSourceTest, ShortClipStopsAfterItsLength) {
    AudioSource* once = MakeSource(short_);
    AudioSource* looped = MakeSource(short_, "looped");
    looped->SetLoop(true);
    once->Play();
    looped->Play();
    ASSERT_TRUE(once->IsPlaying());
    // 7 frames are 0.109375 s, still short of 0.125 s; the Tick below brings the clock to the full
    // length.
    engine_.RunFrames(7);
    EXPECT_TRUE(once->IsPlaying());
    EXPECT_FLOAT_EQ(once->Time(), 7 * kFrame);
    engine_.Tick();
    EXPECT_FALSE(once->IsPlaying());
    // Finishing rewinds the clock to zero rather than leaving it at the clip's length.
    EXPECT_EQ(once->Time(), 0.0f);
    EXPECT_EQ(AlState(*once), AL_STOPPED);
    // A looping source wraps around instead; pitch 2 runs its clock twice as fast.
    looped->SetPitch(2.0f);
    // The looping source has also run 8 frames and so wrapped to exactly 0. Three frames at double
    // speed then give 6/64 = 0.09375 s, which is below the length, so no second wrap enters the
    // expected time.
    engine_.RunFrames(3);
    EXPECT_TRUE(looped->IsPlaying());
    EXPECT_FLOAT_EQ(looped->Time(), 3 * 2 * kFrame);
    EXPECT_EQ(AlFloat(*looped, AL_PITCH), 2.0f);
    ALint looping = 0;
    alGetSourcei(looped->AlSource(), AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_TRUE);
}

TEST_F(AudioSourceTest, PauseUnPauseAndStop) {
    AudioSource* s = MakeSource(long_);
    s->Play();
    engine_.RunFrames(4);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    EXPECT_EQ(AlState(*s), AL_PAUSED);
    // These frames must not count: the time stays at 4 frames here and reaches 6, not 16, after
    // the two frames that follow UnPause.
    engine_.RunFrames(10);
    EXPECT_FLOAT_EQ(s->Time(), 4 * kFrame);
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(AlState(*s), AL_PLAYING);
    engine_.RunFrames(2);
    EXPECT_FLOAT_EQ(s->Time(), 6 * kFrame);
    // Play continues a paused clip but restarts a playing one.
    s->Pause();
    s->Play();
    EXPECT_FLOAT_EQ(s->Time(), 6 * kFrame);
    s->Play();
    EXPECT_EQ(s->Time(), 0.0f);
    EXPECT_EQ(AlState(*s), AL_PLAYING);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_FALSE(s->IsPaused());
    EXPECT_EQ(AlState(*s), AL_STOPPED);
    s->UnPause();  // only a paused source continues
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(AudioSourceTest, VolumePitchAndMuteReachTheAlSource) {
    AudioSource* s = MakeSource(long_);
    s->SetVolume(0.25f);
    s->SetPitch(1.5f);
    s->Play();
    EXPECT_FLOAT_EQ(AlFloat(*s, AL_GAIN), 0.25f);
    EXPECT_FLOAT_EQ(AlFloat(*s, AL_PITCH), 1.5f);
    s->SetMute(true);
    EXPECT_EQ(AlFloat(*s, AL_GAIN), 0.0f);
    EXPECT_TRUE(s->IsPlaying());
    s->SetVolume(0.5f);  // a muted source stays silent while its volume changes
    EXPECT_EQ(AlFloat(*s, AL_GAIN), 0.0f);
    s->SetMute(false);
    EXPECT_FLOAT_EQ(AlFloat(*s, AL_GAIN), 0.5f);
    // Volume is clamped to 1, both in the value read back and in the gain given to OpenAL.
    s->SetVolume(7.0f);
    EXPECT_EQ(s->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(AlFloat(*s, AL_GAIN), 1.0f);
    // The game's volume is the listener's gain.
    AudioListener::SetVolume(0.3f);
    float gain = -1;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.3f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.3f);
}

TEST_F(AudioSourceTest, SpatialSourcesAndTheListenerFollowTheirObjects) {
    AudioSource* flat = MakeSource(long_, "flat");
    AudioSource* placed = MakeSource(long_, "placed");
    placed->SetSpatialBlend(1.0f);
    placed->transform().SetPosition({1, 2, 3});
    auto* camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->transform().SetPosition({7, 1, 0});
    // Yawed 90 degrees the camera looks along +X, which OpenAL's frame keeps as +X.
    camera->transform().SetEulerAngles({0, 90, 0});
    flat->Play();
    placed->Play();
    // The tick copies the object transforms to OpenAL, so the listener is read only after it.
    engine_.Tick();
    auto listener = [](ALenum what) {
        float v[6] = {};
        alGetListenerfv(what, v);
        // Orientation is six floats, the forward vector and then the up vector; position is three.
        return std::vector<float>(v, v + (what == AL_ORIENTATION ? 6 : 3));
    };
    EXPECT_EQ(listener(AL_POSITION), (std::vector<float>{7, 1, 0}));
    std::vector<float> facing = listener(AL_ORIENTATION);
    // Compared with a tolerance because the rotation goes through rounded trigonometry. Index 4 is
    // the y of the up vector, which a yaw leaves at 1.
    EXPECT_NEAR(facing[0], 1.0f, 1e-5f);
    EXPECT_NEAR(facing[2], 0.0f, 1e-5f);
    EXPECT_NEAR(facing[4], 1.0f, 1e-5f);
    // An AudioListener takes over from the camera.
    auto* ear = GameObject::Create("ear")->AddComponent<AudioListener>();
    ear->transform().SetPosition({-4, 0, 5});
    // Moved after Play, so the check below also shows that a playing source's position is
    // refreshed by the tick.
    placed->transform().SetPosition({2, 0, 6});
    engine_.Tick();
    auto source3 = [](const AudioSource& s, ALenum what) {
        float v[3] = {};
        alGetSource3f(s.AlSource(), what, &v[0], &v[1], &v[2]);
        return std::vector<float>(v, v + 3);
    };
    ALint relative = -1;
    alGetSourcei(placed->AlSource(), AL_SOURCE_RELATIVE, &relative);
    EXPECT_EQ(relative, AL_FALSE);
    // OpenAL is right-handed: our +Z forward is its -Z.
    EXPECT_EQ(source3(*placed, AL_POSITION), (std::vector<float>{2, 0, -6}));
    alGetSourcei(flat->AlSource(), AL_SOURCE_RELATIVE, &relative);
    EXPECT_EQ(relative, AL_TRUE);
    // Being relative to the listener, the origin means right at the listener, so a flat source is
    // not placed in the world.
    EXPECT_EQ(source3(*flat, AL_POSITION), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(listener(AL_POSITION), (std::vector<float>{-4, 0, -5}));
    // An unrotated listener faces our +Z, hence forward (0, 0, -1) and up (0, 1, 0).
    EXPECT_EQ(listener(AL_ORIENTATION), (std::vector<float>{0, 0, -1, 0, 1, 0}));
}

TEST_F(AudioSourceTest, DestroyFreesTheAlSourceAndUnusedBuffers) {
    // The test keeps no pointer of its own to this clip; a copy held here would keep it alive and
    // spoil the buffer check at the end.
    AudioSource* s = MakeSource(Silence("once", 1.0f));
    s->Play();
    // The AL names are copied out now because s must not be used once its object is destroyed.
    unsigned id = s->AlSource();
    ALint buffer = 0;
    alGetSourcei(id, AL_BUFFER, &buffer);
    ASSERT_TRUE(alIsBuffer(ALuint(buffer)));
    Object::Destroy(&s->gameObject());
    // Destroy only marks the object; the tick carries it out.
    engine_.Tick();
    EXPECT_FALSE(alIsSource(id));
    // The clip died with its only user, so its buffer goes at the next frame.
    engine_.Tick();
    EXPECT_FALSE(alIsBuffer(ALuint(buffer)));
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDisabling) {
    GameObject* go = GameObject::Create("later");
    // Deactivated before the component is added, so that nothing can start until SetActive(true)
    // below.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->SetClip(long_);
    s->SetPlayOnAwake(true);
    s->Play();  // an inactive source cannot play
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(log_.Count("cannot play the disabled audio source on 'later'"), 1);
    go->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    s->SetEnabled(false);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(AlState(*s), AL_STOPPED);
    // Turned off so that enabling cannot start the clip afresh; the check then shows that the play
    // cut off by disabling is not resumed.
    s->SetPlayOnAwake(false);
    s->SetEnabled(true);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, GlobalPauseHoldsEverySource) {
    AudioSource* a = MakeSource(long_, "a");
    AudioSource* b = MakeSource(long_, "b");
    a->Play();
    engine_.RunFrames(2);
    AudioListener::SetPaused(true);
    // Starting during the global pause counts as playing, but the clock waits at 0.
    b->Play();
    engine_.RunFrames(5);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_FLOAT_EQ(a->Time(), 2 * kFrame);
    EXPECT_EQ(b->Time(), 0.0f);
    EXPECT_EQ(AlState(*a), AL_PAUSED);
    // Only excludes playing, since a source that has not started yet need not be in the paused
    // state.
    EXPECT_NE(AlState(*b), AL_PLAYING);
    // Both sources resume within this call, before another frame runs.
    AudioListener::SetPaused(false);
    EXPECT_EQ(AlState(*a), AL_PLAYING);
    EXPECT_EQ(AlState(*b), AL_PLAYING);
    engine_.Tick();
    EXPECT_FLOAT_EQ(a->Time(), 3 * kFrame);
}

// Uses no fixture, because the silent setting has to be in place before the engine is built.
TEST(AudioSilentTest, NoDeviceKeepsTheStateAndLogsOnce) {
    struct Case {
        const char* label;
        bool forceSilent;
        bool headless;
    };
    for (Case c : {Case{"forced", true, false}, Case{"headless", false, true}}) {
        SCOPED_TRACE(c.label);
        AudioDevice::SetForceSilent(c.forceSilent);
        {
            LogCapture log;
            Engine engine(EngineConfig{.fixedFrameTime = kFrame, .headless = c.headless});
            auto clip = Silence("short", 0.125f);
            auto* a = GameObject::Create("a")->AddComponent<AudioSource>();
            auto* b = GameObject::Create("b")->AddComponent<AudioSource>();
            a->SetClip(clip);
            b->SetClip(clip);
            a->Play();
            b->Play();
            EXPECT_FALSE(AudioDevice::Current().HasOutput());
            EXPECT_EQ(a->AlSource(), 0u);
            // Two sources were played, yet the notice appears once.
            EXPECT_EQ(log.Count("running silent"), 1);
            // The clip lasts 8 frames. Source a runs 3 + 4 + 1 and ends at the first Tick; b
            // stands still for 5 of those, then needs 4 + 1 more after its first 3.
            engine.RunFrames(3);
            b->Pause();
            engine.RunFrames(4);
            EXPECT_TRUE(a->IsPlaying());
            EXPECT_TRUE(b->IsPaused());
            EXPECT_FLOAT_EQ(b->Time(), 3 * kFrame);
            engine.Tick();
            EXPECT_FALSE(a->IsPlaying());
            b->UnPause();
            engine.RunFrames(4);
            EXPECT_TRUE(b->IsPlaying());
            engine.Tick();
            EXPECT_FALSE(b->IsPlaying());
        }
        // The setting is static and outlives the engine, so it is cleared for the next case and
        // for later tests; the inner block has destroyed the engine by now.
        AudioDevice::SetForceSilent(false);
    }
}

TEST(AudioSilentTest, DeferredClipsAreComputedOnlyWhenADeviceCanPlayThem) {
    struct Case {
        const char* label;
        bool headless;
        bool computed;
    };
    for (Case c : {Case{"headless", true, false}, Case{"null device", false, true}}) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        Engine engine(EngineConfig{.fixedFrameTime = kFrame, .headless = c.headless});
        // 0.125 s at 8 kHz, as the silent test's clip.
        auto clip = AudioClip::Deferred("later", 1000, 8000,
                                        [] { return std::vector<float>(1000, 0.25f); });
        ASSERT_TRUE(clip);
        // The length comes from the declared 1000 frames at 8000 Hz, before the function has made
        // any samples.
        EXPECT_FLOAT_EQ(clip->Length(), 0.125f);
        auto* a = GameObject::Create("a")->AddComponent<AudioSource>();
        a->SetClip(clip);
        a->Play();
        EXPECT_TRUE(a->IsPlaying());
        // With a device, Play has the samples made; headless, they are still not made even after
        // the clip has played to its end.
        EXPECT_EQ(clip->SoundMade(), c.computed);
        engine.RunFrames(7);
        EXPECT_TRUE(a->IsPlaying()) << "the play state follows the declared length";
        engine.Tick();
        EXPECT_FALSE(a->IsPlaying());
        EXPECT_EQ(clip->SoundMade(), c.computed);
    }
}
