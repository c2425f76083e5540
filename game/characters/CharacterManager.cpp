/*
 * Keeps the collection of owned character kinds and the rising price of the next one, both
 * persisted in the key-value store. Awake restores them or falls back to the base collection, and
 * Start announces the price. UnlockCharacter checks a request, then gathers the payment, the new
 * price and the new collection into one batch. Only kind names are saved; meshes and the other
 * fields are looked up again in charactersData on loading, so a saved kind needs a record there.
 */
#include "game/characters/CharacterManager.h"

#include <string_view>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/KeyValueBatch.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Mesh.h"
#include "game/characters/CharacterSkin.h"
#include "game/flow/LevelManager.h"

RUBBLE_REGISTER_COMPONENT(CharacterManager, Component, [](TypeInfo& t) {
    // The collection is read at creation, before any character starts.
    t.Order(-50);
    t.Field("characterSkin", &CharacterManager::characterSkin)
        .Field("charactersData", &CharacterManager::charactersData)
        .Field("baseCharacters", &CharacterManager::baseCharacters)
        .Field("basePrice", &CharacterManager::basePrice)
        .Field("priceAddition", &CharacterManager::priceAddition);
})

namespace {

KeyValueStore& Store() {
    return KeyValueStore::Shared();
}

bool Owns(const std::vector<CharacterData>& list, CharacterTypes kind) {
    for (const CharacterData& d : list)
        if (d.characterType == kind) return true;
    return false;
}

}  // namespace

// Each owned kind is equally likely. The range's upper bound is exclusive, so n is the right
// limit; an empty collection gives the empty record, whose mesh is null.
CharacterData CharacterManager::GetRandomCharacter() const {
    if (currentCharacters.empty()) return {};
    const int n = static_cast<int>(currentCharacters.size());
    return currentCharacters[static_cast<size_t>(Random::Range(0, n))];
}

std::shared_ptr<Mesh> CharacterManager::GetCharacterMesh(CharacterTypes pCharactertype) const {
    const CharacterData* d = Find(pCharactertype);
    return d ? d->mesh : nullptr;
}

CharacterData CharacterManager::GetCharacterData(CharacterTypes pCharacterType) const {
    if (const CharacterData* d = Find(pCharacterType)) return *d;
    Log::Error(Format("CharacterData {0} was not found in the List.",
                      CharacterTypeNames::Name(pCharacterType)));
    return {};
}

bool CharacterManager::UnlockCharacter(CharacterTypes pCharactertype, bool pWithRewarded,
                                       bool pOnlyRVCharacter) {
    LevelManager* lm = LevelManager::instance();
    // Coins equal to the price are enough. A rewarded unlock skips this test and the payment, and
    // so works without a LevelManager and leaves the price unchanged.
    if (!pWithRewarded && (!lm || lm->coins < _price)) return false;
    if (Owns(currentCharacters, pCharactertype)) return false;
    // A kind without a record would give the player a skin with no mesh: refuse it before any
    // coins are taken.
    const CharacterData* record = Find(pCharactertype);
    if (!record) {
        Log::Error(Format("CharacterData {0} was not found in the List.",
                          CharacterTypeNames::Name(pCharactertype)));
        return false;
    }
    // The coins, the price and the collection are stored in one step: a kill in between never
    // leaves coins paid for nothing.
    KeyValueBatch change;
    if (!pWithRewarded) Buy(change);
    // The collection in memory has to grow before it is formatted, or the saved text would lack
    // the new kind.
    currentCharacters.push_back(*record);
    change.SetString(SAVED_CHARACTERS, FormatCollection(currentCharacters));
    Store().Apply(change);
    if (pOnlyRVCharacter && lm)
        lm->OnlyRVCharacterUnlocked(CharacterTypeNames::Name(pCharactertype));
    return true;
}

void CharacterManager::Buy() {
    KeyValueBatch change;
    Buy(change);
    Store().Apply(change);
}

// Fills the batch but does not store it; the caller must apply it. With a price of 100 and a
// priceAddition of 50, 100 coins are spent and 150 becomes the next price. Listeners of
// onPriceChanged run before the batch is applied, so they should use the value passed to them
// rather than the stored one.
void CharacterManager::Buy(KeyValueBatch& pChange) {
    if (LevelManager* lm = LevelManager::instance()) {
        // Reported while the wallet still holds the coins.
        lm->CharacterUnlocked(_price);
        lm->SpendCoins(_price, pChange);
    }
    _price += priceAddition;
    pChange.SetInt(CHARACTER_PRICE, _price);
    onPriceChanged.Invoke(_price);
}

void CharacterManager::SaveCurrentCharacters() {
    Store().SetString(SAVED_CHARACTERS, FormatCollection(currentCharacters));
}

// Parses the comma-separated names, keeping their order and dropping bad entries one by one
// instead of rejecting the whole text.
std::vector<CharacterData> CharacterManager::LoadSavedCharacters() const {
    std::vector<CharacterData> out;
    const std::string text = Store().GetString(SAVED_CHARACTERS, "");
    size_t start = 0;
    // The comparison includes the end of the text so that an entry there is still examined. For
    // "A,B" the start goes 0, 2, 4 and the loop ends after two entries; an empty text gets one
    // pass with an empty entry.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string_view entry(text.data() + start, comma - start);
        CharacterTypes kind{};
        if (!CharacterTypeNames::TryParse(entry, kind)) {
            Log::Error(
                Format("CharacterManager: saved character \"{0}\" is not a character kind; dropped",
                       entry));
        } else if (Owns(out, kind)) {
            Log::Error(Format(
                "CharacterManager: saved character \"{0}\" repeats an owned kind; dropped", entry));
        } else if (Find(kind)) {
            out.push_back(*Find(kind));
        } else {
            // Logged as any lookup of an unknown kind; the list gains no record without a mesh.
            GetCharacterData(kind);
        }
        start = comma + 1;
    }
    return out;
}

// Writes the format LoadSavedCharacters reads, with commas only between names, so an empty list
// gives an empty text.
std::string CharacterManager::FormatCollection(const std::vector<CharacterData>& pList) {
    std::string text;
    for (const CharacterData& d : pList) {
        if (!text.empty()) text += ",";
        text += CharacterTypeNames::Name(d.characterType);
    }
    return text;
}

void CharacterManager::Awake() {
    // An instance that does not become the singleton stops here, with no collection or price
    // loaded; Start leaves it silent too.
    if (!InitSingleton()) return;
    if (Store().HasKey(SAVED_CHARACTERS)) {
        currentCharacters = LoadSavedCharacters();
        if (currentCharacters.empty()) {
            // Nobody may be left without a skin to show: the saved text stays as it is until the
            // next unlock rewrites it.
            Log::Error(Format(
                "CharacterManager: saved characters \"{0}\" hold no known kind; using the base "
                "collection",
                Store().GetString(SAVED_CHARACTERS, "")));
            currentCharacters = BaseCollection();
        }
    } else {
        currentCharacters = BaseCollection();
    }
    // The price is restored separately from the collection, so a store without one begins at
    // basePrice even when characters were saved.
    _price =
        Store().HasKey(CHARACTER_PRICE) ? Store().GetInt(CHARACTER_PRICE, basePrice) : basePrice;
}

void CharacterManager::Start() {
    if (instance() != this) return;
    onPriceChanged.Invoke(_price);
}

// The first record wins if a kind is listed twice. The pointer leads into charactersData and must
// not be kept across a change to that list.
const CharacterData* CharacterManager::Find(CharacterTypes pCharacterType) const {
    for (const CharacterData& d : charactersData)
        if (d.characterType == pCharacterType) return &d;
    return nullptr;
}

// Follows the order of baseCharacters, skipping repeats. A kind without a record is left out, and
// GetCharacterData is called just for the error it logs.
std::vector<CharacterData> CharacterManager::BaseCollection() const {
    std::vector<CharacterData> out;
    for (CharacterTypes kind : baseCharacters) {
        if (Owns(out, kind)) continue;
        if (const CharacterData* d = Find(kind))
            out.push_back(*d);
        else
            GetCharacterData(kind);
    }
    return out;
}
