#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/AdUnit.h"

class Button;
class Image;
class Text;

// The on-screen page of a full-screen ad: a near-black backdrop that blocks the game, the "AD"
// badge, a sponsor card with a "Learn more" button (a click), and the countdown. An
// interstitial shows its seconds left and then the close button; a rewarded video shows the
// close button throughout, a progress bar and whether the reward is earned yet. The buttons
// call the ad network (CloseAd, ClickAd).
class AdPage : public Component {
    RUBBLE_COMPONENT(AdPage)

public:
    // Builds the page under parent for an ad of the kind.
    static AdPage* Create(Transform& parent, AdUnit::Kind kind, const std::string& placement,
                          const std::string& adUnit);

    // Shows the ad's countdown, progress and close state.
    void Refresh(const AdNetwork::FullScreenAd& ad);
    AdUnit::Kind Kind() const { return _kind; }
    // The countdown text now ("5", "Reward in 8 s", "Reward earned").
    std::string CountdownText() const;
    // True when the close button is shown and can be pressed.
    bool CloseEnabled() const;
    Button* CloseButton() const;
    Button* LearnMoreButton() const;

private:
    AdUnit::Kind _kind = AdUnit::Kind::Interstitial;
    Ref<Text> _countdown;
    Ref<GameObject> _timer;
    Ref<Button> _close;
    Ref<Button> _learnMore;
    Ref<Image> _progress;
};
