#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

// Helpers that write scene and template documents (the format SceneSerializer reads) with
// keys in a readable order and numbers rounded to 0.1 mm, so generated files are compact,
// stable and easy to diff.
class SceneJson {
public:
    using Json = nlohmann::ordered_json;

    // A number rounded to four decimals.
    static Json Number(float v);
    // [x, y, z] rounded to four decimals.
    static Json Vec(const Vector3& v);
    // "#RRGGBB" (or "#RRGGBBAA" when not opaque).
    static Json Hex(const Color& c);
    // A new object entry with its name (and id when above 0).
    static Json Object(const std::string& name, int id = 0);
    // A new component entry of that type.
    static Json Component(const std::string& type);
    // Appends a component to an object entry.
    static void AddComponent(Json& object, Json component);
    // Appends a child object entry to an object entry.
    static void AddChild(Json& object, Json child);
    // A reference field value to the object with that id in the same file.
    static Json Ref(int id);
    // A particle field's random range: {"min", "max"}.
    static Json Range(float min, float max);
    // A particle system's burst list with one burst of minCount to maxCount particles at the
    // time (seconds).
    static Json Burst(float time, int minCount, int maxCount);
    // A curve over normalised time: {"keys": [{"time", "value"}, ...]}.
    static Json Curve(std::initializer_list<std::pair<float, float>> keys);
    // A colour gradient over normalised time: {"keys": [{"time", "color"}, ...]}.
    static Json Gradient(std::initializer_list<std::pair<float, Color>> keys);
    // The text of a document as the generator writes it (tab-indented, one trailing newline).
    static std::string Dump(const Json& doc);
};
