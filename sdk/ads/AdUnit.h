#pragma once

#include <string>
#include <string_view>

#include "sdk/ads/AdError.h"

class SdkRandom;

// One ad unit of the network (an interstitial, rewarded or banner slot) and its load cycle:
// a load takes a delay, then a fill draw decides between an ad (Ready) and a miss (NoFill, and
// a new load starts). A shown ad is used up; the next load starts when it closes.
class AdUnit {
public:
    enum class Kind { Interstitial, Rewarded, Banner };
    enum class State { Idle, Loading, Ready, Showing, Disabled };
    // What one Advance did.
    enum class Outcome { None, Loaded, Missed };

    AdUnit(Kind kind, std::string id);

    // The kind's name ("Interstitial").
    static std::string_view KindName(Kind kind);
    // The state's name ("Ready").
    static std::string_view StateName(State state);

    Kind GetKind() const { return _kind; }
    const std::string& Id() const { return _id; }
    State GetState() const { return _state; }
    // True when an ad is loaded and not yet shown.
    bool IsReady() const { return _state == State::Ready; }
    // Seconds left of the current load (0 unless Loading).
    float LoadRemaining() const { return _state == State::Loading ? _remaining : 0.0f; }
    // Loads that ended (filled or missed) since the start.
    int Loads() const { return _loads; }
    // Loads that missed.
    int Misses() const { return _misses; }
    // The error of the last failure of this unit (None before any).
    AdError LastError() const { return _lastError; }

    // Starts a load that ends after delay seconds (ignored while Showing or Disabled).
    void StartLoad(float delay);
    // Advances the load by dt seconds; at its end one fill draw with the given rate decides.
    Outcome Advance(float dt, SdkRandom& random, float fillRate);
    // Marks the loaded ad as on screen.
    void BeginShow();
    // Marks the shown ad as used up (Idle until the next load).
    void EndShow();
    // Turns the unit off for good (no ads).
    void Disable();
    // Records a failure code for the test suite page.
    void NoteError(AdError error) { _lastError = error; }

private:
    Kind _kind;
    std::string _id;
    State _state = State::Idle;
    float _remaining = 0.0f;
    int _loads = 0;
    int _misses = 0;
    AdError _lastError = AdError::None;
};
