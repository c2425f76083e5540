#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class RectTransform;
class Transform;

// Folds a column of items out of a button and back: the button turns by -30 degrees about the
// view axis and the items (the children of itemsContainer) slide down to -(i + 1) x
// spaceBetweenItems; presses during the 0.25 s fold are ignored. Closed once the scene starts.
class DropDownMenu : public Component {
    RUBBLE_COMPONENT(DropDownMenu)

public:
    // The menu button's transform, which turns as the menu opens and closes.
    Ref<Transform> dropDownBtn;
    // The object whose children are the items; inactive while the menu is closed.
    Ref<GameObject> itemsContainer;
    // Vertical spacing of the items, in canvas units.
    float spaceBetweenItems = 0.0f;

    // Opens the menu when closed and closes it when open (bound to the menu's button); a press
    // while the button still turns is ignored.
    void OnClick();
    // Closes at once: the container hidden, every item back at (0, 0).
    void CloseInstant();
    // True while the items container is active.
    bool IsOpen() const;
    // The items' rectangles, in child order (collected when the scene starts).
    const std::vector<Ref<RectTransform>>& items() const { return _items; }

protected:
    void Start() override;

private:
    std::vector<Ref<RectTransform>> _items;
};
