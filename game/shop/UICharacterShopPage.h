#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/shop/UIShopPage.h"

class UICharacterBtn;

// One page of the character shop: a grid of buttons copied from the page's sample button
// (found among its children, inactive ones included, and switched off at creation), two rows
// of three by default.
class UICharacterShopPage : public UIShopPage {
    RUBBLE_COMPONENT(UICharacterShopPage)

public:
    UICharacterShopPage();

    UICharacterBtn* sampleCharacterBtn() const { return _sample.Get(); }
    const std::vector<Ref<UICharacterBtn>>& characterBtns() const { return _characterBtns; }

    // Copies the sample under its parent, places it in the next cell, activates it and
    // appends it; null without a sample.
    UICharacterBtn* CreateBtn();
    // A uniformly random locked button that is not rewarded-only, or null.
    UICharacterBtn* GetRandomLockedBtn() const;
    // True when the page still has a locked kind that is not rewarded-only.
    bool CheckLockedBtns() const;

protected:
    void Awake() override;

private:
    void FindSample();

    Ref<UICharacterBtn> _sample;
    std::vector<Ref<UICharacterBtn>> _characterBtns;
};
