/*
 * Shows a diagnostic list of ad units with the settings in use. Create builds a fixed set of empty
 * rows and a settings label, and keeps references to their texts in display order. Refresh fills
 * them from the units and settings handed to it, matching unit to row by index. ListingText reads
 * the same labels back, so it returns what the last Refresh wrote and not the live state of the
 * units.
 */
#include "sdk/ads/AdTestSuitePage.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/AdNetworkSettings.h"
#include "sdk/ads/AdUnit.h"
#include "sdk/ui/SdkUi.h"

RUBBLE_REGISTER_COMPONENT(AdTestSuitePage, Component, [](TypeInfo&) {})

namespace {

constexpr Color kSheet{0.95f, 0.96f, 0.97f, 1.0f};
constexpr Color kHeader{0.16f, 0.2f, 0.28f, 1.0f};
constexpr Color kRow{1, 1, 1, 1};
// Sets both the number of rows built and the offset of the settings text below them.
constexpr int kUnitRows = 3;

Color StateColor(AdUnit::State state) {
    switch (state) {
        case AdUnit::State::Ready:
            return {0.13f, 0.6f, 0.3f, 1};
        case AdUnit::State::Showing:
            return {0.1f, 0.45f, 0.85f, 1};
        case AdUnit::State::Disabled:
            return {0.75f, 0.2f, 0.2f, 1};
        // Idle and Loading share this grey, as would a state added later without a case of its
        // own.
        default:
            return {0.45f, 0.45f, 0.5f, 1};
    }
}

}  // namespace

AdTestSuitePage* AdTestSuitePage::Create(Transform& parent) {
    GameObject* root = SdkUi::Page(parent, "AdTestSuitePage", SdkUi::kTestSuiteOrder);
    AdTestSuitePage* page = root->AddComponent<AdTestSuitePage>();
    Transform& top = root->transform();
    SdkUi::Panel(top, "Sheet", kSheet);
    Image* header = SdkUi::Panel(top, "Header", kHeader);
    RectTransform* h = header->rectTransform();
    h->anchorMin = {0, 1};
    h->anchorMax = {1, 1};
    h->pivot = {0.5f, 1};
    h->sizeDelta = {0, 64};
    h->anchoredPosition = {0, 0};
    Text* title = SdkUi::Label(header->transform(), "Title", "Mediation test suite", 22.0f,
                               Color::White(), TextAnchor::MiddleLeft);
    // The right inset of 70 keeps the title off the close button, which takes up the last 54
    // units: 44 wide plus a margin of 10.
    title->rectTransform()->Stretch(16, 0, 70, 0);
    Button* close = SdkUi::MakeButton(
        header->transform(), "Close", "", Color(1, 1, 1, 0.15f),
        [] { AdNetwork::Instance().CloseTestSuite(); }, "cross");
    close->gameObject().GetComponent<RectTransform>()->Place({1, 0.5f}, {44, 44}, {-10, 0},
                                                             {1, 0.5f});

    for (int i = 0; i < kUnitRows; ++i) {
        Image* row = SdkUi::Panel(top, Format("Unit{0}", i), kRow, "rounded");
        row->raycastTarget = false;
        RectTransform* r = row->rectTransform();
        r->anchorMin = {0, 1};
        r->anchorMax = {1, 1};
        r->pivot = {0.5f, 1};
        r->sizeDelta = {-24, 84};
        // Rows hang from the top edge, the first 16 units below the 64 unit header. A step of 96
        // with a height of 84 leaves gaps of 12, so the rows start at -80, -176 and -272.
        r->anchoredPosition = {0, -80.0f - i * 96.0f};
        Text* text =
            SdkUi::Label(row->transform(), "Text", "", 15.0f, SdkUi::kInk, TextAnchor::MiddleLeft);
        text->rectTransform()->Stretch(14, 6, 14, 6);
        page->_rows.push_back(text);
    }
    Text* settings = SdkUi::Label(top, "Settings", "", 13.0f, Color(0.3f, 0.32f, 0.36f, 1),
                                  TextAnchor::UpperLeft);
    RectTransform* s = settings->rectTransform();
    s->anchorMin = {0, 1};
    s->anchorMax = {1, 1};
    s->pivot = {0.5f, 1};
    s->sizeDelta = {-28, 120};
    // Follows the rows by the same formula: with three of them it gives -80 - 288 - 8 = -376,
    // which is 20 units below the end of the last row at -356. A change to the row step above has
    // to be repeated here.
    s->anchoredPosition = {0, -80.0f - kUnitRows * 96.0f - 8.0f};
    page->_settings = settings;
    return page;
}

void AdTestSuitePage::Refresh(const std::vector<AdUnit>& units, const AdNetworkSettings& settings) {
    if (Canvas* canvas = gameObject().GetComponent<Canvas>()) SdkUi::FitDensity(*canvas);
    // Stops at the shorter of the two lists: surplus units are not shown, and surplus rows keep
    // the text they had.
    for (size_t i = 0; i < _rows.size() && i < units.size(); ++i) {
        Text* row = _rows[i].Get();
        if (!row) continue;
        const AdUnit& u = units[i];
        // The error appears both by name and by number. The line break inside the format gives
        // each unit two lines within its row.
        row->text = Format("{0}  ({1})\n{2}   loads {3}, misses {4}, last error {5} ({6})",
                           AdUnit::KindName(u.GetKind()), u.Id(), AdUnit::StateName(u.GetState()),
                           u.Loads(), u.Misses(), AdErrorName(u.LastError()),
                           static_cast<int>(u.LastError()));
        row->color = StateColor(u.GetState());
    }
    if (Text* s = _settings.Get())
        s->text = Format(
            "ads.json: fill rate {0}, load {1} s, interstitial {2} s (headless {3} s), "
            "rewarded {4} s (headless {5} s), no ads: {6}",
            settings.fillRate, settings.loadDelay, settings.interstitialDuration,
            settings.headlessInterstitialDuration, settings.rewardedDuration,
            settings.headlessRewardedDuration, settings.noAds ? "yes" : "no");
}

// Skips labels that no longer exist. As each filled row holds two lines, three units and the
// settings come to seven lines.
std::string AdTestSuitePage::ListingText() const {
    std::string out;
    for (const Ref<Text>& row : _rows)
        if (Text* t = row.Get()) out += t->text + "\n";
    if (Text* s = _settings.Get()) out += s->text + "\n";
    return out;
}
