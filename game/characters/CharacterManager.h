#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/characters/CharacterData.h"
#include "game/characters/CharacterTypes.h"
#include "game/flow/GameSingleton.h"

class CharacterSkin;
class KeyValueBatch;
class Mesh;

// The player's collection of character skins: which kinds are owned, the mesh of every kind,
// which kinds only rewarded videos can win, and the price of the next coin unlock. The owned
// kinds and the price are kept in the persistent store at every change. Every character of a
// level draws its skin from the owned kinds; spends and rewarded unlocks are reported to the
// level manager.
class CharacterManager : public GameSingleton<CharacterManager> {
    RUBBLE_COMPONENT(CharacterManager)

public:
    // Keys of the persistent store.
    static constexpr const char* SAVED_CHARACTERS = "SavedCharacters";
    static constexpr const char* CHARACTER_PRICE = "CharacterPrice";

    // The skin object (a template) the shop copies onto every button.
    Ref<CharacterSkin> characterSkin;
    // Every kind the game knows, in shop order.
    std::vector<CharacterData> charactersData;
    // The kinds a new player owns.
    std::vector<CharacterTypes> baseCharacters;
    // The kinds the player owns, one record each (copies of charactersData records).
    std::vector<CharacterData> currentCharacters;
    // Price of the first coin unlock.
    int basePrice = 500;
    // Added to the price after every coin unlock.
    int priceAddition = 250;
    // Fires with the price when the scene starts and after every coin unlock, where the shop's
    // price labels pick it up.
    Event<int> onPriceChanged;

    // Price of the next coin unlock.
    int price() const { return _price; }

    // A record of the owned kinds drawn uniformly with the shared generator (the empty record
    // when nothing is owned).
    CharacterData GetRandomCharacter() const;
    // The mesh of the first charactersData record of that kind, or null (no log).
    std::shared_ptr<Mesh> GetCharacterMesh(CharacterTypes pCharactertype) const;
    // The first charactersData record of the kind, or the empty record after an error line.
    CharacterData GetCharacterData(CharacterTypes pCharacterType) const;
    // Adds the kind, paid with coins (pWithRewarded false) or won by rewarded videos; a
    // rewarded-only kind (pOnlyRVCharacter) is reported. False when refused: not enough coins,
    // already owned, or a kind the game does not know.
    bool UnlockCharacter(CharacterTypes pCharactertype, bool pWithRewarded, bool pOnlyRVCharacter);
    // Takes the current price in coins (reported first) and raises the price.
    void Buy();
    // Writes the owned kinds' names joined by "," under SAVED_CHARACTERS.
    void SaveCurrentCharacters();
    // Reads SAVED_CHARACTERS into a new list; names that do not parse, kinds the game does not
    // know and repeats are dropped after an error line.
    std::vector<CharacterData> LoadSavedCharacters() const;
    // The text SaveCurrentCharacters writes for a list.
    static std::string FormatCollection(const std::vector<CharacterData>& pList);

protected:
    void Awake() override;
    void Start() override;

private:
    // Buy, queueing its store writes into pChange (written with the collection in one step).
    void Buy(KeyValueBatch& pChange);
    const CharacterData* Find(CharacterTypes pCharacterType) const;
    std::vector<CharacterData> BaseCollection() const;

    int _price = 0;
};
