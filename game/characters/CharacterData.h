#pragma once

#include <memory>

#include "game/characters/CharacterTypes.h"

class Mesh;
template <typename Owner>
class StructFields;

// One character kind as the collection knows it: its kind, the skinned mesh of its skin and
// whether only rewarded videos can win it. A value record, copied on every read; the empty
// record is Normal, no mesh, false.
struct CharacterData {
    CharacterTypes characterType = CharacterTypes::Normal;
    std::shared_ptr<Mesh> mesh;
    bool unlockWithRewarded = false;

    // The fields, for scene files and clones.
    static void Reflect(StructFields<CharacterData>& fields);
};
