#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsId.h"

// Items of type T owned behind PhysicsId handles. Each slot counts its generation: freeing an
// item bumps it, so handles to the old item stop resolving even when the slot is reused.
// Items live on the heap and never move while they exist, so the world may keep pointers to
// them between calls.
template <typename T>
class SlotTable {
public:
    // Takes ownership of item and returns its handle.
    PhysicsId Add(std::unique_ptr<T> item) {
        assert(item);
        uint32_t index;
        if (!_free.empty()) {
            index = _free.back();
            _free.pop_back();
        } else {
            index = static_cast<uint32_t>(_slots.size());
            _slots.emplace_back();
        }
        Slot& slot = _slots[index];
        slot.item = std::move(item);
        ++_count;
        return {index, slot.generation};
    }
    // The item behind id, or null when the handle is empty or stale.
    T* Get(PhysicsId id) const {
        if (id.index >= _slots.size()) return nullptr;
        const Slot& slot = _slots[id.index];
        return slot.generation == id.generation ? slot.item.get() : nullptr;
    }
    // Frees the item behind id (nothing when stale); its handle stops resolving.
    void Remove(PhysicsId id) {
        if (!Get(id)) return;
        Slot& slot = _slots[id.index];
        slot.item.reset();
        ++slot.generation;
        _free.push_back(id.index);
        --_count;
    }
    // Calls fn(T&) for every item, in slot order.
    template <typename Fn>
    void ForEach(Fn&& fn) const {
        for (const Slot& slot : _slots)
            if (slot.item) fn(*slot.item);
    }
    // Items held.
    size_t Size() const { return _count; }

private:
    struct Slot {
        std::unique_ptr<T> item;
        // Starts at 1 so that the empty handle never resolves.
        uint32_t generation = 1;
    };
    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
    size_t _count = 0;
};
