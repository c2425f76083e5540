#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/shop/UIShopPage.h"

class UIProjectileBtn;

// One page of the projectile shop: a grid of buttons copied from the page's sample button
// (found among its children, inactive ones included, and switched off at creation), three rows
// of three by default.
class UIProjectileShopPage : public UIShopPage {
    RUBBLE_COMPONENT(UIProjectileShopPage)

public:
    UIProjectileBtn* sampleProjectileBtn() const { return _sample.Get(); }
    const std::vector<Ref<UIProjectileBtn>>& projectileBtns() const { return _projectileBtns; }

    // Copies the sample under its parent, places it in the next cell, activates it and
    // appends it; null without a sample.
    UIProjectileBtn* CreateBtn();
    // A uniformly random locked button of the page, or null.
    UIProjectileBtn* GetRandomLockedBtn() const;
    // A uniformly random owned button below tier 2, or null.
    UIProjectileBtn* GetRandomUnlockedBtn() const;
    // True when an owned button of the page is below tier 2.
    bool CheckUpgradableBtns() const;

protected:
    void Awake() override;

private:
    void FindSample();

    Ref<UIProjectileBtn> _sample;
    std::vector<Ref<UIProjectileBtn>> _projectileBtns;
};
