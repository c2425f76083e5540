/*
 * Forwards template calls to the scene system of the current engine, which holds the table, and
 * checks the form of template names.
 */
#include "engine/core/Templates.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneSystem.h"

GameObject* Templates::Prototype(const std::string& name) {
    return Engine::Current().Scenes().Prototype(name);
}

GameObject* Templates::Register(const std::string& name, GameObject* root) {
    return Engine::Current().Scenes().RegisterTemplate(name, root);
}

GameObject* Templates::CreatePrototype(const std::string& name) {
    return Engine::Current().Scenes().CreatePrototype(name);
}

bool Templates::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/')
        return false;
    size_t start = 0;
    // For "props/Chair" the loop checks props, moves start to 6, checks Chair and ends. An empty
    // segment, as in "a//b", is refused, and so are "." and "..", since the name becomes part of a
    // file path.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view seg = name.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        for (char c : seg) {
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-' || c == ' ' || c == '.';
            if (!ok) return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}
