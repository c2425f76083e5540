#include "game/shop/UIProjectileShopPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/RectTransform.h"
#include "game/shop/UIProjectileBtn.h"

RUBBLE_REGISTER_COMPONENT(UIProjectileShopPage, Component, [](TypeInfo& t) {
    t.Field("columns", &UIProjectileShopPage::columns)
        .Field("rows", &UIProjectileShopPage::rows)
        .Field("cellStep", &UIProjectileShopPage::cellStep);
})

namespace {

template <typename Pred>
UIProjectileBtn* PickRandom(const std::vector<Ref<UIProjectileBtn>>& btns, Pred pred) {
    std::vector<UIProjectileBtn*> candidates;
    for (const Ref<UIProjectileBtn>& ref : btns)
        if (UIProjectileBtn* b = ref.Get(); b && pred(*b)) candidates.push_back(b);
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
}

bool Upgradable(const UIProjectileBtn& b) {
    return !b.locked() && b.upgradeTier() <= 1;
}

}  // namespace

RectTransform* UIProjectileShopPage::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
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

void UIProjectileShopPage::Setup(int pPageIndex) {
    _pageIndex = pPageIndex;
}

UIProjectileBtn* UIProjectileShopPage::CreateBtn() {
    FindSample();
    UIProjectileBtn* sample = _sample.Get();
    if (!sample) return nullptr;
    Transform* parent = sample->transform().Parent();
    UIProjectileBtn* btn = GameObject::Instantiate(*sample, parent);
    if (!btn) return nullptr;
    // Cells fill a centred grid, row by row from the top.
    const int cols = columns > 0 ? columns : 1;
    const int n = static_cast<int>(_projectileBtns.size());
    const int col = n % cols, row = n / cols;
    const int shownRows = rows > 0 ? rows : 1;
    if (RectTransform* rt = btn->gameObject().GetComponent<RectTransform>()) {
        RectTransform* src = sample->gameObject().GetComponent<RectTransform>();
        Vector2 origin = src ? src->anchoredPosition : Vector2{};
        rt->anchoredPosition = {
            origin.x + (static_cast<float>(col) - 0.5f * static_cast<float>(cols - 1)) * cellStep.x,
            origin.y -
                (static_cast<float>(row) - 0.5f * static_cast<float>(shownRows - 1)) * cellStep.y};
    }
    btn->gameObject().SetActive(true);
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
