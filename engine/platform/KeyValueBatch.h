#pragma once

#include <string>
#include <string_view>
#include <vector>

// Changes to a KeyValueStore that are written together: KeyValueStore::Apply commits them in one
// transaction, so a crash leaves either all of them or none. Later changes to a key win.
class KeyValueBatch {
public:
    // One queued change.
    struct Change {
        enum class Kind { Int, Text, Delete };
        Kind kind = Kind::Int;
        std::string key;
        int ivalue = 0;
        std::string tvalue;
    };

    // Queues storing an integer under key.
    KeyValueBatch& SetInt(std::string_view key, int value);
    // Queues storing a text (any bytes) under key.
    KeyValueBatch& SetString(std::string_view key, std::string_view value);
    // Queues removing the key.
    KeyValueBatch& DeleteKey(std::string_view key);
    // The queued changes, in the order they were made.
    const std::vector<Change>& Changes() const { return _changes; }
    // True when nothing is queued.
    bool Empty() const { return _changes.empty(); }

private:
    std::vector<Change> _changes;
};
