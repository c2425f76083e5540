/*
 * Builds the banner strip out of UI parts and fits its height to the screen. Create makes a page
 * under the parent, pins the strip to its bottom edge and sends taps to the ad network. Its
 * 50-unit height is a starting value, which Refresh replaces with the requested pixel height.
 */
#include "sdk/ads/AdBanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ui/SdkUi.h"

RUBBLE_REGISTER_COMPONENT(AdBanner, Component, [](TypeInfo&) {})

namespace {

constexpr Color kStrip{0.09f, 0.13f, 0.27f, 1.0f};
constexpr Color kInstall{1.0f, 0.45f, 0.1f, 1.0f};

}  // namespace

AdBanner* AdBanner::Create(Transform& parent, const std::string& adUnit) {
    GameObject* root = SdkUi::Page(parent, "BannerAd", SdkUi::kBannerOrder);
    AdBanner* banner = root->AddComponent<AdBanner>();
    Image* strip = SdkUi::Panel(root->transform(), "Strip", kStrip);
    RectTransform* rect = strip->rectTransform();
    // The anchors span the parent's width at its bottom edge, so the zero width in sizeDelta means
    // full width. The bottom pivot makes the strip grow upwards.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 0};
    rect->pivot = {0.5f, 0};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {0, 50};
    banner->_strip = rect;
    Button* tap = strip->gameObject().AddComponent<Button>();
    // A scale of 1 keeps the whole strip from shrinking under a tap.
    tap->pressedScale = 1.0f;
    tap->onClick.Subscribe([] { AdNetwork::Instance().ClickBanner(); });
    // A thin sponsor-coloured line on top marks the strip off from the game.
    Image* edge = SdkUi::Panel(strip->transform(), "Edge", SdkUi::kSponsor);
    // Without this the line would catch taps meant for the strip's button; the install pill is
    // treated the same way.
    edge->raycastTarget = false;
    edge->rectTransform()->anchorMin = {0, 1};
    edge->rectTransform()->anchorMax = {1, 1};
    edge->rectTransform()->pivot = {0.5f, 1};
    edge->rectTransform()->sizeDelta = {0, 2};
    edge->rectTransform()->anchoredPosition = {0, 0};

    SdkUi::AdBadge(strip->transform(), {0, 0.5f}, {10, 0}, 20.0f);
    Text* offer = SdkUi::Label(strip->transform(), "Offer", "BLOCK BAY - the puzzle everyone plays",
                               15.0f, Color::White(), TextAnchor::MiddleLeft);
    // The 110 units on the right clear the install pill, which is 92 wide and inset by 8, so 10
    // units remain between them.
    offer->rectTransform()->Stretch(56, 0, 110, 0);
    offer->bestFit = true;
    offer->maxSize = 15.0f;
    offer->minSize = 8.0f;
    Image* install = SdkUi::Panel(strip->transform(), "Install", kInstall, "pill");
    install->raycastTarget = false;
    install->rectTransform()->Place({1, 0.5f}, {92, 30}, {-8, 0}, {1, 0.5f});
    SdkUi::Label(install->transform(), "Label", "INSTALL", 13.0f, Color::White());
    Text* unit = SdkUi::Label(strip->transform(), "Unit", adUnit, 8.0f, Color(1, 1, 1, 0.4f),
                              TextAnchor::LowerLeft);
    unit->rectTransform()->Stretch(56, 2, 110, 0);
    return banner;
}

void AdBanner::Refresh(float heightPixels) {
    Canvas* canvas = gameObject().GetComponent<Canvas>();
    if (!canvas) return;
    // This comes before the division below, which reads the canvas's scale factor: 150 pixels at a
    // factor of 3 become 50 canvas units.
    SdkUi::FitDensity(*canvas);
    _heightPixels = heightPixels;
    if (RectTransform* strip = _strip.Get())
        strip->sizeDelta = {0, heightPixels / canvas->scaleFactor};
}
