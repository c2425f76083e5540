#include "game/shop/UICharacterShopPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/RectTransform.h"
#include "game/shop/UICharacterBtn.h"

RUBBLE_REGISTER_COMPONENT(UICharacterShopPage, Component, [](TypeInfo& t) {
    t.Field("columns", &UICharacterShopPage::columns)
        .Field("rows", &UICharacterShopPage::rows)
        .Field("cellStep", &UICharacterShopPage::cellStep);
})

namespace {

bool Candidate(const UICharacterBtn& b) {
    return b.locked() && !b.rewardedOnly();
}

}  // namespace

RectTransform* UICharacterShopPage::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

void UICharacterShopPage::Awake() {
    FindSample();
    if (UICharacterBtn* s = _sample.Get()) s->gameObject().SetActive(false);
}

void UICharacterShopPage::FindSample() {
    if (_sample.Get()) return;
    for (UICharacterBtn* b : gameObject().GetComponentsInChildren<UICharacterBtn>(true)) {
        _sample = b;
        return;
    }
}

void UICharacterShopPage::Setup(int pPageIndex) {
    _pageIndex = pPageIndex;
}

UICharacterBtn* UICharacterShopPage::CreateBtn() {
    FindSample();
    UICharacterBtn* sample = _sample.Get();
    if (!sample) return nullptr;
    UICharacterBtn* btn = GameObject::Instantiate(*sample, sample->transform().Parent());
    if (!btn) return nullptr;
    const int cols = columns > 0 ? columns : 1;
    const int shownRows = rows > 0 ? rows : 1;
    const int n = static_cast<int>(_characterBtns.size());
    const int col = n % cols, row = n / cols;
    if (RectTransform* rt = btn->gameObject().GetComponent<RectTransform>()) {
        RectTransform* src = sample->gameObject().GetComponent<RectTransform>();
        Vector2 origin = src ? src->anchoredPosition : Vector2{};
        rt->anchoredPosition = {
            origin.x + (static_cast<float>(col) - 0.5f * static_cast<float>(cols - 1)) * cellStep.x,
            origin.y -
                (static_cast<float>(row) - 0.5f * static_cast<float>(shownRows - 1)) * cellStep.y};
    }
    btn->gameObject().SetActive(true);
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
