/*
 * Builds one shop page's projectile buttons by copying a hidden sample button, and answers which
 * of them can still be unlocked or upgraded. CreateBtn appends each copy to the page's list, and
 * the random pickers and CheckUpgradableBtns read that list back, skipping entries whose button is
 * gone.
 */
#include "game/shop/UIProjectileShopPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "game/shop/UIProjectileBtn.h"

RUBBLE_REGISTER_COMPONENT(UIProjectileShopPage, UIShopPage, [](TypeInfo&) {})

namespace {

template <typename Pred>
UIProjectileBtn* PickRandom(const std::vector<Ref<UIProjectileBtn>>& btns, Pred pred) {
    std::vector<UIProjectileBtn*> candidates;
    for (const Ref<UIProjectileBtn>& ref : btns)
        if (UIProjectileBtn* b = ref.Get(); b && pred(*b)) candidates.push_back(b);
    if (candidates.empty()) return nullptr;
    // Using the result as an index relies on Range leaving out its upper bound: three candidates
    // must give 0, 1 or 2.
    return candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
}

bool Upgradable(const UIProjectileBtn& b) {
    return !b.locked() && b.upgradeTier() <= 1;
}

}  // namespace

UIProjectileBtn* UIProjectileShopPage::CreateBtn() {
    // Looked up here as well as in Awake, so a button can be created before the page has woken.
    FindSample();
    UIProjectileBtn* sample = _sample.Get();
    if (!sample) return nullptr;
    UIProjectileBtn* btn = GameObject::Instantiate(*sample, sample->transform().Parent());
    if (!btn) return nullptr;
    // The list size before the append is the new cell's index, so the fourth button gets 3.
    PlaceInCell(btn->gameObject(), sample->gameObject(), static_cast<int>(_projectileBtns.size()));
    _projectileBtns.emplace_back(btn);
    return btn;
}

UIProjectileBtn* UIProjectileShopPage::GetRandomLockedBtn() const {
    return PickRandom(_projectileBtns, [](const UIProjectileBtn& b) { return b.locked(); });
}

UIProjectileBtn* UIProjectileShopPage::GetRandomUnlockedBtn() const {
    return PickRandom(_projectileBtns, Upgradable);
}

bool UIProjectileShopPage::CheckUpgradableBtns() const {
    for (const Ref<UIProjectileBtn>& ref : _projectileBtns)
        if (UIProjectileBtn* b = ref.Get(); b && Upgradable(*b)) return true;
    return false;
}

void UIProjectileShopPage::Awake() {
    FindSample();
    if (UIProjectileBtn* s = _sample.Get()) s->gameObject().SetActive(false);
}

void UIProjectileShopPage::FindSample() {
    if (_sample.Get()) return;
    for (UIProjectileBtn* b : gameObject().GetComponentsInChildren<UIProjectileBtn>(true)) {
        _sample = b;
        return;
    }
}
