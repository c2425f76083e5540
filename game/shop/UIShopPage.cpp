/*
 * Places copied buttons in a grid around the sample's position and keeps the page index.
 * Subclasses create the copies and pass a running index to PlaceInCell, which positions and
 * activates each one.
 */
#include "game/shop/UIShopPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/RectTransform.h"

RUBBLE_REGISTER_ABSTRACT_COMPONENT(UIShopPage, Component, [](TypeInfo& t) {
    t.Field("columns", &UIShopPage::columns)
        .Field("rows", &UIShopPage::rows)
        .Field("cellStep", &UIShopPage::cellStep);
})

RectTransform* UIShopPage::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

void UIShopPage::Setup(int pPageIndex) {
    _pageIndex = pPageIndex;
}

void UIShopPage::PlaceInCell(GameObject& btn, const GameObject& sample, int index) const {
    // Cells fill a centred grid, row by row from the top.
    const int cols = columns > 0 ? columns : 1;
    const int shownRows = rows > 0 ? rows : 1;
    // With three columns and rows 300 apart, index 5 is column 2, row 1, so it sits 300 right of
    // the sample at the same height. Index 9 lands in row 3, 600 below, past a full page.
    const int col = index % cols, row = index / cols;
    if (RectTransform* rt = btn.GetComponent<RectTransform>()) {
        const RectTransform* src = sample.GetComponent<RectTransform>();
        const Vector2 origin = src ? src->anchoredPosition : Vector2{};
        rt->anchoredPosition = {
            origin.x + (static_cast<float>(col) - 0.5f * static_cast<float>(cols - 1)) * cellStep.x,
            origin.y -
                (static_cast<float>(row) - 0.5f * static_cast<float>(shownRows - 1)) * cellStep.y};
    }
    btn.SetActive(true);
}
