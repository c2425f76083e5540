/*
 * Fills a shop page with copies of one sample button and picks among them for the random unlock.
 * The sample itself is never added to the list, so it cannot be picked. GetRandomLockedBtn and
 * CheckLockedBtns share the Candidate test, so for the same state one finds a button exactly when
 * the other returns true.
 */
#include "game/shop/UICharacterShopPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "game/shop/UICharacterBtn.h"

RUBBLE_REGISTER_COMPONENT(UICharacterShopPage, UIShopPage, [](TypeInfo&) {})

namespace {

bool Candidate(const UICharacterBtn& b) {
    return b.locked() && !b.rewardedOnly();
}

}  // namespace

UICharacterShopPage::UICharacterShopPage() {
    rows = 2;
    cellStep = {300.0f, 380.0f};
}

UICharacterBtn* UICharacterShopPage::CreateBtn() {
    // Looked up here as well as in Awake, so a page can create buttons before its Awake has run.
    FindSample();
    UICharacterBtn* sample = _sample.Get();
    if (!sample) return nullptr;
    UICharacterBtn* btn = GameObject::Instantiate(*sample, sample->transform().Parent());
    if (!btn) return nullptr;
    // The list size before appending is the new cell's index: 0 for the first copy, 1 for the
    // second.
    PlaceInCell(btn->gameObject(), sample->gameObject(), static_cast<int>(_characterBtns.size()));
    _characterBtns.emplace_back(btn);
    return btn;
}

UICharacterBtn* UICharacterShopPage::GetRandomLockedBtn() const {
    std::vector<UICharacterBtn*> candidates;
    for (const Ref<UICharacterBtn>& ref : _characterBtns)
        if (UICharacterBtn* b = ref.Get(); b && Candidate(*b)) candidates.push_back(b);
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
}

bool UICharacterShopPage::CheckLockedBtns() const {
    for (const Ref<UICharacterBtn>& ref : _characterBtns)
        if (UICharacterBtn* b = ref.Get(); b && Candidate(*b)) return true;
    return false;
}

void UICharacterShopPage::Awake() {
    FindSample();
    if (UICharacterBtn* s = _sample.Get()) s->gameObject().SetActive(false);
}

void UICharacterShopPage::FindSample() {
    // The first find is kept, because later copies are buttons of the same type that a new search
    // could return.
    if (_sample.Get()) return;
    for (UICharacterBtn* b : gameObject().GetComponentsInChildren<UICharacterBtn>(true)) {
        _sample = b;
        return;
    }
}
