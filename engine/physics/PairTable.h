#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// A hash table from non-zero 64-bit keys (contact pairs) to small integers, with open
// addressing. Clearing keeps the storage, so a table refilled every step stops allocating once
// it has grown to the step's size.
class PairTable {
public:
    // Removes every entry; keeps the storage.
    void Clear() {
        if (_size == 0) return;
        std::fill(_keys.begin(), _keys.end(), 0);
        _size = 0;
    }
    // The value slot of key, created as 0 when absent (inserted tells which).
    int& Insert(uint64_t key, bool& inserted) {
        if ((_size + 1) * 2 > _keys.size()) Grow();
        size_t i = Slot(key);
        inserted = _keys[i] == 0;
        if (inserted) {
            _keys[i] = key;
            _values[i] = 0;
            ++_size;
        }
        return _values[i];
    }
    // True when key is present.
    bool Contains(uint64_t key) const {
        if (_keys.empty()) return false;
        return _keys[Slot(key)] == key;
    }
    // Number of entries.
    size_t Size() const { return _size; }
    // Calls f(key, value) for every entry, in slot order (the same for the same inserts).
    template <typename F>
    void ForEach(F&& f) const {
        for (size_t i = 0; i < _keys.size(); ++i)
            if (_keys[i] != 0) f(_keys[i], _values[i]);
    }

private:
    static uint64_t Hash(uint64_t k) {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        return k;
    }
    size_t Slot(uint64_t key) const {
        size_t mask = _keys.size() - 1;
        size_t i = static_cast<size_t>(Hash(key)) & mask;
        while (_keys[i] != 0 && _keys[i] != key) i = (i + 1) & mask;
        return i;
    }
    void Grow() {
        std::vector<uint64_t> oldKeys = std::move(_keys);
        std::vector<int> oldValues = std::move(_values);
        size_t capacity = oldKeys.empty() ? 256 : oldKeys.size() * 2;
        _keys.assign(capacity, 0);
        _values.assign(capacity, 0);
        _size = 0;
        for (size_t i = 0; i < oldKeys.size(); ++i) {
            if (oldKeys[i] == 0) continue;
            size_t s = Slot(oldKeys[i]);
            _keys[s] = oldKeys[i];
            _values[s] = oldValues[i];
            ++_size;
        }
    }

    std::vector<uint64_t> _keys;
    std::vector<int> _values;
    size_t _size = 0;
};
