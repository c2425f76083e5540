/*
 * Builds the full-screen ad page from panels, labels and buttons, and redraws its changing parts
 * from the state of the running ad. Create lays out both variants in one pass and keeps references
 * to the widgets needed later. It leaves the countdown blank and the close button as built, so a
 * Refresh has to follow before the page shows the right state. The page keeps no time of its own:
 * Refresh takes elapsed time and duration from the ad it is given, and the buttons report back
 * through the AdNetwork instance.
 */
#include "sdk/ads/AdPage.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISprites.h"
#include "sdk/ui/SdkUi.h"

RUBBLE_REGISTER_COMPONENT(AdPage, Component, [](TypeInfo&) {})

namespace {

constexpr Color kRewardedHero{0.48f, 0.18f, 0.97f, 1.0f};
constexpr Color kLearnMore{0.18f, 0.75f, 0.33f, 1.0f};
constexpr Color kTimerDisc{0.22f, 0.24f, 0.28f, 1.0f};

}  // namespace

AdPage* AdPage::Create(Transform& parent, AdUnit::Kind kind, const std::string& placement,
                       const std::string& adUnit) {
    bool rewarded = kind == AdUnit::Kind::Rewarded;
    GameObject* root = SdkUi::Page(parent, rewarded ? "RewardedAdPage" : "InterstitialAdPage",
                                   SdkUi::kFullScreenAdOrder);
    AdPage* page = root->AddComponent<AdPage>();
    page->_kind = kind;
    Transform& top = root->transform();

    SdkUi::Panel(top, "Backdrop", SdkUi::kAdBackdrop);
    SdkUi::AdBadge(top, {0, 1}, {16, -20}, 26.0f);
    Text* sponsored = SdkUi::Label(top, "Sponsored", rewarded ? "Rewarded video" : "Sponsored",
                                   16.0f, Color(1, 1, 1, 0.75f), TextAnchor::MiddleLeft);
    sponsored->rectTransform()->Place({0, 1}, {220, 26}, {66, -20}, {0, 1});

    // The sponsor card.
    Image* card = SdkUi::Panel(top, "Card", Color::White(), "rounded");
    card->rectTransform()->Stretch(20, 150, 20, 72);
    Transform& cardT = card->transform();
    Image* hero =
        SdkUi::Panel(cardT, "Hero", rewarded ? kRewardedHero : SdkUi::kSponsor, "rounded");
    // The artwork takes no pointer hits; in this page it is the LearnMore button that turns a
    // press into ClickAd.
    hero->raycastTarget = false;
    // The anchors give the hero the top 62% of the card, and the size of -16 with a centred pivot
    // leaves a margin of 8 units on each side.
    hero->rectTransform()->anchorMin = {0, 0.38f};
    hero->rectTransform()->anchorMax = {1, 1};
    hero->rectTransform()->sizeDelta = {-16, -16};
    hero->rectTransform()->anchoredPosition = {0, 0};
    if (rewarded) {
        Image* logo = SdkUi::Panel(hero->transform(), "Logo", Color::White(), "star");
        logo->preserveAspect = true;
        logo->raycastTarget = false;
        logo->rectTransform()->Place({0.5f, 0.62f}, {96, 96});
    } else {
        // The sponsor's logo: four coloured blocks.
        const Color blocks[] = {{1.0f, 0.84f, 0.04f, 1},
                                {1.0f, 0.42f, 0.42f, 1},
                                {0.48f, 0.79f, 0.31f, 1},
                                {1, 1, 1, 1}};
        // Places a two by two grid: i = 0 is top left (-25, 25), 1 top right, 2 bottom left and 3
        // bottom right (25, -25). Blocks of 46 units at a spacing of 50 leave gaps of 4.
        for (int i = 0; i < 4; ++i) {
            Image* block = SdkUi::Panel(hero->transform(), "Block", blocks[i], "button");
            block->raycastTarget = false;
            block->pixelsPerUnitMultiplier = 3.0f;
            block->rectTransform()->Place(
                {0.5f, 0.62f}, {46, 46}, {(i % 2 == 0 ? -25.0f : 25.0f), (i < 2 ? 25.0f : -25.0f)});
        }
    }
    Text* brand = SdkUi::Label(hero->transform(), "Brand", rewarded ? "GEM QUEST" : "BLOCK BAY",
                               40.0f, Color::White());
    brand->shadowOffset = {0, -2};
    brand->rectTransform()->Place({0.5f, 0.28f}, {360, 56});
    Text* tagline = SdkUi::Label(
        cardT, "Tagline",
        rewarded ? "Watch to the end to earn your reward" : "Stack, match, relax. Free to play!",
        20.0f, SdkUi::kInk);
    // The tagline takes the band from 0.22 to 0.36 of the card's height, between the button
    // centred at 0.11 and the hero that starts at 0.38.
    tagline->rectTransform()->anchorMin = {0, 0.22f};
    tagline->rectTransform()->anchorMax = {1, 0.36f};
    tagline->rectTransform()->sizeDelta = {-32, 0};
    // The handler captures nothing and looks up the network when pressed, so it holds no pointer
    // to the page.
    page->_learnMore = SdkUi::MakeButton(cardT, "LearnMore", "LEARN MORE", kLearnMore,
                                         [] { AdNetwork::Instance().ClickAd(); });
    page->_learnMore->gameObject().GetComponent<RectTransform>()->Place({0.5f, 0.11f}, {220, 52});

    Text* footer =
        SdkUi::Label(top, "Footer", Format("Test ad  |  {0}  |  placement {1}", adUnit, placement),
                     13.0f, Color(1, 1, 1, 0.55f));
    // Anchor and pivot both sit on the bottom edge, so the footer spans 112 to 136 units above it.
    // That clears the rewarded progress track, which spans 84 to 98; moving one means checking the
    // other.
    footer->rectTransform()->Place({0.5f, 0}, {520, 24}, {0, 112}, {0.5f, 0});

    // An interstitial has no bar: its _progress stays empty and Refresh skips that step.
    if (rewarded) {
        Image* track = SdkUi::Panel(top, "ProgressTrack", Color(1, 1, 1, 0.18f), "pill");
        track->rectTransform()->anchorMin = {0, 0};
        track->rectTransform()->anchorMax = {1, 0};
        track->rectTransform()->pivot = {0.5f, 0};
        track->rectTransform()->sizeDelta = {-40, 14};
        track->rectTransform()->anchoredPosition = {0, 84};
        Image* fill = SdkUi::Panel(track->transform(), "Progress", SdkUi::kAdBadge);
        // A filled image is revealed by fillAmount, so Refresh changes one number and never
        // resizes the bar.
        fill->type = ImageType::Filled;
        fill->fillMethod = FillMethod::Horizontal;
        fill->fillAmount = 0.0f;
        page->_progress = fill;
    }

    // The countdown disc (interstitial) or label (rewarded), and the close button.
    Image* timer = SdkUi::Panel(top, "Timer", rewarded ? Color::Clear() : kTimerDisc,
                                rewarded ? "" : "circle");
    timer->raycastTarget = false;
    timer->rectTransform()->Place({1, 1}, rewarded ? Vector2{190, 40} : Vector2{44, 44},
                                  rewarded ? Vector2{-68, -12} : Vector2{-16, -12}, {1, 1});
    page->_timer = &timer->gameObject();
    page->_countdown =
        SdkUi::Label(timer->transform(), "Countdown", "", rewarded ? 17.0f : 22.0f, Color::White(),
                     rewarded ? TextAnchor::MiddleRight : TextAnchor::MiddleCenter);
    Button* close = SdkUi::MakeButton(
        top, "Close", "", kTimerDisc, [] { AdNetwork::Instance().CloseAd(); }, "cross");
    // Swaps the button's own background for the circle sprite, drawn as a simple image, so it
    // matches the countdown disc it replaces.
    Image* disc = close->gameObject().GetComponent<Image>();
    disc->sprite = UISprites::Get("circle");
    disc->type = ImageType::Simple;
    close->gameObject().GetComponent<RectTransform>()->Place({1, 1}, {44, 44}, {-16, -12}, {1, 1});
    page->_close = close;
    return page;
}

// Derives everything from the ad passed in and keeps no state between calls, so it can be repeated
// at will. Each widget is fetched through its reference and skipped when that yields null.
void AdPage::Refresh(const AdNetwork::FullScreenAd& ad) {
    if (Canvas* canvas = gameObject().GetComponent<Canvas>()) SdkUi::FitDensity(*canvas);
    bool rewarded = _kind == AdUnit::Kind::Rewarded;
    Text* countdown = _countdown.Get();
    if (countdown) {
        if (rewarded)
            countdown->text =
                ad.TimeUp() ? "Reward earned" : Format("Reward in {0} s", ad.SecondsLeft());
        else
            countdown->text = std::to_string(ad.SecondsLeft());
    }
    // The played share, capped at 1: 2 s of an 8 s video gives 0.25, and 9 s gives 1. A duration
    // of 0 shows a full bar and avoids a division by zero.
    if (Image* progress = _progress.Get())
        progress->fillAmount = ad.duration > 0.0f ? std::min(1.0f, ad.elapsed / ad.duration) : 1.0f;
    // An interstitial's close button replaces its countdown disc when the time is up.
    bool closeShown = rewarded || ad.TimeUp();
    if (Button* close = _close.Get()) close->gameObject().SetActive(closeShown);
    // For an interstitial this is the exact opposite of closeShown, so the disc and the button are
    // never both switched on; a rewarded page keeps both.
    if (GameObject* timer = _timer.Get()) timer->SetActive(rewarded || !ad.TimeUp());
}

Button* AdPage::CloseButton() const {
    return _close.Get();
}

Button* AdPage::LearnMoreButton() const {
    return _learnMore.Get();
}

std::string AdPage::CountdownText() const {
    Text* countdown = _countdown.Get();
    // Refresh goes on writing the text of an interstitial after its disc is hidden, so the active
    // test is what keeps an unseen number from being reported.
    return countdown && countdown->gameObject().ActiveInHierarchy() ? countdown->text
                                                                    : std::string();
}

bool AdPage::CloseEnabled() const {
    Button* close = _close.Get();
    // The test covers the whole hierarchy, so a button that is itself active under an inactive
    // parent does not count as enabled.
    return close && close->gameObject().ActiveInHierarchy() && close->IsInteractable();
}
