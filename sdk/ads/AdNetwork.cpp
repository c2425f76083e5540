/*
 * Simulates the loading, showing and closing of ads. The units, the single full-screen slot and
 * the two request flags hold the state, and SyncBanner and SyncPages create, refresh or dismiss
 * the views to match it. Each frame Input delivers queued failures, advances the loads, ages the
 * ad on screen and then syncs the views. Show fills the slot; Finish empties it, starts the next
 * load and runs the completion last. A refused show goes through the queue instead.
 */
#include "sdk/ads/AdNetwork.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "sdk/ads/AdBanner.h"
#include "sdk/ads/AdPage.h"
#include "sdk/ads/AdTestSuitePage.h"
#include "sdk/ui/SdkUi.h"

// The small slack absorbs float error: 3.00001 seconds left still reads as 3, where a plain
// round-up would give 4.
int AdNetwork::FullScreenAd::SecondsLeft() const {
    if (TimeUp()) return 0;
    return static_cast<int>(std::ceil(duration - elapsed - 1e-4f));
}

AdNetwork::AdNetwork()
    : _settings(AdNetworkSettings::Load()),
      _headless(Engine::HasCurrent() && Engine::Current().Config().headless) {
    // A seed in the settings wins, even a 0; next comes the engine's seed, and without a current
    // engine it is 0.
    uint32_t seed = _settings.seed ? *_settings.seed
                                   : (Engine::HasCurrent() ? Engine::Current().Config().seed : 0u);
    // Salted so the network's draws differ from a generator seeded with the same number.
    _random.Seed(0xAD5EED00ull ^ (static_cast<uint64_t>(seed) << 20));
    // Unit and UnitOf index this vector by the kind's number, so the units must be added in the
    // order of the Kind values.
    _units.emplace_back(AdUnit::Kind::Interstitial, _settings.interstitialAdUnit);
    _units.emplace_back(AdUnit::Kind::Rewarded, _settings.rewardedAdUnit);
    _units.emplace_back(AdUnit::Kind::Banner, _settings.bannerAdUnit);
    for (AdUnit& unit : _units) {
        if (_settings.noAds)
            unit.Disable();
        else
            unit.StartLoad(_settings.loadDelay);
    }
    if (_settings.noAds) Log::Info("AdNetwork: ads are turned off by ads.json (noAds)");
}

AdNetwork::~AdNetwork() = default;

AdNetwork& AdNetwork::Instance() {
    return Engine::Current().Module<AdNetwork>();
}

const AdUnit& AdNetwork::Unit(AdUnit::Kind kind) const {
    return _units[static_cast<size_t>(kind)];
}

bool AdNetwork::IsInterstitialReady() const {
    return !_current && Unit(AdUnit::Kind::Interstitial).IsReady();
}

bool AdNetwork::IsRewardedReady() const {
    return !_current && Unit(AdUnit::Kind::Rewarded).IsReady();
}

void AdNetwork::ShowInterstitial(const std::string& placement, Completion onClosed) {
    Show(AdUnit::Kind::Interstitial, placement, std::move(onClosed));
}

void AdNetwork::ShowRewarded(const std::string& placement, Completion onClosed) {
    Show(AdUnit::Kind::Rewarded, placement, std::move(onClosed));
}

void AdNetwork::CloseAd() {
    if (!_current) return;
    if (_current->kind == AdUnit::Kind::Interstitial && !_current->TimeUp()) {
        Verbose("close ignored: the interstitial's countdown is still running");
        return;
    }
    // An interstitial that gets this far has finished its countdown, so its result is true; a
    // rewarded video passes true just when its time is up.
    Finish(_current->kind == AdUnit::Kind::Interstitial || _current->TimeUp());
}

void AdNetwork::ClickAd() {
    if (!_current) return;
    // A copy, because a click handler may close the ad, and that destroys the string inside
    // _current.
    std::string unit = _current->adUnit;
    Verbose(Format("{0} clicked ({1})", AdUnit::KindName(_current->kind), unit));
    if (_current->kind == AdUnit::Kind::Interstitial)
        _interstitialClicked.Invoke(unit);
    else
        _rewardedClicked.Invoke(unit);
}

void AdNetwork::ShowBanner() {
    if (_settings.noAds) {
        Verbose("banner not shown: ads are turned off");
        return;
    }
    _bannerRequested = true;
    SyncBanner();
}

void AdNetwork::HideBanner() {
    if (!_bannerRequested) return;
    _bannerRequested = false;
    AdUnit& unit = UnitOf(AdUnit::Kind::Banner);
    // A banner that has loaded but is not on screen keeps its ad, so the next ShowBanner can use
    // it at once. One that was showing is used up and has to load again.
    if (unit.GetState() == AdUnit::State::Showing) {
        unit.EndShow();
        unit.StartLoad(_settings.loadDelay);
        Verbose("banner hidden");
    }
    SyncBanner();
}

bool AdNetwork::IsBannerShowing() const {
    return Unit(AdUnit::Kind::Banner).GetState() == AdUnit::State::Showing;
}

// A height above zero in the settings replaces the 50 or 90 dp default. A phone at density 3 gets
// 150 pixels, unless 50 units at the page scale come to more.
float AdNetwork::BannerHeight() const {
    float dp =
        _settings.bannerHeightDp > 0.0f ? _settings.bannerHeightDp : (IsTablet() ? 90.0f : 50.0f);
    // Never lower than the phone strip scaled like the pages: its text is laid out on 50 units.
    return std::max(dp * ScreenDensity(), 50.0f * SdkUi::PageScale());
}

void AdNetwork::ClickBanner() {
    if (!IsBannerShowing()) return;
    const std::string& unit = Unit(AdUnit::Kind::Banner).Id();
    Verbose(Format("banner clicked ({0})", unit));
    _bannerClicked.Invoke(unit);
}

// For example, 1080 pixels at density 3 are 360 dp, a phone; 1600 pixels at density 2 are 800 dp,
// a tablet.
bool AdNetwork::IsTablet() const {
    if (_settings.tablet) return *_settings.tablet;
    float shortSide = static_cast<float>(std::min(Screen::Width(), Screen::Height()));
    return shortSide / ScreenDensity() >= 600.0f;
}

float AdNetwork::ScreenDensity() const {
    return Screen::Density();
}

void AdNetwork::ShowTestSuite() {
    _testSuiteOpen = true;
    SyncPages();
}

// Clearing the flag is what closes the page: SyncPages dismisses it because the flag and the page
// no longer agree.
void AdNetwork::CloseTestSuite() {
    _testSuiteOpen = false;
    SyncPages();
}

AdPage* AdNetwork::Page() const {
    return _page.GetLive();
}

AdBanner* AdNetwork::BannerStrip() const {
    return _banner.GetLive();
}

AdTestSuitePage* AdNetwork::TestSuitePage() const {
    return _testSuite.GetLive();
}

// The root is kept across scene loads, and a new one is made whenever no live one is held.
GameObject* AdNetwork::Root() {
    if (GameObject* root = _root.GetLive()) return root;
    GameObject* root = GameObject::Create("AdNetwork");
    SceneManager::DontDestroyOnLoad(root);
    _root = root;
    return root;
}

void AdNetwork::Input() {
    float dt = Time::unscaledDeltaTime();
    // The queue is moved out before it runs, since a callback may ask for another ad and be
    // refused. That adds to _due, which would invalidate this loop; this way the new entry waits
    // for the next frame.
    std::vector<std::function<void()>> due = std::move(_due);
    _due.clear();
    for (auto& delivery : due) delivery();

    AdvanceUnits(dt);
    if (_current) {
        _current->elapsed += dt;
        // Time up: the interstitial was shown, the rewarded video earned its reward.
        if (_current->TimeUp() && AutoClose()) Finish(true);
    }
    // Runs after the units have advanced, so a requested banner appears in the same frame its load
    // completes. Syncing every frame also lets the strip follow a changed screen size or density.
    SyncBanner();
    SyncPages();
}

AdUnit& AdNetwork::UnitOf(AdUnit::Kind kind) {
    return _units[static_cast<size_t>(kind)];
}

// An explicit setting decides; without one, ads close themselves in headless runs, where nobody
// can tap the close button.
bool AdNetwork::AutoClose() const {
    return _settings.autoClose.value_or(_headless);
}

float AdNetwork::DurationOf(AdUnit::Kind kind) const {
    if (kind == AdUnit::Kind::Interstitial)
        return _headless ? _settings.headlessInterstitialDuration : _settings.interstitialDuration;
    return _headless ? _settings.headlessRewardedDuration : _settings.rewardedDuration;
}

void AdNetwork::Show(AdUnit::Kind kind, const std::string& placement, Completion onClosed) {
    AdUnit& unit = UnitOf(kind);
    AdError error = AdError::None;
    // The order decides which error is reported: with another ad on screen the answer is
    // AlreadyShowing, even if the requested unit has not loaded either.
    if (_settings.noAds)
        error = AdError::AdsDisabled;
    else if (_current)
        error = AdError::AlreadyShowing;
    else if (!unit.IsReady())
        error = AdError::NotReady;
    if (error != AdError::None) {
        ReportDisplayFailure(kind, error, std::move(onClosed));
        return;
    }
    unit.BeginShow();
    _current = FullScreenAd{kind, unit.Id(), placement, 0.0f, DurationOf(kind)};
    // One slot is enough, because a second show is refused while _current is set and so cannot
    // overwrite a waiting completion.
    _onClosed = std::move(onClosed);
    Verbose(Format("{0} shown at placement '{1}' ({2}, {3} s)", AdUnit::KindName(kind), placement,
                   unit.Id(), _current->duration));
    SyncPages();
}

void AdNetwork::Finish(bool result) {
    AdUnit& unit = UnitOf(_current->kind);
    Verbose(Format("{0} closed at placement '{1}' ({2})", AdUnit::KindName(_current->kind),
                   _current->placement,
                   _current->kind == AdUnit::Kind::Rewarded
                       ? (result ? "reward earned" : "no reward")
                       : "shown"));
    // Kind and placement are read above this point, as the reset destroys them.
    _current.reset();
    unit.EndShow();
    unit.StartLoad(_settings.loadDelay);
    SyncPages();
    // The completion may show the next ad at once, so every state is settled before it runs.
    Completion done = std::move(_onClosed);
    // A moved-from std::function has an unspecified value, hence the explicit clear. It must come
    // before the call: afterwards it would wipe the completion of an ad shown from inside the
    // callback.
    _onClosed = nullptr;
    if (done) done(result);
}

void AdNetwork::ReportLoadFailure(AdUnit& unit) {
    Verbose(Format("{0} load failed ({1}, error {2})", AdUnit::KindName(unit.GetKind()), unit.Id(),
                   static_cast<int>(AdError::NoFill)));
    int code = static_cast<int>(AdError::NoFill);
    switch (unit.GetKind()) {
        case AdUnit::Kind::Interstitial:
            _interstitialLoadFailed.Invoke(unit.Id(), code);
            break;
        case AdUnit::Kind::Rewarded:
            _rewardedLoadFailed.Invoke(unit.Id(), code);
            break;
        case AdUnit::Kind::Banner:
            _bannerLoadFailed.Invoke(unit.Id(), code);
            break;
    }
}

void AdNetwork::ReportDisplayFailure(AdUnit::Kind kind, AdError error, Completion onClosed) {
    AdUnit& unit = UnitOf(kind);
    // AlreadyShowing concerns the occupied screen and not this unit, so the unit does not record
    // it.
    if (error != AdError::AlreadyShowing) unit.NoteError(error);
    std::string id = unit.Id();
    Verbose(Format("{0} cannot show ({1}, {2})", AdUnit::KindName(kind), id, AdErrorName(error)));
    // Queued so that the caller's completion does not run inside its own show call. Id and
    // completion are captured by value because they must outlive this call. The failure event goes
    // out before the completion.
    _due.push_back([this, kind, id, error, done = std::move(onClosed)]() {
        int code = static_cast<int>(error);
        if (kind == AdUnit::Kind::Interstitial)
            _interstitialDisplayFailed.Invoke(id, code);
        else
            _rewardedDisplayFailed.Invoke(id, code);
        if (done) done(false);
    });
}

void AdNetwork::AdvanceUnits(float dt) {
    // The units share one random generator, so their order in the vector is part of what a given
    // seed reproduces.
    for (AdUnit& unit : _units) {
        switch (unit.Advance(dt, _random, _settings.fillRate)) {
            case AdUnit::Outcome::None:
                break;
            case AdUnit::Outcome::Loaded:
                Verbose(Format("{0} loaded ({1})", AdUnit::KindName(unit.GetKind()), unit.Id()));
                break;
            case AdUnit::Outcome::Missed:
                ReportLoadFailure(unit);
                // A handler may have changed the unit; only an idle one starts over.
                if (unit.GetState() == AdUnit::State::Idle) unit.StartLoad(_settings.loadDelay);
                break;
        }
    }
}

void AdNetwork::SyncBanner() {
    AdUnit& unit = UnitOf(AdUnit::Kind::Banner);
    // A request made before the load has finished simply stays set; a later frame's call gets past
    // this test once the unit is ready.
    if (_bannerRequested && unit.IsReady()) {
        unit.BeginShow();
        Verbose(Format("banner shown ({0}, {1} px high)", unit.Id(), BannerHeight()));
    }
    // Read after BeginShow, so the strip is created in the same call that starts the show.
    bool showing = IsBannerShowing();
    AdBanner* strip = _banner.GetLive();
    if (showing && !strip) {
        _banner = AdBanner::Create(Root()->transform(), unit.Id());
        strip = _banner.Get();
    } else if (!showing && strip) {
        SdkUi::Dismiss(strip->gameObject());
        _banner = nullptr;
        strip = nullptr;
    }
    if (strip) strip->Refresh(BannerHeight());
}

// A page gets its kind, placement and ad unit at creation and is reused while an ad is current.
// Finish therefore syncs between emptying the slot and running the completion: the old page goes
// before a following ad can need its own.
void AdNetwork::SyncPages() {
    AdPage* page = _page.GetLive();
    if (_current && !page) {
        _page = AdPage::Create(Root()->transform(), _current->kind, _current->placement,
                               _current->adUnit);
        page = _page.Get();
    } else if (!_current && page) {
        SdkUi::Dismiss(page->gameObject());
        _page = nullptr;
        page = nullptr;
    }
    // A page left at this point implies that _current is set, which makes the dereference valid.
    if (page) page->Refresh(*_current);

    AdTestSuitePage* suite = _testSuite.GetLive();
    if (_testSuiteOpen && !suite) {
        _testSuite = AdTestSuitePage::Create(Root()->transform());
        suite = _testSuite.Get();
    } else if (!_testSuiteOpen && suite) {
        SdkUi::Dismiss(suite->gameObject());
        _testSuite = nullptr;
        suite = nullptr;
    }
    if (suite) suite->Refresh(_units, _settings);
}

void AdNetwork::Verbose(const std::string& line) const {
    if (_verbose) Log::Info("[AdNetwork] " + line);
}
