/*
 * Runs the load cycle of one ad unit as a small state machine. StartLoad sets a countdown, Advance
 * runs it down and draws for a fill, and BeginShow and EndShow bracket the time on screen. Nothing
 * restarts by itself: after a miss or a closed ad the unit rests in Idle until its owner calls
 * StartLoad.
 */
#include "sdk/ads/AdUnit.h"

#include <utility>

#include "sdk/core/SdkRandom.h"

AdUnit::AdUnit(Kind kind, std::string id) : _kind(kind), _id(std::move(id)) {}

std::string_view AdUnit::KindName(Kind kind) {
    switch (kind) {
        case Kind::Interstitial:
            return "Interstitial";
        case Kind::Rewarded:
            return "Rewarded";
        case Kind::Banner:
            return "Banner";
    }
    return "Unknown";
}

std::string_view AdUnit::StateName(State state) {
    switch (state) {
        case State::Idle:
            return "Idle";
        case State::Loading:
            return "Loading";
        case State::Ready:
            return "Ready";
        case State::Showing:
            return "Showing";
        case State::Disabled:
            return "Disabled";
    }
    return "Unknown";
}

void AdUnit::StartLoad(float delay) {
    // Calling this in Loading restarts the delay, and in Ready it gives up the loaded ad.
    if (_state == State::Showing || _state == State::Disabled) return;
    _state = State::Loading;
    _remaining = delay;
}

AdUnit::Outcome AdUnit::Advance(float dt, SdkRandom& random, float fillRate) {
    if (_state != State::Loading) return Outcome::None;
    _remaining -= dt;
    // A small tolerance so a delay that is a whole number of frames ends on that frame.
    if (_remaining > 1e-5f) return Outcome::None;
    ++_loads;
    // The comparison is strict, so at a rate of 0 even a draw of exactly 0 misses.
    if (random.Value() < fillRate) {
        _state = State::Ready;
        _remaining = 0.0f;
        return Outcome::Loaded;
    }
    ++_misses;
    _lastError = AdError::NoFill;
    _state = State::Idle;
    return Outcome::Missed;
}

void AdUnit::BeginShow() {
    _state = State::Showing;
}

void AdUnit::EndShow() {
    // The test keeps a unit that was disabled while on screen from coming back as Idle.
    if (_state == State::Showing) _state = State::Idle;
}

void AdUnit::Disable() {
    _state = State::Disabled;
    _remaining = 0.0f;
    _lastError = AdError::AdsDisabled;
}
