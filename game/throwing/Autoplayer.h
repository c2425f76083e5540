#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

class Breakable;

// A built-in player for unattended runs: it plays levels through the game's own input, as a
// person would. On the title screen and in play it picks an intact prop of the loaded level
// that the camera sees, works out the screen point whose throw lands on it (the throw leaves
// the resting projectile towards the point the camera ray hits, then falls) and taps there at
// the shoot interval; when no prop is in view it drags to turn towards the nearest one. On the
// end-of-level screen it taps the no-thanks button. Each completed level is reported.
// Add it to any live object of the main scene and tick the engine until finished().
class Autoplayer : public Component {
    RUBBLE_COMPONENT(Autoplayer)

public:
    // One played level.
    struct LevelReport {
        // The displayed level number (bonus levels carry the number of the level before them).
        int number = 0;
        bool bonus = false;
        int throws = 0;
        int misses = 0;
        // Game time from the start of play to completion.
        float seconds = 0.0f;
        // The level's coin reward.
        int coins = 0;
        // True when the level was ended by the time limit instead of by breaking props.
        bool timedOut = false;
    };

    // Levels to play; 0 plays on without end.
    int levelsToPlay = 1;
    // Seconds between taps beyond the shoot interval, so throws do not all leave at once.
    float tapDelay = 0.1f;
    // Game seconds after which a level is ended through the debug command (reported as timed
    // out), so an unattended run cannot hang.
    float maxSecondsPerLevel = 240.0f;
    // Fires after each completed level.
    Event<const LevelReport&> onLevelReport;

    // The reports so far, in play order.
    const std::vector<LevelReport>& reports() const { return _reports; }
    // True once levelsToPlay levels are done and the last end-of-level screen is left.
    bool finished() const { return _finished; }
    // One line for a report: "level 3: 14 throws, 2 misses, 21.4 s, 120 coins".
    static std::string Format(const LevelReport& pReport);

    // The screen pixel to tap so that the current throw lands on the world point; false when
    // the point cannot be reached or aimed at from the current view.
    bool AimPixel(const Vector3& pTarget, Vector2& pPixel) const;

protected:
    void Start() override;
    void Update() override;

private:
    void OnPlay();
    void OnLevelComplete();
    // Picks a prop in view and taps at it; returns false when none is in view.
    bool TapAtProp();
    // Turns the aim towards the nearest intact prop (through the joystick).
    void TurnTowardsProps();
    // A one-event drag across the touch surface by that many pixels (positive to the right).
    void DragAcross(float pPixels);
    void LeaveEndScreen();
    // The intact props of the loaded level and their aim points (centre of their bounds).
    std::vector<std::pair<Ref<Breakable>, Vector3>> IntactProps() const;

    std::vector<LevelReport> _reports;
    LevelReport _current;
    float _levelStart = 0.0f;
    float _nextAction = 0.0f;
    float _completeTime = -1.0f;
    bool _playing = false;
    bool _reported = false;
    bool _leaveRequested = false;
    bool _finished = false;
};
