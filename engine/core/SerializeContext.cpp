/*
 * Keeps the state of one load or save: object ids, the place reading has reached, and references
 * queued until their targets exist. A load registers ids and queues fixups as it goes, and
 * ResolveAll must run after the objects are built. A save assigns ids before looking them up.
 */
#include "engine/core/SerializeContext.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

// A full line reads: scene 'Main': Root/Lamp field 'Light.range': unknown field.
void LoadContext::Fault(const std::string& what) {
    ++_faults;
    std::string line = _file + ": ";
    line += _path.empty() ? std::string("(document)") : _path;
    if (!_field.empty()) line += " field '" + _field + "'";
    line += ": " + what;
    Log::Error(line);
}

void LoadContext::RegisterId(int id, GameObject* object) {
    // The first object keeps the id, so references resolve to it.
    if (_ids.count(id)) {
        Fault("duplicate object id " + std::to_string(id));
        return;
    }
    _ids[id] = object;
}

void LoadContext::AddFixup(int id, Fixup fixup) {
    _pending.push_back({id, std::move(fixup), _path, _field});
}

void LoadContext::ResolveAll() {
    std::vector<Pending> pending;
    // A fixup that queues another reference adds it to the emptied list, where it waits for the
    // next call.
    pending.swap(_pending);
    const std::string savedPath = _path, savedField = _field;
    for (Pending& p : pending) {
        // Faults found while resolving name the object and field that held the reference.
        _path = p.path;
        _field = p.field;
        auto it = _ids.find(p.id);
        if (it == _ids.end()) {
            Fault("dangling reference to object id " + std::to_string(p.id));
            p.fixup(nullptr);
            continue;
        }
        p.fixup(it->second);
    }
    _path = savedPath;
    _field = savedField;
}

int SaveContext::IdOf(const Object* object) const {
    auto it = _ids.find(object);
    return it == _ids.end() ? -1 : it->second;
}

int SaveContext::Assign(const GameObject* object) {
    auto it = _ids.find(object);
    if (it != _ids.end()) return it->second;
    int id = _next++;
    _ids[object] = id;
    return id;
}
