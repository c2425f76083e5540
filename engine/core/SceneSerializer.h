#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class GameObject;
class LoadContext;
class Scene;
class Transform;

// Reads and writes scene and template documents (JSON):
//   {"objects": [ {"id": 1, "name": "Lamp", "tag": "Untagged", "layer": 0, "active": true,
//                  "position": [0,1,0], "rotation": [0,90,0], "scale": [1,1,1],
//                  "components": [ {"type": "Light", "enabled": true, "intensity": 1.2} ],
//                  "children": [ ... ] },
//                 {"template": "props/Chair", "name": "Chair", "position": [1,0,2]} ]}
// A fault (bad JSON, unknown component or field, wrong type, dangling reference) is a log line
// naming the file, the object path and the fault; the rest of the document still loads.
class SceneSerializer {
public:
    // Parses a JSON file; null (with a log line) when it is missing or malformed.
    static std::optional<nlohmann::json> ReadFile(const std::string& path,
                                                  const std::string& label);
    // Builds the document's objects as roots of scene, or under parent when given; prototype
    // objects are never live. Creation steps are not run here. Returns the roots built.
    static std::vector<GameObject*> Build(const nlohmann::json& doc, Scene* scene,
                                          Transform* parent, bool prototype, LoadContext& ctx);
    // Builds a scene file into the scene; returns the number of faults (-1: unreadable file).
    static int LoadSceneFile(const std::string& path, const std::string& label, Scene& scene);
    // Writes the objects (with their children and components) as a document.
    static nlohmann::json Save(const std::vector<const GameObject*>& roots);
    // Writes the document to a file, pretty-printed; false (with a log line) on failure.
    static bool WriteFile(const std::string& path, const nlohmann::json& doc);
};
