#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/flow/GameSingleton.h"
#include "game/throwing/ProjectileTypes.h"

class KeyValueBatch;
class Projectile;

// The player's collection of throwables: which kinds are owned at which tier and what the
// next coin purchase costs (one price counter shared by unlocks and upgrades). Both are kept
// in the persistent store at every change. Hands the owned templates to the thrower, reports
// spending to the level manager and finds the shop's display object (skin) of a kind and tier.
class ProjectileManager : public GameSingleton<ProjectileManager> {
    RUBBLE_COMPONENT(ProjectileManager)

public:
    // Keys of the persistent store.
    static constexpr const char* SAVED_PROJECTILES = "SavedProjectiles";
    static constexpr const char* PROJECTILE_PRICE = "ProjectilePrice";

    // Every kind at every tier the game knows (templates).
    std::vector<Ref<Projectile>> allProjectiles;
    // The shop's display objects, one per template, named after it with "Skin" inserted.
    std::vector<Ref<GameObject>> allProjectilesSkin;
    // The kinds that count as explosive.
    std::vector<ProjectileTypes> explosives;
    // What a new player owns.
    std::vector<Ref<Projectile>> baseProjectiles;
    // What the player owns: one template per owned kind, at its owned tier.
    std::vector<Ref<Projectile>> currentProjectiles;
    // Price of the first coin purchase.
    int basePrice = 300;
    // Added to the price after every coin purchase.
    int priceAddition = 150;

    // Price of the next coin purchase.
    int price() const { return _price; }

    // The skin template of that kind and tier, or null (no log).
    GameObject* GetSkin(ProjectileTypes pProjectileType, int pUpgradeTier) const;
    // The template of that kind and tier, or null with an error log line.
    Projectile* GetProjectile(ProjectileTypes pProjectileType, int pUpgradeTier) const;
    // Adds the kind at tier 0, paid with coins or with a rewarded video; returns the template,
    // or null when refused (not enough coins, already owned, no tier-0 template).
    Projectile* UnlockProjectile(ProjectileTypes pProjectileType, bool pWithRewarded);
    // Replaces the owned tier of the kind by the next one; returns its template, or null.
    Projectile* UpgradeProjectile(ProjectileTypes pProjectileType, bool pWithRewarded);
    // Takes the current price in coins and raises the price.
    void Buy();
    // Writes the owned list as "Kind:tier,Kind:tier" under SAVED_PROJECTILES.
    void SaveCurrentProjectiles();
    // Reads SAVED_PROJECTILES into a new list. An unknown kind is dropped and an unreadable or
    // unknown tier read as tier 0, each after a log line.
    std::vector<Ref<Projectile>> LoadSavedProjectiles() const;
    // The text SaveCurrentProjectiles writes for a list.
    static std::string FormatCollection(const std::vector<Ref<Projectile>>& pList);

protected:
    void Awake() override;
    void Start() override;

private:
    void NotifyPrice();
    // Buy and SaveCurrentProjectiles, queueing their store writes into pChange so that the
    // wallet, the price and the collection are written in one transaction.
    void Buy(KeyValueBatch& pChange);
    void SaveCurrentProjectiles(KeyValueBatch& pChange);

    int _price = 0;
};
