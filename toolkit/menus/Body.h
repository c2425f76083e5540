#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace PellmarkTools::Menus {

// What a menu's transitions animate: the panel's rectangle (moves, scales) and its opacity group
// (fades). Both are set in the scene; missing ones are looked up on the object at first use.
class Body : public Component {
    RUBBLE_COMPONENT(Body)

public:
    // The rectangle transitions move and scale.
    RectTransform* LayoutRect();
    // The opacity group transitions fade.
    CanvasGroup* OpacityGroup();

    Ref<RectTransform> layoutRect;
    Ref<CanvasGroup> opacityGroup;
};

}  // namespace PellmarkTools::Menus
