#include "content/src/characters/CharacterLook.h"

namespace {

using Hair = CharacterLook::Hair;
using Hat = CharacterLook::Hat;
using Face = CharacterLook::Face;
using Extra = CharacterLook::Extra;
using K = CharacterTypes;

CharacterLook MakeLook(K kind, const char* skin, const char* hair, const char* top,
                       const char* sleeves, const char* trousers, const char* shoes,
                       const char* accent, const char* accent2) {
    CharacterLook l;
    l.kind = kind;
    l.skin = Color::FromHex(skin);
    l.hair = Color::FromHex(hair);
    l.top = Color::FromHex(top);
    l.sleeves = Color::FromHex(sleeves);
    l.trousers = Color::FromHex(trousers);
    l.shoes = Color::FromHex(shoes);
    l.accent = Color::FromHex(accent);
    l.accent2 = Color::FromHex(accent2);
    return l;
}

std::vector<CharacterLook> Make() {
    std::vector<CharacterLook> all;
    // Everyday: a sky-blue tee and jeans.
    {
        CharacterLook l = MakeLook(K::Normal, "#F1C27D", "#6B4226", "#4FA3E0", "#4FA3E0", "#34558B",
                                   "#F4F4F4", "#F3A712", "#FFFFFF");
        l.longSleeves = false;
        all.push_back(l);
    }
    // The burglar: striped jumper, dark beanie and an eye mask.
    {
        CharacterLook l = MakeLook(K::Robber, "#E0AC69", "#2B2B2B", "#F4F4F4", "#F4F4F4", "#2E2E38",
                                   "#1E1E22", "#2B2B33", "#2B2B33");
        l.hat = Hat::Beanie;
        l.face = Face::EyeMask;
        l.extra = Extra::Stripes;
        l.extra2 = Extra::Bag;
        all.push_back(l);
    }
    // The boss: charcoal suit, red tie, slick hair.
    {
        CharacterLook l = MakeLook(K::Boss, "#F1C27D", "#3A3A3A", "#4A4E5A", "#4A4E5A", "#3C3F49",
                                   "#2A1E16", "#D7263D", "#FFFFFF");
        l.face = Face::Moustache;
        l.extra = Extra::Tie;
        all.push_back(l);
    }
    // The hipster: mustard beanie, round glasses, full beard, checked green shirt.
    {
        CharacterLook l = MakeLook(K::Hipster, "#FFDBAC", "#8D5524", "#2F8F5B", "#2F8F5B",
                                   "#C9B79C", "#7A4B2A", "#E9B23A", "#1F5E3B");
        l.hat = Hat::Beanie;
        l.face = Face::Beard;
        l.extra = Extra::Stripes;
        all.push_back(l);
    }
    // The showman: a purple velvet suit, a wide hat with a gold band.
    {
        CharacterLook l = MakeLook(K::Pimp, "#C68642", "#1C1C1C", "#7B2CBF", "#7B2CBF", "#7B2CBF",
                                   "#F4F4F4", "#F5C518", "#F5C518");
        l.hat = Hat::WideBrim;
        l.face = Face::Glasses;
        l.extra = Extra::Scarf;
        all.push_back(l);
    }
    // The house painter: white overalls spattered with colour, a red beret.
    {
        CharacterLook l = MakeLook(K::Deadpool, "#FFDBAC", "#D9822B", "#FAFAF5", "#3FA7D6",
                                   "#FAFAF5", "#6D6875", "#E4572E", "#7BC950");
        l.hat = Hat::Beret;
        l.extra = Extra::Overalls;
        l.extra2 = Extra::Patches;
        all.push_back(l);
    }
    // The firefighter: orange coat with reflective bands and a yellow helmet.
    {
        CharacterLook l = MakeLook(K::Batman, "#E0AC69", "#3B2A1A", "#F26B1D", "#F26B1D", "#2D3142",
                                   "#1E1E22", "#FFD23F", "#E8F1F2");
        l.hat = Hat::Helmet;
        l.extra = Extra::Stripes;
        all.push_back(l);
    }
    // The cook: white jacket, tall toque, checked trousers.
    {
        CharacterLook l = MakeLook(K::CaptainAmerica, "#F1C27D", "#A0522D", "#FFFFFF", "#FFFFFF",
                                   "#3D3D3D", "#111111", "#FFFFFF", "#E4572E");
        l.hat = Hat::Toque;
        l.face = Face::Moustache;
        l.extra = Extra::Apron;
        all.push_back(l);
    }
    // The farmer: green overalls over a red shirt, a straw hat.
    {
        CharacterLook l = MakeLook(K::Hogman, "#E8B48A", "#B5651D", "#D1495B", "#D1495B", "#4C956C",
                                   "#5B3A29", "#E9C46A", "#4C956C");
        l.hat = Hat::Straw;
        l.face = Face::Beard;
        l.extra = Extra::Overalls;
        l.longSleeves = false;
        all.push_back(l);
    }
    // The rocker: black jacket, wild teal hair, crackling sparks in the hands.
    {
        CharacterLook l = MakeLook(K::Thor, "#FFDBAC", "#2EC4B6", "#222222", "#222222", "#3A3A48",
                                   "#C0C0C0", "#E71D36", "#2EC4B6");
        l.hairStyle = Hair::Wild;
        l.extra = Extra::Stripes;
        all.push_back(l);
    }
    // The diver: yellow suit, a big round mask, bubbles rising.
    {
        CharacterLook l = MakeLook(K::Cyclops, "#F1C27D", "#222222", "#FFC300", "#FFC300",
                                   "#FFC300", "#1B98E0", "#1B98E0", "#C9F2FF");
        l.hairStyle = Hair::None;
        l.hat = Hat::Hood;
        l.face = Face::Goggles;
        l.extra = Extra::Bag;
        all.push_back(l);
    }
    // The night dweller: pale skin, black tailcoat, a high-collared red-lined cape, purple mist.
    {
        CharacterLook l = MakeLook(K::Vampire, "#E9E4F0", "#1A1A2E", "#2B2D42", "#2B2D42",
                                   "#2B2D42", "#111111", "#B5179E", "#7209B7");
        l.extra = Extra::Cape;
        all.push_back(l);
    }
    // The fire spirit: glowing orange skin, a gold sash, flames over the head.
    {
        CharacterLook l = MakeLook(K::Effreet, "#FF8C42", "#FFD166", "#C1121F", "#FF8C42",
                                   "#6A040F", "#FFD166", "#FFD166", "#FFE8A3");
        l.hairStyle = Hair::None;
        l.extra = Extra::Scarf;
        l.extra2 = Extra::Horns;
        l.longSleeves = false;
        all.push_back(l);
    }
    // The shadow: deep indigo from head to toe, a star-speckled hood, drifting sparkles.
    {
        CharacterLook l = MakeLook(K::Void, "#3C1E70", "#1B0F3B", "#24124A", "#24124A", "#24124A",
                                   "#120A26", "#9D4EDD", "#E0AAFF");
        l.hairStyle = Hair::None;
        l.hat = Hat::Hood;
        l.extra = Extra::Cape;
        all.push_back(l);
    }
    // The scarecrow: sack-cloth face, patched blue shirt, straw hat and straw cuffs.
    {
        CharacterLook l = MakeLook(K::Scarecrow, "#D8B384", "#E9C46A", "#457B9D", "#457B9D",
                                   "#8D6E4A", "#5B3A29", "#C9A227", "#E76F51");
        l.hairStyle = Hair::None;
        l.hat = Hat::Straw;
        l.extra = Extra::Patches;
        all.push_back(l);
    }
    // The frost sprite: icy blue skin, an ice crown, a knitted white scarf, snowflakes.
    {
        CharacterLook l = MakeLook(K::WhiteWalker, "#BDE0FE", "#F1FAFF", "#A2D2FF", "#A2D2FF",
                                   "#5E8BC0", "#F1FAFF", "#E0FBFC", "#FFFFFF");
        l.hairStyle = Hair::Spiky;
        l.hat = Hat::Crown;
        l.extra = Extra::Scarf;
        all.push_back(l);
    }
    // The mail carrier: slate-blue uniform, peaked cap, a satchel.
    {
        CharacterLook l = MakeLook(K::Homer, "#E0AC69", "#4A3728", "#5C7AEA", "#5C7AEA", "#2F3E75",
                                   "#1E1E22", "#2F3E75", "#D62828");
        l.hat = Hat::Cap;
        l.face = Face::Moustache;
        l.extra = Extra::Bag;
        l.longSleeves = false;
        all.push_back(l);
    }
    // The gardener: a flowery sun hat, green apron over a peach top, pink gloves.
    {
        CharacterLook l = MakeLook(K::Marge, "#FFDBAC", "#B5651D", "#FFB4A2", "#FF8FAB", "#6D6875",
                                   "#7BC950", "#7BC950", "#FF5D8F");
        l.hairStyle = Hair::Bun;
        l.hat = Hat::WideBrim;
        l.extra = Extra::Apron;
        all.push_back(l);
    }
    return all;
}

}  // namespace

const std::vector<CharacterLook>& CharacterLook::All() {
    static const std::vector<CharacterLook> all = Make();
    return all;
}

const CharacterLook* CharacterLook::Of(CharacterTypes pKind) {
    for (const CharacterLook& l : All())
        if (l.kind == pKind) return &l;
    return nullptr;
}
