/*
 * Loads sounds from JSON and picks which clip of a multi-clip sound comes next. A sound reaches a
 * scene field by name, through the asset store and the loader registered here, or as an inline
 * object; both ways end in FromJson, which fills the reflected fields and then resets the clip
 * choice. The picking methods keep their position in the sound itself, so everything that shares a
 * sound also shares its sequence.
 */
#include "toolkit/audio/AudioData.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/EnumRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/SceneSerializer.h"

namespace PellmarkTools::AudioManager {

namespace {

// Sounds named in scene fields and not defined inline load from "audio/<name>.json".
std::shared_ptr<Asset> LoadAssetByName(const std::string& name) {
    // Runs from least to most specific: no engine or no such file returns null without a fault,
    // while a file that holds something other than an object is reported.
    if (!Engine::HasCurrent()) return nullptr;
    std::string path = Engine::Current().ContentPath(AudioData::kContentFolder + name + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    std::string label = "sound '" + name + "'";
    std::optional<nlohmann::json> doc = SceneSerializer::ReadFile(path, label);
    if (!doc) return nullptr;
    LoadContext ctx(label);
    if (!doc->is_object()) {
        ctx.Fault("expected a JSON object of fields");
        return nullptr;
    }
    return AudioData::FromJson(name, *doc, ctx);
}

// Runs during static initialisation, so enum names and loader are in place before scenes are read.
// The && sets the loader only if the enum registration returns true.
[[maybe_unused]] const bool kRegistered = EnumRegistry::RegisterSequential<ShuffleModes>(
                                              {"Order", "Random", "RandomWithoutRepetitions"}) &&
                                          [] {
                                              Assets::SetLoader<AudioData>(LoadAssetByName);
                                              return true;
                                          }();

}  // namespace

// Sounds can be looked up by enum member name, and such a name cannot contain blanks: "Throw
// Light" becomes "Throw_Light".
std::string AudioData::ID() const {
    std::string id = AssetName();
    std::replace(id.begin(), id.end(), ' ', '_');
    return id;
}

std::shared_ptr<AudioClip> AudioData::GetAudioClipInOrder() {
    if (audioClips.empty()) return nullptr;
    // audioClips is public and may have shrunk since the last call, so the stored index is checked
    // before use.
    if (_currentAudioClipIndex < 0 || _currentAudioClipIndex >= static_cast<int>(audioClips.size()))
        _currentAudioClipIndex = 0;
    std::shared_ptr<AudioClip> clip = audioClips[static_cast<size_t>(_currentAudioClipIndex)];
    ++_currentAudioClipIndex;
    // Wraps right away: with three clips, returning index 2 leaves 0 for the next call.
    if (_currentAudioClipIndex >= static_cast<int>(audioClips.size())) _currentAudioClipIndex = 0;
    return clip;
}

std::shared_ptr<AudioClip> AudioData::GetRandomAudioClip() {
    if (audioClips.empty()) return nullptr;
    // The index is valid because the upper bound of the integer range is excluded.
    return audioClips[static_cast<size_t>(Random::Range(0, static_cast<int>(audioClips.size())))];
}

std::shared_ptr<AudioClip> AudioData::GetRandomAudioClipWithoutRepetition() {
    // With one clip the pool is empty from the second pick on: the only clip repeats.
    if (_availableAudioClips.empty()) return _previousAudioClip;
    size_t index =
        static_cast<size_t>(Random::Range(0, static_cast<int>(_availableAudioClips.size())));
    std::shared_ptr<AudioClip> picked = _availableAudioClips[index];
    // The previous clip returns to the pool only after the draw, so it cannot be drawn twice
    // running. Appending leaves index valid for the erase. With A, B, C and index 1, B is picked
    // and A, C remain; if index 0 follows, A is picked and C, B remain.
    if (_previousAudioClip) _availableAudioClips.push_back(_previousAudioClip);
    _availableAudioClips.erase(_availableAudioClips.begin() + static_cast<std::ptrdiff_t>(index));
    _previousAudioClip = picked;
    return picked;
}

void AudioData::OnEnable() {
    _currentAudioClipIndex = 0;
    // The pool is a copy, so later changes to audioClips reach the random choice without
    // repetition only after another OnEnable.
    _availableAudioClips = audioClips;
    _previousAudioClip.reset();
}

void AudioData::Reflect(StructFields<AudioData>& fields) {
    fields.Field("multi", &AudioData::multi)
        .Field("audioClip", &AudioData::audioClip)
        .Field("shuffleMode", &AudioData::shuffleMode)
        .Field("audioClips", &AudioData::audioClips)
        .Field("channel", &AudioData::channel)
        .Field("playWhenCreated", &AudioData::playWhenCreated)
        .Field("loop", &AudioData::loop)
        .Field("volumeRatio", &AudioData::volumeRatio)
        .Field("volume", &AudioData::volume)
        .Field("pitch", &AudioData::pitch)
        .Field("spatialBlend", &AudioData::spatialBlend);
}

std::shared_ptr<AudioData> AudioData::FromJson(const std::string& name, const nlohmann::json& doc,
                                               LoadContext& ctx) {
    auto data = std::make_shared<AudioData>();
    data->SetAssetName(name);
    // Faults are reported under the context's field name, so each key is appended to the outer
    // path, as in "sound.volume", and the outer path is put back after the loop.
    std::string outer = ctx.FieldName();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == "name") continue;
        const FieldInfo* field = nullptr;
        for (const FieldInfo& f : field_detail::RecordFields<AudioData>())
            if (f.name == it.key()) field = &f;
        ctx.FieldName() = outer.empty() ? it.key() : outer + "." + it.key();
        // An unknown key is a fault but does not stop the loop; the other fields are still read.
        if (!field)
            ctx.Fault("unknown field");
        else
            field->read(data.get(), it.value(), ctx);
    }
    ctx.FieldName() = outer;
    // Must follow the field reads, because it copies the audioClips they filled.
    data->OnEnable();
    return data;
}

}  // namespace PellmarkTools::AudioManager

void FieldTraits<std::shared_ptr<PellmarkTools::AudioManager::AudioData>>::Read(
    std::shared_ptr<Data>& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (j.is_string()) {
        v = Assets::Get<Data>(j.get<std::string>());
        if (!v) ctx.Fault("unknown sound '" + j.get<std::string>() + "'");
        return;
    }
    if (j.is_object()) {
        auto name = j.find("name");
        if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
            // Returns without touching v, so the field keeps the value it had.
            ctx.Fault("an inline sound needs a \"name\"");
            return;
        }
        v = Data::FromJson(name->get<std::string>(), j, ctx);
        // Registered after reading, so later fields can refer to this sound by name alone.
        Assets::Register<Data>(name->get<std::string>(), v);
        return;
    }
    ctx.Fault(std::string("expected a sound name or an inline sound, found ") +
              field_detail::KindName(j));
}

void FieldTraits<std::shared_ptr<PellmarkTools::AudioManager::AudioData>>::Write(
    const std::shared_ptr<Data>& v, nlohmann::json& out, SaveContext&) {
    // Only the name is written, also for a sound that was defined inline; its other fields are not
    // saved here.
    if (v)
        out = v->AssetName();
    else
        out = nullptr;
}
