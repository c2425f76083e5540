#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "game/characters/CharacterTypes.h"

// How one skin looks: the colours of skin, hair, top, sleeves, trousers and shoes, and the one
// or two signature shapes that make it readable at a glance (a hat, a cape, a mask...). Every
// design is the game's own: stylised people with soft shapes and flat bright colours.
struct CharacterLook {
    enum class Hair { None, Short, Spiky, Long, Bun, Wild };
    enum class Hat { None, Beanie, Cap, WideBrim, Toque, Helmet, Straw, Beret, Crown, Hood };
    enum class Face { Plain, Beard, Moustache, Glasses, EyeMask, Goggles };
    enum class Extra { None, Tie, Cape, Apron, Stripes, Overalls, Scarf, Patches, Bag, Horns };

    CharacterTypes kind = CharacterTypes::Normal;
    Color skin;
    Color hair;
    Color top;
    Color sleeves;
    Color trousers;
    Color shoes;
    Color accent;   // hat, mask, tie, cape lining...
    Color accent2;  // a second detail colour
    Hair hairStyle = Hair::Short;
    Hat hat = Hat::None;
    Face face = Face::Plain;
    Extra extra = Extra::None;
    Extra extra2 = Extra::None;
    bool longSleeves = true;

    // The 18 skins, one per kind that has a model, in kind order.
    static const std::vector<CharacterLook>& All();
    // The skin of a kind, or null for a kind without a model.
    static const CharacterLook* Of(CharacterTypes pKind);
};
