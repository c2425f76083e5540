/*
 * Keeps the collection of owned projectile templates and the one price shared by unlocks and
 * upgrades, and stores both in the key-value store. Awake restores them or falls back to the base
 * values. An unlock adds a kind's tier-0 template, and an upgrade replaces the owned entry with
 * the next tier. Both do their checks first, then pass a single batch through the purchase and the
 * collection save, apply it once and let the Player rebuild its lists. The collection is saved as
 * comma-separated kind:tier entries.
 */
#include "game/throwing/ProjectileManager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/KeyValueBatch.h"
#include "engine/platform/KeyValueStore.h"
#include "game/flow/LevelManager.h"
#include "game/screens/UIManager.h"
#include "game/throwing/Player.h"
#include "game/throwing/Projectile.h"

RUBBLE_REGISTER_COMPONENT(ProjectileManager, Component, [](TypeInfo& t) {
    // The collection is read at creation, before any other component starts.
    t.Order(-50);
    t.Field("allProjectiles", &ProjectileManager::allProjectiles)
        .Field("allProjectilesSkin", &ProjectileManager::allProjectilesSkin)
        .Field("explosives", &ProjectileManager::explosives)
        .Field("baseProjectiles", &ProjectileManager::baseProjectiles)
        .Field("basePrice", &ProjectileManager::basePrice)
        .Field("priceAddition", &ProjectileManager::priceAddition);
})

namespace {

KeyValueStore& ProjectileStore() {
    return KeyValueStore::Shared();
}

// Searches again from the start after each removal until no "Skin" is left: "BallSkin2" becomes
// "Ball2". The name comes in by value, so the object's own name is not changed.
std::string WithoutSkin(std::string name) {
    for (size_t at = name.find("Skin"); at != std::string::npos; at = name.find("Skin"))
        name.erase(at, 4);
    return name;
}

// A whole decimal int (optional minus sign), nothing else.
bool ParseTier(std::string_view text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that does not fit and reports overflow through ec,
    // so both checks are needed: "2x" parses a 2 but leaves ptr before the end. In that case out
    // has already been written, so callers must not use it when the result is false.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// Skins are linked to templates by object name alone: a skin's name without "Skin" must equal the
// template's name exactly. Renaming either object breaks the link, and the result is then null
// without a log entry.
GameObject* ProjectileManager::GetSkin(ProjectileTypes pProjectileType, int pUpgradeTier) const {
    for (const Ref<Projectile>& ref : allProjectiles) {
        Projectile* p = ref.Get();
        if (!p || p->projectileType != pProjectileType || p->upgradeTier != pUpgradeTier) continue;
        const std::string& name = p->gameObject().Name();
        for (const Ref<GameObject>& skin : allProjectilesSkin)
            if (GameObject* s = skin.Get(); s && WithoutSkin(s->Name()) == name) return s;
    }
    return nullptr;
}

Projectile* ProjectileManager::GetProjectile(ProjectileTypes pProjectileType,
                                             int pUpgradeTier) const {
    for (const Ref<Projectile>& ref : allProjectiles)
        if (Projectile* p = ref.Get();
            p && p->projectileType == pProjectileType && p->upgradeTier == pUpgradeTier)
            return p;
    // Reached when no template has both the kind and the tier. Loading a saved collection also
    // relies on the null returned here to fall back to tier 0.
    Log::Error(Format("Projectile {0} with upgrade tier {1} was not found in the list.",
                      ProjectileTypeNames::Name(pProjectileType), pUpgradeTier));
    return nullptr;
}

Projectile* ProjectileManager::UnlockProjectile(ProjectileTypes pProjectileType,
                                                bool pWithRewarded) {
    LevelManager* lm = LevelManager::instance();
    // A rewarded unlock skips the price check. Otherwise a wallet holding exactly the price is
    // enough, and without a level manager there is no wallet to pay from.
    if (!pWithRewarded && (!lm || lm->coins < _price)) return nullptr;
    // A kind owned at any tier is refused. This keeps one entry per kind, which UpgradeProjectile
    // counts on when it stops at the first match.
    for (const Ref<Projectile>& owned : currentProjectiles)
        if (Projectile* p = owned.Get(); p && p->projectileType == pProjectileType) return nullptr;
    Projectile* unlocked = nullptr;
    for (const Ref<Projectile>& ref : allProjectiles)
        if (Projectile* p = ref.Get();
            p && p->projectileType == pProjectileType && p->upgradeTier == 0) {
            unlocked = p;
            break;
        }
    // Without a tier-0 template nothing is sold (and a rewarded video is not reported).
    if (!unlocked) return nullptr;
    // The purchase and the new collection go into one batch and are applied together, so the price
    // and the item are not saved in separate steps.
    KeyValueBatch change;
    if (!pWithRewarded) Buy(change);
    currentProjectiles.emplace_back(unlocked);
    // The text is built from currentProjectiles, so the new entry must already be in the list.
    SaveCurrentProjectiles(change);
    ProjectileStore().Apply(change);
    if (pWithRewarded && lm) lm->ProjectileUnlocked(ProjectileTypeNames::Name(pProjectileType));
    // The player throws from its own copies of the lists and would not know of the new projectile
    // without this call.
    if (Player* player = Player::instance()) player->UpdateCurrentProjectiles();
    return unlocked;
}

Projectile* ProjectileManager::UpgradeProjectile(ProjectileTypes pProjectileType,
                                                 bool pWithRewarded) {
    if (!pWithRewarded) {
        LevelManager* lm = LevelManager::instance();
        if (!lm || lm->coins < _price) return nullptr;
    }
    // The owned entry and its next tier are found first, so coins are only taken for an
    // upgrade that happens.
    Ref<Projectile>* entry = nullptr;
    Projectile* upgraded = nullptr;
    for (Ref<Projectile>& e : currentProjectiles) {
        Projectile* owned = e.Get();
        if (!owned || owned->projectileType != pProjectileType) continue;
        // Looks for the tier directly above the owned one. At the highest tier there is none,
        // upgraded stays null and the method returns before anything is paid.
        for (const Ref<Projectile>& ref : allProjectiles)
            if (Projectile* p = ref.Get(); p && p->projectileType == pProjectileType &&
                                           p->upgradeTier == owned->upgradeTier + 1) {
                entry = &e;
                upgraded = p;
                break;
            }
        // The kind has been found, so the search ends here whether or not a next tier exists.
        break;
    }
    if (!upgraded) return nullptr;
    KeyValueBatch change;
    // entry points into currentProjectiles, so that list must not grow or shrink before the
    // assignment below.
    if (!pWithRewarded) Buy(change);
    *entry = upgraded;
    // Comes after the replacement, so the saved text names the new tier.
    SaveCurrentProjectiles(change);
    ProjectileStore().Apply(change);
    if (Player* player = Player::instance()) player->UpdateCurrentProjectiles();
    return upgraded;
}

void ProjectileManager::Buy() {
    KeyValueBatch change;
    Buy(change);
    ProjectileStore().Apply(change);
}

void ProjectileManager::Buy(KeyValueBatch& pChange) {
    LevelManager* lm = LevelManager::instance();
    if (lm) {
        // Reported while the wallet still holds the coins.
        lm->ProjectileUpgraded(_price);
        lm->SpendCoins(_price, pChange);
    }
    // Raised only after the report and the payment, which both use the old price. The sum is made
    // in 64 bits and capped: 2147483600 + 100 becomes 2147483647 instead of overflowing an int.
    _price = static_cast<int>(std::min<std::int64_t>(std::int64_t{_price} + priceAddition,
                                                     std::numeric_limits<int>::max()));
    pChange.SetInt(PROJECTILE_PRICE, _price);
    NotifyPrice();
}

void ProjectileManager::SaveCurrentProjectiles() {
    KeyValueBatch change;
    SaveCurrentProjectiles(change);
    ProjectileStore().Apply(change);
}

void ProjectileManager::SaveCurrentProjectiles(KeyValueBatch& pChange) {
    pChange.SetString(SAVED_PROJECTILES, FormatCollection(currentProjectiles));
}

std::vector<Ref<Projectile>> ProjectileManager::LoadSavedProjectiles() const {
    std::vector<Ref<Projectile>> out;
    const std::string text = ProjectileStore().GetString(SAVED_PROJECTILES, "");
    if (text.empty()) return out;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        // A view into text, not a copy, so text has to stay alive and unchanged while the loop
        // runs. An entry ends at the next comma or at the end of the text.
        std::string_view entry(text.data() + start,
                               (comma == std::string::npos ? text.size() : comma) - start);
        size_t colon = entry.find(':');
        ProjectileTypes kind{};
        int tier = 0;
        Projectile* p = nullptr;
        // Without a colon, substr takes the whole entry, so a bare kind name still parses and goes
        // on to the tier-0 fallback below. An unknown kind leaves p null and adds nothing.
        if (!ProjectileTypeNames::TryParse(entry.substr(0, colon), kind)) {
            Log::Error(
                Format("ProjectileManager: saved projectile entry \"{0}\" is not a kind and a "
                       "tier; dropped",
                       entry));
        } else if (colon == std::string_view::npos || !ParseTier(entry.substr(colon + 1), tier) ||
                   !(p = GetProjectile(kind, tier))) {
            // The kind is known, so the player owns it: a tier that cannot be read costs the
            // upgrades, not the object.
            Log::Error(
                Format("ProjectileManager: saved projectile entry \"{0}\" has no usable "
                       "tier; read as tier 0",
                       entry));
            // Still null when the kind has no tier-0 template; the entry is then left out by the
            // check that follows.
            p = GetProjectile(kind, 0);
        }
        if (p) {
            bool duplicate = false;
            // The first entry of a kind wins, even when a later one has a higher tier: kind:0
            // followed by kind:2 loads as tier 0.
            for (const Ref<Projectile>& r : out)
                if (Projectile* q = r.Get(); q && q->projectileType == kind) duplicate = true;
            if (duplicate)
                Log::Error(
                    Format("ProjectileManager: saved projectile entry \"{0}\" repeats an owned "
                           "kind; dropped",
                           entry));
            else
                out.emplace_back(p);
        }
        if (comma == std::string::npos) break;
        // Moves past the comma. After a trailing comma start equals the text's length, and the
        // next pass sees one empty entry and then ends.
        start = comma + 1;
    }
    return out;
}

std::string ProjectileManager::FormatCollection(const std::vector<Ref<Projectile>>& pList) {
    std::string text;
    for (const Ref<Projectile>& ref : pList) {
        Projectile* p = ref.Get();
        if (!p) continue;
        // Tests the text and not the position, so missing references skipped at the front leave no
        // leading comma.
        if (!text.empty()) text += ",";
        text += Format("{0}:{1}", ProjectileTypeNames::Name(p->projectileType), p->upgradeTier);
    }
    return text;
}

void ProjectileManager::Awake() {
    if (!InitSingleton()) return;
    // Three outcomes: no saved key means the base collection without an error, a key with readable
    // entries means those entries, and a key without any means the base collection plus an error.
    // Nothing is written back here; the stored text stays until the next save.
    if (ProjectileStore().HasKey(SAVED_PROJECTILES)) currentProjectiles = LoadSavedProjectiles();
    // Nothing readable left would leave nothing to throw, and no level could be finished.
    if (currentProjectiles.empty() || !ProjectileStore().HasKey(SAVED_PROJECTILES)) {
        if (ProjectileStore().HasKey(SAVED_PROJECTILES))
            Log::Error(
                "ProjectileManager: the saved collection has no readable entry; starting "
                "from the base collection");
        currentProjectiles = baseProjectiles;
    }
    _price = ProjectileStore().HasKey(PROJECTILE_PRICE)
                 ? ProjectileStore().GetInt(PROJECTILE_PRICE, basePrice)
                 : basePrice;
}

void ProjectileManager::Start() {
    if (instance() != this) return;
    // Sent from Start because Awake runs early, through the order set at registration, when the UI
    // manager may not be registered yet.
    NotifyPrice();
}

void ProjectileManager::NotifyPrice() {
    if (UIManager* ui = UIManager::instance()) ui->UpdateProjectilePrice(_price);
}
