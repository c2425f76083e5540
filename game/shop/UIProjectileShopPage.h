#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

class RectTransform;
class UIProjectileBtn;

// One page of the projectile shop: a grid of buttons copied from the page's sample button
// (found among its children, inactive ones included, and switched off at creation). Buttons
// are placed row by row, `columns` to a row, `cellStep` canvas units apart, centred on the
// sample's place.
class UIProjectileShopPage : public Component {
    RUBBLE_COMPONENT(UIProjectileShopPage)

public:
    int columns = 3;
    Vector2 cellStep{300.0f, 300.0f};

    // The page's own rectangle.
    RectTransform* rectTransform() const;
    UIProjectileBtn* sampleProjectileBtn() const { return _sample.Get(); }
    int pageIndex() const { return _pageIndex; }
    const std::vector<Ref<UIProjectileBtn>>& projectileBtns() const { return _projectileBtns; }
    // Rows a full page holds (the grid's capacity is columns x rows).
    int rows = 3;

    // Stores the page's index (0-based).
    void Setup(int pPageIndex);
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
    int _pageIndex = 0;
    std::vector<Ref<UIProjectileBtn>> _projectileBtns;
};
