#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

class RectTransform;
class UICharacterBtn;

// One page of the character shop: a grid of buttons copied from the page's sample button
// (found among its children, inactive ones included, and switched off at creation), placed row
// by row, `columns` to a row, `cellStep` canvas units apart, centred on the sample's place.
class UICharacterShopPage : public Component {
    RUBBLE_COMPONENT(UICharacterShopPage)

public:
    int columns = 3;
    int rows = 2;
    Vector2 cellStep{300.0f, 380.0f};

    // The page's own rectangle.
    RectTransform* rectTransform() const;
    UICharacterBtn* sampleCharacterBtn() const { return _sample.Get(); }
    int pageIndex() const { return _pageIndex; }
    const std::vector<Ref<UICharacterBtn>>& characterBtns() const { return _characterBtns; }

    // Stores the page's index (0-based).
    void Setup(int pPageIndex);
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
    int _pageIndex = 0;
    std::vector<Ref<UICharacterBtn>> _characterBtns;
};
