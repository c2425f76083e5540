#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

class GameObject;
class RectTransform;

// What the two shops' pages share: a grid of buttons copied from the page's sample button,
// placed row by row, `columns` to a row, `cellStep` canvas units apart, centred on the sample's
// place, and the page's index. The character and projectile pages keep their own buttons.
class UIShopPage : public Component {
    RUBBLE_COMPONENT(UIShopPage)

public:
    int columns = 3;
    // Rows a full page holds (the grid's capacity is columns x rows).
    int rows = 3;
    Vector2 cellStep{300.0f, 300.0f};

    // The page's own rectangle.
    RectTransform* rectTransform() const;
    int pageIndex() const { return _pageIndex; }

    // Stores the page's index (0-based).
    void Setup(int pPageIndex);

protected:
    // Moves btn, a copy of sample, into cell `index` of the grid and activates it.
    void PlaceInCell(GameObject& btn, const GameObject& sample, int index) const;

private:
    int _pageIndex = 0;
};
