/*
 * Appends changes without merging those to one key, so their order matters: SetInt then DeleteKey
 * on a key leaves both queued, the delete last.
 */
#include "engine/platform/KeyValueBatch.h"

KeyValueBatch& KeyValueBatch::SetInt(std::string_view key, int value) {
    _changes.push_back({Change::Kind::Int, std::string(key), value, {}});
    return *this;
}

KeyValueBatch& KeyValueBatch::SetString(std::string_view key, std::string_view value) {
    _changes.push_back({Change::Kind::Text, std::string(key), 0, std::string(value)});
    return *this;
}

KeyValueBatch& KeyValueBatch::DeleteKey(std::string_view key) {
    _changes.push_back({Change::Kind::Delete, std::string(key), 0, {}});
    return *this;
}
