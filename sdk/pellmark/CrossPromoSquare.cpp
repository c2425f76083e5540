/*
 * Builds the corner card in one factory call and places it clear of the screen's top inset. The
 * position is worked out at creation, and nothing in this component moves the card later.
 */
#include "sdk/pellmark/CrossPromoSquare.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ui/SdkUi.h"

namespace PellmarkSDK {

RUBBLE_REGISTER_COMPONENT(CrossPromoSquare, Component, [](TypeInfo&) {})

namespace {

constexpr Color kSquare{0.98f, 0.33f, 0.47f, 1.0f};

}  // namespace

CrossPromoSquare* CrossPromoSquare::Create(Transform& parent) {
    GameObject* root = SdkUi::Page(parent, "CrossPromoSquare", SdkUi::kCrossPromoOrder);
    CrossPromoSquare* square = root->AddComponent<CrossPromoSquare>();
    // Below the notch band: the top inset of the safe area, in dp.
    float topInset = (Screen::Height() - Screen::SafeArea().yMax()) / SdkUi::PageScale();
    Image* card = SdkUi::Panel(root->transform(), "Card", kSquare, "rounded");
    // The inset is divided by the page scale because screen sizes are in pixels and the card is
    // placed in page units. An inset of 120 pixels at scale 3 is 40 units, so the card's top edge
    // lies 52 units below the page's top.
    card->rectTransform()->Place({1, 1}, {96, 96}, {-12, -12 - topInset}, {1, 1});
    // The button sits on the card's own object, which makes the whole 96 by 96 card the tap area.
    Button* tap = card->gameObject().AddComponent<Button>();
    tap->onClick.Subscribe(
        [] { Log::Info("PellmarkSDK: cross-promotion square tapped (no store in this build)"); });
    Image* icon = SdkUi::Panel(card->transform(), "Icon", Color::White(), "star");
    icon->preserveAspect = true;
    // The star takes no raycasts, so a tap on it lands on the card behind.
    icon->raycastTarget = false;
    icon->rectTransform()->Place({0.5f, 0.6f}, {44, 44});
    Text* name = SdkUi::Label(card->transform(), "Name", "STAR DRIFT", 12.0f, Color::White());
    name->rectTransform()->Place({0.5f, 0.18f}, {90, 18});
    SdkUi::AdBadge(card->transform(), {0, 1}, {4, -4}, 16.0f);
    return square;
}

}  // namespace PellmarkSDK
