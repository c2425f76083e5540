/*
 * Builds the values that scene and template documents are made of, as ordered JSON whose keys
 * print in the order they were set. The helpers keep no state: each returns a new value or appends
 * to the entry it is given. Number rounds the floats and Hex turns colours into text, and the
 * composite helpers go through them, so precision is settled in one place.
 */
#include "content/src/levels/SceneJson.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Rounds in double, because a widened float carries its error into the text: 0.1f becomes
// 0.10000000149, which rounds to 1000 / 1e4 = 0.1.
SceneJson::Json SceneJson::Number(float v) {
    double r = std::round(static_cast<double>(v) * 1e4) / 1e4;
    // Negative zero would print as "-0.0"; it is plain zero in a file.
    if (r == 0.0) r = 0.0;
    return r;
}

SceneJson::Json SceneJson::Vec(const Vector3& v) {
    return Json::array({Number(v.x), Number(v.y), Number(v.z)});
}

SceneJson::Json SceneJson::Hex(const Color& c) {
    // Clamping first keeps each channel within two hex digits: 1.5 gives 255, and 0.5 gives 127.5,
    // rounded to 128.
    auto byte = [](float f) {
        return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
    };
    char text[16];
    // Opacity is judged after rounding, so an alpha of 0.999 (254.7, rounded to 255) also takes
    // the short form.
    if (byte(c.a) == 255)
        std::snprintf(text, sizeof(text), "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    else
        std::snprintf(text, sizeof(text), "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b),
                      byte(c.a));
    return std::string(text);
}

SceneJson::Json SceneJson::Object(const std::string& name, int id) {
    Json o = Json::object();
    if (id > 0) o["id"] = id;
    o["name"] = name;
    return o;
}

SceneJson::Json SceneJson::Component(const std::string& type) {
    Json c = Json::object();
    c["type"] = type;
    return c;
}

void SceneJson::AddComponent(Json& object, Json component) {
    // The list is made on the first append, so an entry without components has no such key.
    if (!object.contains("components")) object["components"] = Json::array();
    object["components"].push_back(std::move(component));
}

void SceneJson::AddChild(Json& object, Json child) {
    if (!object.contains("children")) object["children"] = Json::array();
    object["children"].push_back(std::move(child));
}

SceneJson::Json SceneJson::Ref(int id) {
    Json r = Json::object();
    r["ref"] = id;
    return r;
}

SceneJson::Json SceneJson::Range(float min, float max) {
    Json r = Json::object();
    r["min"] = Number(min);
    r["max"] = Number(max);
    return r;
}

SceneJson::Json SceneJson::Burst(float time, int minCount, int maxCount) {
    Json b = Json::object();
    b["time"] = Number(time);
    b["minCount"] = minCount;
    b["maxCount"] = maxCount;
    return Json::array({b});
}

SceneJson::Json SceneJson::Curve(std::initializer_list<std::pair<float, float>> keys) {
    Json list = Json::array();
    for (auto [t, v] : keys) {
        Json k = Json::object();
        k["time"] = Number(t);
        k["value"] = Number(v);
        list.push_back(k);
    }
    return Json::object({{"keys", list}});
}

SceneJson::Json SceneJson::Gradient(std::initializer_list<std::pair<float, Color>> keys) {
    Json list = Json::array();
    for (const auto& [t, c] : keys) {
        Json k = Json::object();
        k["time"] = Number(t);
        k["color"] = Hex(c);
        list.push_back(k);
    }
    return Json::object({{"keys", list}});
}

std::string SceneJson::Dump(const Json& doc) {
    return doc.dump(1, '\t') + "\n";
}
