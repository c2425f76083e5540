/*
 * Routes requests for sounds to pooled players. Awake builds the pools from the scene's channel
 * data; after that, requests by text ID resolve through FindByName and continue in the overload
 * that takes the sound itself. Play picks a channel by the sound's own channel value and rotates
 * that channel's queue, and Pause, Resume and Stop search the same queue through Hold. Volume,
 * mute and StopAll instead walk the flat list of players, which also holds those registered from
 * outside.
 */
#include "toolkit/audio/AudioManager.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace PellmarkTools::AudioManager {

RUBBLE_REGISTER_COMPONENT(AudioManager, Core::DesignPatterns::SingletonBase, [](TypeInfo& t) {
    t.Field("globalVolume", &AudioManager::globalVolume)
        .Field("channelsData", &AudioManager::channelsData);
})

namespace {

constexpr int kMinAudioSources = 1;
constexpr int kMaxAudioSources = 999;

// Lets the warnings name a sound that may be null.
std::string IdOf(const std::shared_ptr<AudioData>& sound) {
    return sound ? sound->ID() : "null";
}

}  // namespace

void AudioManager::ChannelData::Reflect(StructFields<ChannelData>& fields) {
    fields.Field("name", &ChannelData::name)
        .Field("maxAudioSources", &ChannelData::maxAudioSources)
        .Field("canOverride", &ChannelData::canOverride)
        .Field("audioDataList", &ChannelData::audioDataList);
}

void AudioManager::Play(const std::string& id, float volume, float pitch) {
    if (auto data = FindByName(id, "(Play)", false)) Play(data, volume, pitch);
}

// A null sound, a channel that was not built and an empty pool all end in the same warning. Past
// that check sound is known not to be null, since a channel is only looked for when there is one.
void AudioManager::Play(const std::shared_ptr<AudioData>& sound, float volume, float pitch) {
    Channel* channel = nullptr;
    if (sound) {
        for (Channel& c : _channels)
            if (c.channel == sound->channel) {
                // The first match wins, so if two entries share a channel value, only the pool of
                // the earlier one is used here.
                channel = &c;
                break;
            }
    }
    if (!channel || channel->audioObjects.empty()) {
        Log::Warning(Format("(Play) {0} AudioData was not found.", IdOf(sound)));
        return;
    }
    // Players take turns: the one used longest ago plays, whether or not it still sounds.
    Ref<AudioObject> player = channel->audioObjects.front();
    // The front was copied above because pop_front destroys the element. With players 1, 2, 3 the
    // queue becomes 2, 3, 1, so a fourth play in a row uses player 1 again.
    channel->audioObjects.pop_front();
    channel->audioObjects.push_back(player);
    if (AudioObject* p = player.Get()) p->Play(sound, volume, pitch);
    if (sound->spatialBlend != 0.0f)
        Log::Warning(
            Format("You are currently playing a spatialized audio ({0}) without using the method "
                   "\"PlaySpatialized\" which can result in weird and unwanted audio behaviours.",
                   sound->ID()));
}

void AudioManager::PlaySpatialized(const std::string& id, AudioObject* player, float volume,
                                   float pitch) {
    if (auto data = FindByName(id, "(Play Spatialized)", false))
        PlaySpatialized(data, player, volume, pitch);
}

void AudioManager::PlaySpatialized(const std::shared_ptr<AudioData>& sound, AudioObject* player,
                                   float volume, float pitch) {
    // Stops a build with assertions enabled; in a build without them the check below turns a null
    // player into a request that does nothing.
    assert(player && "PlaySpatialized needs a player");
    if (player) player->Play(sound, volume, pitch);
}

void AudioManager::Pause(const std::string& id) {
    if (auto data = FindByName(id, "(Pause)", false)) Pause(data);
}

void AudioManager::Pause(const std::shared_ptr<AudioData>& sound) {
    Hold(sound, HoldOperation::Pause);
}

void AudioManager::Resume(const std::string& id) {
    if (auto data = FindByName(id, "(Resume)", false)) Resume(data);
}

void AudioManager::Resume(const std::shared_ptr<AudioData>& sound) {
    Hold(sound, HoldOperation::Resume);
}

void AudioManager::Stop(const std::string& id) {
    if (auto data = FindByName(id, "(Stop)", false)) Stop(data);
}

void AudioManager::Stop(const std::shared_ptr<AudioData>& sound) {
    Hold(sound, HoldOperation::Stop);
}

void AudioManager::StopAll() {
    for (const Ref<AudioObject>& player : _allAudioObjects)
        if (AudioObject* p = player.Get()) p->Stop();
}

void AudioManager::ChangeVolume(float volume) {
    // The clamped value is stored first and then handed on, so 1.5 reaches the players as 1.
    globalVolume = std::clamp(volume, 0.0f, 1.0f);
    for (const Ref<AudioObject>& player : _allAudioObjects)
        if (AudioObject* p = player.Get()) p->ChangeVolume(globalVolume);
}

void AudioManager::Mute(Channels pChannel, bool mute) {
    // Goes by the channel stored on the player, so a registered player with the same channel value
    // is muted along with the pool.
    for (const Ref<AudioObject>& player : _allAudioObjects)
        if (AudioObject* p = player.Get(); p && p->channel == pChannel) p->Mute(mute);
}

void AudioManager::MuteAllChannels(bool mute) {
    for (const Ref<AudioObject>& player : _allAudioObjects)
        if (AudioObject* p = player.Get()) p->Mute(mute);
}

void AudioManager::AddAudioObject(AudioObject* player) {
    if (!player) return;
    // A linear search keeps the list free of repeats; otherwise a player registered twice would
    // receive each volume, mute and stop call twice.
    for (const Ref<AudioObject>& known : _allAudioObjects)
        if (known.Get() == player) return;
    _allAudioObjects.emplace_back(player);
}

void AudioManager::Awake() {
    // Must run first, because it decides whether this copy survives, and the check below reads
    // that decision.
    Singleton::Awake();
    // A duplicate that just destroyed itself builds nothing.
    if (IsDestroyQueued()) return;
    BuildChannels();
}

std::shared_ptr<AudioData> AudioManager::FindByName(const std::string& name, const char* operation,
                                                    bool fromEnum) const {
    // Compares with ID(), not the asset name, so a sound named "Throw Light" is found only as
    // "Throw_Light". If two sounds share an ID, the one listed first is returned.
    for (const std::shared_ptr<AudioData>& data : _allAudioData)
        if (data && data->ID() == name) return data;
    if (fromEnum)
        Log::Warning(Format("{0} {1} AudioData was not found or is not an audio enum value.",
                            operation, name));
    else
        Log::Warning(Format("{0} {1} AudioData ID was not found.", operation, name));
    return nullptr;
}

void AudioManager::BuildChannels() {
    // Sounds are collected in a pass of their own, so those of a channel that is skipped below can
    // still be found by ID. Null entries are collected too, which is why FindByName tests for
    // them.
    for (const ChannelData& data : channelsData)
        _allAudioData.insert(_allAudioData.end(), data.audioDataList.begin(),
                             data.audioDataList.end());
    for (const ChannelData& data : channelsData) {
        if (data.audioDataList.empty() || !data.audioDataList.front()) {
            Log::Error(
                Format("AudioManager: channel \"{0}\" has no first sound to take its "
                       "channel from; it gets no players.",
                       data.name));
            continue;
        }
        Channel channel;
        // Only the first sound decides. A later sound in the same list with another channel value
        // is played by the channel matching its own value, not by this one.
        channel.channel = data.audioDataList.front()->channel;
        GameObject* channelObject = GameObject::Create(data.name, &transform());
        // An authored 0 or negative size still gives one player.
        int count = std::clamp(data.maxAudioSources, kMinAudioSources, kMaxAudioSources);
        // Counts from 1 because the number goes into the object's name: size 2 under "Steps" gives
        // "Steps_1" and "Steps_2".
        for (int k = 1; k <= count; ++k) {
            GameObject* host =
                GameObject::Create(Format("{0}_{1}", data.name, k), &channelObject->transform());
            auto* player = host->AddComponent<AudioObject>();
            player->canOverride = data.canOverride;
            player->channel = channel.channel;
            channel.audioObjects.emplace_back(player);
        }
        // Has to happen before the move below, which gives the channel's queue away.
        _allAudioObjects.insert(_allAudioObjects.end(), channel.audioObjects.begin(),
                                channel.audioObjects.end());
        _channels.push_back(std::move(channel));
    }
}

// Acts on one player at most. The queue's head was used longest ago: if players 1 and 2 of three
// have both played the sound, the queue is 3, 1, 2 and player 1 is chosen. Players registered
// through AddAudioObject are not in these queues, so they are not reached from here.
void AudioManager::Hold(const std::shared_ptr<AudioData>& sound, HoldOperation operation) {
    if (sound) {
        for (const Channel& channel : _channels) {
            // Continues past other channels and, unlike Play, also searches later channels with
            // the same value when an earlier one has no match.
            if (channel.channel != sound->channel) continue;
            // A snapshot, head first: the player nearer the head wins.
            std::deque<Ref<AudioObject>> snapshot = channel.audioObjects;
            for (const Ref<AudioObject>& player : snapshot) {
                AudioObject* p = player.Get();
                // Compares the shared object, not the ID, so a different sound with the same ID
                // does not match.
                if (!p || p->currentAudioData != sound) continue;
                switch (operation) {
                    case HoldOperation::Pause:
                        p->Pause();
                        break;
                    case HoldOperation::Resume:
                        p->Resume();
                        break;
                    case HoldOperation::Stop:
                        p->Stop();
                        break;
                }
                return;
            }
        }
    }
    // Reached when no player held the sound or the sound is null. The labels match those the
    // text-ID overloads pass to FindByName, so both warnings read alike.
    const char* name = operation == HoldOperation::Pause    ? "(Pause)"
                       : operation == HoldOperation::Resume ? "(Resume)"
                                                            : "(Stop)";
    Log::Warning(
        Format("{0} {1} AudioData was not found or was not currently playing.", name, IdOf(sound)));
}

}  // namespace PellmarkTools::AudioManager
