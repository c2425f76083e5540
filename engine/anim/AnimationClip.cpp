/*
 * Holds keyed bone poses, samples them at a time and converts them to and from JSON. Reading walks
 * the document once and passes each usable row to the same Add methods that code-built clips use,
 * so both kinds end up with sorted channels. Each edit ends by drawing a new revision from a
 * counter shared by all clips, so a cache can detect an edit or a swapped clip with one
 * comparison. Sampling keeps no state: it finds the keys around a time and blends them. A loader
 * installed during static initialisation lets the asset registry find clips by name in the content
 * folder.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSerializer.h"

using nlohmann::json;

namespace {

// Starts at 1, so no constructed clip keeps the 0 its field begins with. Atomic, so clips edited
// on different threads still draw distinct numbers.
std::atomic<uint64_t> g_nextRevision{1};

void Fault(std::string_view source, const std::string& where, const std::string& what) {
    Log::Error("Anim: clip " + std::string(source) + ": " + where + ": " + what);
}

bool IsFinite(float v) {
    return std::isfinite(v);
}

// Reads [time, n numbers...] into out (time first); false when the entry has another shape.
bool ReadRow(const json& row, size_t n, float* out) {
    // n counts the time too: a position row is read with n = 4. The size must match exactly, which
    // is how FromJson tells a quaternion row (5) from an Euler row (4).
    if (!row.is_array() || row.size() != n) return false;
    // A failed read may leave the first entries of out overwritten, so out is meaningful only
    // after true.
    for (size_t i = 0; i < n; ++i) {
        if (!row[i].is_number()) return false;
        out[i] = row[i].get<float>();
        // A JSON number too big for a float, such as 1e300, can arrive here as infinity; it would
        // spoil the key order and the blends.
        if (!IsFinite(out[i])) return false;
    }
    return true;
}

// Keeps the channel sorted with one key per time, which Locate's binary search relies on. With
// keys at 0, 1 and 2, adding 1 overwrites the middle key and adding 1.5 inserts before 2.
template <typename Key>
void InsertKey(std::vector<Key>& keys, const Key& key) {
    auto it = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Key& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == key.time)
        *it = key;
    else
        keys.insert(it, key);
}

// The index of the last key at or before time and the blend towards the next one.
template <typename Key>
size_t Locate(const std::vector<Key>& keys, float time, float& blend) {
    // Outside the keyed range the blend stays 0, which tells Sample to use the one key and not to
    // read a next one.
    blend = 0.0f;
    if (time <= keys.front().time) return 0;
    if (time >= keys.back().time) return keys.size() - 1;
    // The two returns above guarantee a key on either side. With keys at 0, 1 and 3 and time 1.5,
    // the first later key is index 2, so i = 1, span = 2 and blend = 0.25.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
    size_t i = static_cast<size_t>(it - keys.begin()) - 1;
    float span = keys[i + 1].time - keys[i].time;
    blend = span > 0.0f ? (time - keys[i].time) / span : 0.0f;
    return i;
}

// Loads clips that nobody registered from the content folder.
std::shared_ptr<Asset> LoadAssetByName(const std::string& name) {
    std::filesystem::path path = AnimationClip::ContentPath(name);
    std::error_code ec;
    // A name without a file gives null here, before Load would log an error; the error_code
    // overload keeps filesystem errors from throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    return AnimationClip::Load(path);
}

// The bool exists only so that its initialiser runs and installs the loader.
[[maybe_unused]] const bool g_loaderInstalled = [] {
    Assets::SetLoader<AnimationClip>(LoadAssetByName);
    return true;
}();

}  // namespace

// Even an empty clip draws a revision, so two new clips never look like the same one.
AnimationClip::AnimationClip() {
    Touch();
}

// Only a document that is not an object is refused outright. An empty object gives a valid empty
// clip, and a faulty member costs just itself.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const json& doc, std::string_view source) {
    if (!doc.is_object()) {
        Fault(source, "document", "expected an object with \"curves\"");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        if (key == "length") {
            // The type is checked first because get throws on a string, for example. A length of 0
            // is accepted and leaves the duration to the last key.
            if (v.is_number() && v.get<float>() >= 0.0f && IsFinite(v.get<float>()))
                clip->SetLength(v.get<float>());
            else
                Fault(source, "length", "expected a number of seconds >= 0");
        } else if (key == "loop") {
            if (v.is_boolean())
                clip->SetLoop(v.get<bool>());
            else
                Fault(source, "loop", "expected a bool");
        } else if (key == "curves") {
            if (!v.is_array()) {
                Fault(source, "curves", "expected a list");
                continue;
            }
            for (size_t c = 0; c < v.size(); ++c) {
                const json& curve = v[c];
                std::string where = "curves[" + std::to_string(c) + "]";
                // contains must come before the indexing: [] with a missing key on a const json
                // object is undefined.
                if (!curve.is_object() || !curve.contains("path") || !curve["path"].is_string()) {
                    Fault(source, where, "expected an object with a \"path\" text");
                    continue;
                }
                // Entries that repeat a path merge into one curve, later keys replacing earlier
                // ones at equal times. An entry without a usable key creates no curve.
                std::string path = curve["path"].get<std::string>();
                for (auto ch = curve.begin(); ch != curve.end(); ++ch) {
                    const std::string& channel = ch.key();
                    if (channel == "path") continue;
                    std::string at = where + "." + channel;
                    bool rotation = channel == "rotation";
                    if (!rotation && channel != "position" && channel != "scale") {
                        Fault(source, at, "unknown channel (position, rotation or scale)");
                        continue;
                    }
                    if (!ch.value().is_array()) {
                        Fault(source, at, "expected a list of keys");
                        continue;
                    }
                    for (size_t k = 0; k < ch.value().size(); ++k) {
                        const json& row = ch.value()[k];
                        float f[5];
                        std::string keyAt = at + "[" + std::to_string(k) + "]";
                        if (rotation) {
                            if (ReadRow(row, 5, f)) {
                                Quaternion q{f[1], f[2], f[3], f[4]};
                                // Caught before AddRotationKey tries to normalise it. The bound is
                                // on the squared length, so it refuses lengths below about 1e-6.
                                if (Quaternion::Dot(q, q) < 1e-12f)
                                    Fault(source, keyAt, "a zero quaternion is no rotation");
                                else
                                    clip->AddRotationKey(path, f[0], q);
                            } else if (ReadRow(row, 4, f)) {
                                // Euler rows are converted on reading, so ToJson writes them back
                                // as quaternions.
                                clip->AddRotationKey(path, f[0],
                                                     Quaternion::Euler(f[1], f[2], f[3]));
                            } else {
                                Fault(source, keyAt,
                                      "expected [time, x, y, z, w] or [time, eulerX, eulerY, "
                                      "eulerZ]");
                            }
                        } else if (ReadRow(row, 4, f)) {
                            Vector3 value{f[1], f[2], f[3]};
                            if (channel == "position")
                                clip->AddPositionKey(path, f[0], value);
                            else
                                clip->AddScaleKey(path, f[0], value);
                        } else {
                            Fault(source, keyAt, "expected [time, x, y, z]");
                        }
                    }
                }
            }
        } else if (key == "events") {
            if (!v.is_array()) {
                Fault(source, "events", "expected a list");
                continue;
            }
            for (size_t e = 0; e < v.size(); ++e) {
                const json& ev = v[e];
                if (ev.is_object() && ev.contains("time") && ev["time"].is_number() &&
                    ev.contains("name") && ev["name"].is_string() &&
                    IsFinite(ev["time"].get<float>()))
                    clip->AddEvent(ev["time"].get<float>(), ev["name"].get<std::string>());
                else
                    Fault(source, "events[" + std::to_string(e) + "]",
                          "expected {\"time\": seconds, \"name\": text}");
            }
        } else {
            Fault(source, key, "unknown field (length, loop, curves or events)");
        }
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::filesystem::path& path) {
    std::optional<json> doc = SceneSerializer::ReadFile(path.string(), "Anim: clip");
    if (!doc) return nullptr;
    std::shared_ptr<AnimationClip> clip = FromJson(*doc, path.string());
    if (clip) clip->SetAssetName(path.stem().string());
    return clip;
}

// Without a running engine, as in a tool, the content folder fixed at build time is used.
std::filesystem::path AnimationClip::ContentPath(std::string_view name) {
    std::string relative = "anim/" + std::string(name) + ".json";
    if (Engine::HasCurrent()) return Engine::Current().ContentPath(relative);
    return std::filesystem::path(RUBBLE_CONTENT_DIR) / relative;
}

json AnimationClip::ToJson() const {
    json doc = json::object();
    // Written only when set, so a duration taken from the last key is still derived after reading
    // back.
    if (_length > 0.0f) doc["length"] = _length;
    doc["loop"] = _loop;
    json curves = json::array();
    for (const Curve& c : _curves) {
        json jc = json::object();
        jc["path"] = c.path;
        auto vectors = [](const std::vector<VectorKey>& keys) {
            json rows = json::array();
            for (const VectorKey& k : keys)
                rows.push_back({k.time, k.value.x, k.value.y, k.value.z});
            return rows;
        };
        if (!c.positions.empty()) jc["position"] = vectors(c.positions);
        if (!c.rotations.empty()) {
            json rows = json::array();
            for (const RotationKey& k : c.rotations)
                rows.push_back({k.time, k.value.x, k.value.y, k.value.z, k.value.w});
            jc["rotation"] = std::move(rows);
        }
        if (!c.scales.empty()) jc["scale"] = vectors(c.scales);
        curves.push_back(std::move(jc));
    }
    doc["curves"] = std::move(curves);
    if (!_events.empty()) {
        json events = json::array();
        // Braced pairs that start with a string become the members of a JSON object, so each event
        // is an object and not a nested list.
        for (const ClipEvent& e : _events) events.push_back({{"time", e.time}, {"name", e.name}});
        doc["events"] = std::move(events);
    }
    return doc;
}

bool AnimationClip::Save(const std::filesystem::path& path) const {
    if (SceneSerializer::WriteFile(path.string(), ToJson())) return true;
    Log::Error("Anim: cannot write clip file " + path.string());
    return false;
}

// The three key methods share one pattern: find or create the curve, insert in time order, then
// take a new revision so that cached bindings are rebuilt.
void AnimationClip::AddPositionKey(std::string_view path, float time, const Vector3& position) {
    InsertKey(CurveFor(path).positions, VectorKey{time, position});
    Touch();
}

void AnimationClip::AddRotationKey(std::string_view path, float time, const Quaternion& rotation) {
    // Unit input is kept as is, so a clip read back from its file is bit for bit the same.
    float lengthSquared = Quaternion::Dot(rotation, rotation);
    // The tolerance applies to the squared length: a quaternion of length 2 (squared 4) is
    // normalised, one at 1.0000005 is stored untouched.
    Quaternion q = std::fabs(lengthSquared - 1.0f) > 1e-6f ? rotation.Normalized() : rotation;
    InsertKey(CurveFor(path).rotations, RotationKey{time, q});
    Touch();
}

void AnimationClip::AddScaleKey(std::string_view path, float time, const Vector3& scale) {
    InsertKey(CurveFor(path).scales, VectorKey{time, scale});
    Touch();
}

void AnimationClip::AddEvent(float time, std::string name) {
    // Unlike keys, events at the same time are all kept, in the order they were added.
    auto it = std::upper_bound(_events.begin(), _events.end(), time,
                               [](float t, const ClipEvent& e) { return t < e.time; });
    _events.insert(it, ClipEvent{time, std::move(name)});
    Touch();
}

float AnimationClip::Length() const {
    if (_length > 0.0f) return _length;
    // The channels are sorted, so their last keys are enough. Events do not count: one placed
    // after the last key does not lengthen the clip.
    float last = 0.0f;
    for (const Curve& c : _curves) {
        if (!c.positions.empty()) last = std::max(last, c.positions.back().time);
        if (!c.rotations.empty()) last = std::max(last, c.rotations.back().time);
        if (!c.scales.empty()) last = std::max(last, c.scales.back().time);
    }
    return last;
}

void AnimationClip::SetLength(float seconds) {
    // With 0 as the first argument, NaN also becomes 0, since comparing with it is false.
    _length = std::max(0.0f, seconds);
    Touch();
}

void AnimationClip::SetLoop(bool loop) {
    _loop = loop;
    Touch();
}

Vector3 AnimationClip::Sample(const std::vector<VectorKey>& keys, float time) {
    float blend;
    size_t i = Locate(keys, time, blend);
    // Returning here also avoids reading keys[i + 1] when i is the last key.
    if (blend <= 0.0f) return keys[i].value;
    return Vector3::LerpUnclamped(keys[i].value, keys[i + 1].value, blend);
}

Quaternion AnimationClip::Sample(const std::vector<RotationKey>& keys, float time) {
    float blend;
    size_t i = Locate(keys, time, blend);
    if (blend <= 0.0f) return keys[i].value;
    return Quaternion::Slerp(keys[i].value, keys[i + 1].value, blend);
}

// The reference lasts only until another curve is added, since that may move the vector; callers
// use it at once.
AnimationClip::Curve& AnimationClip::CurveFor(std::string_view path) {
    for (Curve& c : _curves)
        if (c.path == path) return c;
    _curves.push_back(Curve{std::string(path), {}, {}, {}});
    return _curves.back();
}

void AnimationClip::Touch() {
    // A count per clip would not do: two clips could both stand at 3, and swapping one for the
    // other would leave stale bindings in use.
    _revision = g_nextRevision++;
}
