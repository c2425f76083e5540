#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Image;
class Text;

// One entry of the HUD's level map: a number badge, or the bonus star.
class LevelDisplay : public Component {
    RUBBLE_COMPONENT(LevelDisplay)

public:
    Ref<Text> leveltxt;
    Ref<Image> fillImg;
    Ref<GameObject> starImg;

    // Shows the star (pIsBonus) or the level number, in the colour.
    void Setup(int pLevel, const Color& pColor, bool pIsBonus);
};
