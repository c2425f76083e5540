#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

// Keyed local poses of bones over time. Each curve names one bone by its transform path relative
// to the animator's object ("Hips/Spine/Head"; "" is the animator's own object) and keys its
// local position and scale (blended linearly) and rotation (blended by slerp); a channel without
// keys is left to the bone. Clips are built in code or read from JSON; they are shared assets
// (controller states and the registry hold them through shared pointers).
//
// `Assets::Get<AnimationClip>("idle")` reads `<content>/anim/idle.json` unless a clip was
// registered under that name.
class AnimationClip : public Asset {
public:
    // A position or scale at a time in seconds.
    struct VectorKey {
        float time = 0.0f;
        Vector3 value;
    };
    // A rotation at a time in seconds.
    struct RotationKey {
        float time = 0.0f;
        Quaternion value;
    };
    // The keys of one bone, each channel sorted by time.
    struct Curve {
        std::string path;
        std::vector<VectorKey> positions;
        std::vector<RotationKey> rotations;
        std::vector<VectorKey> scales;
    };
    // A named mark the animator reports when its playhead passes the time (seconds).
    struct ClipEvent {
        float time = 0.0f;
        std::string name;
    };

    // An empty clip: no curves, length 0, not looping.
    AnimationClip();

    // Reads a clip from a JSON document; source names it in log lines. Null (with an error line)
    // when the document is not a clip; bad keys, curves or events are skipped with a line each.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& doc,
                                                   std::string_view source);
    // Reads a clip file; null (with an error line) when it is missing or malformed. The clip is
    // named after the file's stem.
    static std::shared_ptr<AnimationClip> Load(const std::filesystem::path& path);
    // The file that holds the clip of that asset name: `<content>/anim/<name>.json`.
    static std::filesystem::path ContentPath(std::string_view name);

    // The clip as a JSON document (rotations as quaternions, so reading it back is exact).
    nlohmann::json ToJson() const;
    // Writes the clip to a file, creating folders; false (with an error line) on failure.
    bool Save(const std::filesystem::path& path) const;

    // Keys the bone's local position at a time in seconds (a key at the same time is replaced).
    void AddPositionKey(std::string_view path, float time, const Vector3& position);
    // Keys the bone's local rotation at a time in seconds (a key at the same time is replaced).
    void AddRotationKey(std::string_view path, float time, const Quaternion& rotation);
    // Keys the bone's local scale at a time in seconds (a key at the same time is replaced).
    void AddScaleKey(std::string_view path, float time, const Vector3& scale);
    // Adds an event at a time in seconds.
    void AddEvent(float time, std::string name);

    // The duration in seconds: the length set, else the time of the last key (0 for no keys).
    float Length() const;
    // Sets the duration in seconds; 0 goes back to the last key's time.
    void SetLength(float seconds);
    // True when the clip starts again after its end (states may override it).
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    // The curves, one per bone, in the order they were first keyed.
    const std::vector<Curve>& Curves() const { return _curves; }
    // The events, sorted by time.
    const std::vector<ClipEvent>& Events() const { return _events; }
    // A number that changes on every edit and that no other clip shares (animators key their
    // cached bone bindings by it).
    uint64_t Revision() const { return _revision; }

    // The value of a position or scale channel at a time in seconds (clamped to the first and
    // last keys); the keys must not be empty.
    static Vector3 Sample(const std::vector<VectorKey>& keys, float time);
    // The value of a rotation channel at a time in seconds; the keys must not be empty.
    static Quaternion Sample(const std::vector<RotationKey>& keys, float time);

private:
    Curve& CurveFor(std::string_view path);
    void Touch();

    std::vector<Curve> _curves;
    std::vector<ClipEvent> _events;
    float _length = 0.0f;
    bool _loop = false;
    uint64_t _revision = 0;
};
