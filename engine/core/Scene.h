#pragma once

#include <string>
#include <vector>

class GameObject;
class Transform;

// A loaded scene: a name, a build index and its ordered root objects. Owned by the scene
// system; objects belong to exactly one scene.
class Scene {
public:
    Scene(std::string name, int buildIndex, int handle)
        : _name(std::move(name)), _buildIndex(buildIndex), _handle(handle) {}

    const std::string& Name() const { return _name; }
    // The index in the build list, or -1 for scenes made in code.
    int BuildIndex() const { return _buildIndex; }
    // A number unique to this loaded instance of the scene.
    int Handle() const { return _handle; }
    // True once the scene has finished loading (and until it is unloaded).
    bool IsLoaded() const { return _loaded; }
    // The root objects in order.
    std::vector<GameObject*> RootObjects() const;
    // The root transforms in order.
    const std::vector<Transform*>& Roots() const { return _roots; }

private:
    friend class Engine;
    friend class SceneSystem;
    friend class Transform;
    friend class GameObject;

    std::string _name;
    int _buildIndex = -1;
    int _handle = 0;
    bool _loaded = false;
    bool _unloading = false;
    std::vector<Transform*> _roots;
};
