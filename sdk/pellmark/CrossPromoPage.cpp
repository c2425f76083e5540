/*
 * Builds the whole full-screen page in one factory call, and the component itself holds no state.
 * Its close button goes back through the CrossPromo accessor to the manager, which dismisses the
 * page and runs the waiting callbacks, so the page never removes itself.
 */
#include "sdk/pellmark/CrossPromoPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISprites.h"
#include "sdk/pellmark/PellmarkSDK.h"
#include "sdk/ui/SdkUi.h"

namespace PellmarkSDK {

RUBBLE_REGISTER_COMPONENT(CrossPromoPage, Component, [](TypeInfo&) {})

namespace {

constexpr Color kPromoBackdrop{0.2f, 0.07f, 0.33f, 0.97f};
constexpr Color kPromoHero{0.98f, 0.33f, 0.47f, 1.0f};
constexpr Color kPlay{0.18f, 0.75f, 0.33f, 1.0f};

}  // namespace

CrossPromoPage* CrossPromoPage::Create(Transform& parent) {
    GameObject* root = SdkUi::Page(parent, "CrossPromoPage", SdkUi::kCrossPromoOrder);
    CrossPromoPage* page = root->AddComponent<CrossPromoPage>();
    Transform& top = root->transform();
    SdkUi::Panel(top, "Backdrop", kPromoBackdrop);
    SdkUi::AdBadge(top, {0, 1}, {16, -20}, 26.0f);
    Text* from = SdkUi::Label(top, "From", "More games from Pellmark", 16.0f, Color(1, 1, 1, 0.8f),
                              TextAnchor::MiddleLeft);
    // Starting at x 66 leaves 50 units for the badge, which begins at x 16.
    from->rectTransform()->Place({0, 1}, {300, 26}, {66, -20}, {0, 1});

    Image* card = SdkUi::Panel(top, "Card", Color::White(), "rounded");
    card->rectTransform()->Stretch(28, 170, 28, 110);
    Image* hero = SdkUi::Panel(card->transform(), "Hero", kPromoHero, "rounded");
    // The hero and its icon are decoration, so they are taken out of hit testing.
    hero->raycastTarget = false;
    // Raising the lower anchor to 0.35 keeps the bottom 35% of the card free for the pitch and the
    // play button.
    hero->rectTransform()->anchorMin = {0, 0.35f};
    hero->rectTransform()->sizeDelta = {-16, -16};
    Image* icon = SdkUi::Panel(hero->transform(), "Icon", Color::White(), "star");
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    icon->rectTransform()->Place({0.5f, 0.6f}, {110, 110});
    Text* name = SdkUi::Label(hero->transform(), "Name", "STAR DRIFT", 38.0f, Color::White());
    name->shadowOffset = {0, -2};
    name->rectTransform()->Place({0.5f, 0.22f}, {360, 52});
    Text* pitch = SdkUi::Label(card->transform(), "Pitch", "Our new game: drift, dodge, collect!",
                               19.0f, SdkUi::kInk);
    // The pitch takes the band from 20% to 33% of the card's height, just under the hero. On a
    // card 600 units high that is 120 to 198, with the hero's anchor at 210. The zero height delta
    // makes the label exactly as tall as this band.
    pitch->rectTransform()->anchorMin = {0, 0.2f};
    pitch->rectTransform()->anchorMax = {1, 0.33f};
    pitch->rectTransform()->sizeDelta = {-32, 0};
    Button* play = SdkUi::MakeButton(card->transform(), "Play", "PLAY FREE", kPlay, [] {
        Log::Info("PellmarkSDK: cross-promotion 'STAR DRIFT' tapped (no store in this build)");
    });
    play->gameObject().GetComponent<RectTransform>()->Place({0.5f, 0.1f}, {220, 52});

    Button* close = SdkUi::MakeButton(
        top, "Close", "", Color(1, 1, 1, 0.2f),
        [] { PellmarkSDK::CrossPromo().CloseInterstitial(); }, "cross");
    Image* disc = close->gameObject().GetComponent<Image>();
    // The button's own background becomes a circle drawn whole as a Simple image, and the square
    // 44 by 44 rectangle below keeps it round.
    disc->sprite = UISprites::Get("circle");
    disc->type = ImageType::Simple;
    // Anchor and pivot are both the top-right corner, so the offsets are plain margins: 16 units
    // from the right edge and 12 from the top.
    close->gameObject().GetComponent<RectTransform>()->Place({1, 1}, {44, 44}, {-16, -12}, {1, 1});
    return page;
}

}  // namespace PellmarkSDK
