#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class GameObject;
class Object;

// What a file load knows while it reads fields: the file and object path for log lines, the
// ids of the objects built so far, and the references to resolve once every object exists.
class LoadContext {
public:
    // A reference to resolve: receives the object with that id (null when dangling).
    using Fixup = std::function<void(GameObject* target)>;

    explicit LoadContext(std::string fileLabel) : _file(std::move(fileLabel)) {}

    // Writes an error line naming the file, the current object path and the fault.
    void Fault(const std::string& what);
    // Number of faults reported so far.
    int FaultCount() const { return _faults; }
    // The file label used in log lines.
    const std::string& File() const { return _file; }
    // The path of the object being read ("Root/Child"), for log lines.
    std::string& ObjectPath() { return _path; }
    // The field being read, for log lines.
    std::string& FieldName() { return _field; }

    // Records the object built for a file id; a second object with the same id is a fault.
    void RegisterId(int id, GameObject* object);
    // Queues a reference to the object with that id, resolved by ResolveAll.
    void AddFixup(int id, Fixup fixup);
    // Resolves every queued reference; dangling ids are faults.
    void ResolveAll();

private:
    struct Pending {
        int id;
        Fixup fixup;
        std::string path;
        std::string field;
    };

    std::string _file;
    std::string _path;
    std::string _field;
    int _faults = 0;
    std::map<int, GameObject*> _ids;
    std::vector<Pending> _pending;
};

// What a file save knows: the id given to each saved object.
class SaveContext {
public:
    // The id of an object in the saved set, or -1 when it is outside.
    int IdOf(const Object* object) const;
    // Gives an object an id (idempotent).
    int Assign(const GameObject* object);

private:
    std::map<const Object*, int> _ids;
    int _next = 1;
};

// What a clone knows: each original object (game objects and components) and its copy.
class CloneContext {
public:
    // Records that original was cloned into copy.
    void Map(const Object* original, Object* copy) { _map[original] = copy; }
    // The copy of original when it is inside the cloned hierarchy, else original itself.
    Object* Remap(Object* original) const {
        auto it = _map.find(original);
        return it == _map.end() ? original : it->second;
    }

private:
    std::map<const Object*, Object*> _map;
};
