#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/RandomGenerator.h"

namespace PellmarkTools::Core::Extensions {

// Helpers on lists (std::vector). "Random" is the shared generator; the seeded forms draw from a
// new generator made from the seed, so the same seed gives the same result. Index errors throw
// std::out_of_range.
class ListX {
public:
    // The message of a random draw from an empty list.
    static constexpr const char* kEmptyListMessage = "Can't get a random item from an empty list !";

    // Element 0; an empty list throws.
    template <typename T>
    static const T& FirstItem(const std::vector<T>& list) {
        return list.at(0);
    }
    // The last element; an empty list throws.
    template <typename T>
    static const T& LastItem(const std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("LastItem of an empty list");
        return list.back();
    }
    // A uniform index in [0, count) from the shared generator.
    template <typename T>
    static int RandomIndex(const std::vector<T>& list) {
        RequireItems(list.size());
        return Random::Range(0, static_cast<int>(list.size()));
    }
    // A uniform index in [0, count) from a generator seeded with seed.
    template <typename T>
    static int RandomIndex(const std::vector<T>& list, int seed) {
        RequireItems(list.size());
        RandomGenerator g(static_cast<uint32_t>(seed));
        return g.Range(0, static_cast<int>(list.size()));
    }
    // The element at a uniform index (shared generator).
    template <typename T>
    static const T& RandomItem(const std::vector<T>& list) {
        return list[static_cast<size_t>(RandomIndex(list))];
    }
    // The element at a uniform index (seeded).
    template <typename T>
    static const T& RandomItem(const std::vector<T>& list, int seed) {
        return list[static_cast<size_t>(RandomIndex(list, seed))];
    }
    // Shuffles in place with the shared generator: for n from count down to 2, swaps the element
    // at a uniform k in [0, n) with the one at n - 1.
    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        for (size_t n = list.size(); n > 1; --n)
            std::swap(list[static_cast<size_t>(Random::Range(0, static_cast<int>(n)))],
                      list[n - 1]);
    }
    // The same shuffle from a generator seeded with seed.
    template <typename T>
    static void Shuffle(std::vector<T>& list, int seed) {
        RandomGenerator g(static_cast<uint32_t>(seed));
        for (size_t n = list.size(); n > 1; --n)
            std::swap(list[static_cast<size_t>(g.Range(0, static_cast<int>(n)))], list[n - 1]);
    }
    // A copy shuffled with the seed seed / count, then its element at seed mod count (a negative
    // seed throws, as the remainder takes its sign).
    template <typename T>
    static T ShuffleRandomItem(const std::vector<T>& list, int seed) {
        RequireItems(list.size());
        const int count = static_cast<int>(list.size());
        std::vector<T> copy = list;
        // The seed goes through single precision on its way, as the shuffle's seed always has.
        Shuffle(copy, static_cast<int>(static_cast<float>(seed / count)));
        const int index = seed % count;
        if (index < 0) throw std::out_of_range("ShuffleRandomItem with a negative seed");
        return copy[static_cast<size_t>(index)];
    }
    // Appends item unless an equal one is present.
    template <typename T>
    static void AddIfNotContains(std::vector<T>& list, const T& item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    // The same for each of items, in order.
    template <typename T>
    static void AddIfNotContains(std::vector<T>& list, const std::vector<T>& items) {
        for (const T& item : items) AddIfNotContains(list, item);
    }
    // Removes the first equal element when present.
    template <typename T>
    static void RemoveIfContains(std::vector<T>& list, const T& item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }
    // The same for each of items, in order.
    template <typename T>
    static void RemoveIfContains(std::vector<T>& list, const std::vector<T>& items) {
        for (const T& item : items) RemoveIfContains(list, item);
    }

private:
    static void RequireItems(size_t count) {
        if (count == 0) throw std::out_of_range(kEmptyListMessage);
    }
};

}  // namespace PellmarkTools::Core::Extensions
