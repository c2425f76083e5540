/*
 * Names the fields of a character record for reflection; each name is paired with the member it
 * reads and writes.
 */
#include "game/characters/CharacterData.h"

#include "engine/core/FieldTraits.h"
#include "engine/render/Mesh.h"

void CharacterData::Reflect(StructFields<CharacterData>& fields) {
    fields.Field("characterType", &CharacterData::characterType)
        .Field("mesh", &CharacterData::mesh)
        .Field("unlockWithRewarded", &CharacterData::unlockWithRewarded);
}
