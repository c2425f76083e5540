/*
 * Builds the consent card and wires its two buttons to the privacy manager, found through the
 * accessor at the moment of the tap. The page holds no answer of its own: the manager stores the
 * consent, dismisses the page and runs the callbacks.
 */
#include "sdk/pellmark/PrivacyFormPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/pellmark/PellmarkSDK.h"
#include "sdk/ui/SdkUi.h"

namespace PellmarkSDK {

RUBBLE_REGISTER_COMPONENT(PrivacyFormPage, Component, [](TypeInfo&) {})

namespace {

constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kAccept{0.12f, 0.45f, 0.9f, 1.0f};
constexpr Color kDecline{0.55f, 0.57f, 0.62f, 1.0f};

}  // namespace

PrivacyFormPage* PrivacyFormPage::Create(Transform& parent) {
    GameObject* root = SdkUi::Page(parent, "PrivacyFormPage", SdkUi::kPrivacyOrder);
    PrivacyFormPage* page = root->AddComponent<PrivacyFormPage>();
    // The dim panel is added before the card so that the card is drawn over it.
    SdkUi::Panel(root->transform(), "Dim", kDim);
    Image* card = SdkUi::Panel(root->transform(), "Card", Color::White(), "rounded");
    card->rectTransform()->Place({0.5f, 0.5f}, {340, 340});
    Transform& c = card->transform();
    Text* title = SdkUi::Label(c, "Title", "Your privacy", 26.0f, SdkUi::kInk);
    // Title and body hang from the card's top edge, with anchor and pivot both at top centre. The
    // title covers 24 to 64 units below that edge, and the body starts at 80.
    title->rectTransform()->Place({0.5f, 1}, {300, 40}, {0, -24}, {0.5f, 1});
    Text* body = SdkUi::Label(c, "Body",
                              "Pellmark and its partners use device identifiers to show ads and "
                              "measure how the game is played. You can change your choice at any "
                              "time from the settings.",
                              16.0f, Color(0.3f, 0.32f, 0.36f, 1), TextAnchor::UpperLeft);
    // The body ends 190 units below the top. On the 340-unit card the Accept button's top edge is
    // at 206, so 16 units separate them; longer text needs a taller card.
    body->rectTransform()->Place({0.5f, 1}, {296, 110}, {0, -80}, {0.5f, 1});
    Button* accept =
        SdkUi::MakeButton(c, "Accept", "ACCEPT", kAccept, [] { PellmarkSDK::Privacy().Accept(); });
    // The buttons are measured from the card's bottom edge instead: Decline covers 22 to 72 and
    // Accept 84 to 134, which leaves a gap of 12.
    accept->gameObject().GetComponent<RectTransform>()->Place({0.5f, 0}, {280, 50}, {0, 84},
                                                              {0.5f, 0});
    Button* decline = SdkUi::MakeButton(c, "Decline", "DECLINE", kDecline,
                                        [] { PellmarkSDK::Privacy().Decline(); });
    decline->gameObject().GetComponent<RectTransform>()->Place({0.5f, 0}, {280, 50}, {0, 22},
                                                               {0.5f, 0});
    return page;
}

}  // namespace PellmarkSDK
