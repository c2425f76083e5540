/*
 * Fills in one badge of the level row. A bonus entry swaps its number for the star and ignores
 * pLevel, while the colour, which tells the badge's state, is applied in both cases.
 */
#include "game/screens/LevelDisplay.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

RUBBLE_REGISTER_COMPONENT(LevelDisplay, Component, [](TypeInfo& t) {
    t.Field("leveltxt", &LevelDisplay::leveltxt)
        .Field("fillImg", &LevelDisplay::fillImg)
        .Field("starImg", &LevelDisplay::starImg);
})

void LevelDisplay::Setup(int pLevel, const Color& pColor, bool pIsBonus) {
    if (pIsBonus) {
        if (Text* t = leveltxt.Get()) t->gameObject().SetActive(false);
        if (GameObject* s = starImg.Get()) s->SetActive(true);
    } else {
        if (Text* t = leveltxt.Get()) t->text = std::to_string(pLevel);
        if (GameObject* s = starImg.Get()) s->SetActive(false);
    }
    if (Image* img = fillImg.Get()) img->color = pColor;
}
