#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTarget.h"

class TweenCore;

// The engine module that runs every top-level tween in the engine's Tweens stage (after the
// routines), in creation order, on game time or real time as each tween asks. Tweens made
// during the stage (in a callback) join from the next stage on. Dead tweens (killed,
// completed, target destroyed) are dropped after the stage. Reach it through `Tweens`.
class TweenManager final : public EngineModule {
public:
    TweenManager();
    ~TweenManager() override;

    void Tweens() override;

    // Takes a new tween (the manager owns it from now on).
    void Add(const std::shared_ptr<TweenCore>& tween);
    // Gives a tween the manager owns another target (the kill-by-target lookups follow it).
    void Retarget(const std::shared_ptr<TweenCore>& tween, TweenTarget target);
    // Kills the tweens on the target, completing them first when asked; returns how many.
    int Kill(const TweenTarget& target, bool complete);
    // Completes the tweens on the target (they die unless their autoKill is off); returns how
    // many.
    int Complete(const TweenTarget& target);
    // True while a tween on the target lives (and plays, when onlyPlaying).
    bool IsTweening(const TweenTarget& target, bool onlyPlaying) const;
    // Pauses or resumes the tweens on the target; returns how many.
    int Pause(const TweenTarget& target);
    int Play(const TweenTarget& target);
    // Kills the tweens with the id (completing them first when asked); returns how many.
    int KillById(std::string_view id, bool complete);
    // Kills every tween (completing them first when asked); returns how many.
    int KillAll(bool complete);
    // Sets the expected peak number of live tweeners and sequences; storage is reserved, and
    // going past either logs one warning per run.
    void SetCapacity(int tweeners, int sequences);
    // The ease new tweeners start with (OutQuad unless changed).
    void SetDefaultEase(Ease ease) { _defaultEase = ease; }
    Ease DefaultEase() const { return _defaultEase; }
    // Top-level tweens alive (playing or paused), sequences included.
    int ActiveCount() const;
    // Tweeners and sequences alive, nested ones included.
    int LiveTweeners() const { return _liveTweeners; }
    int LiveSequences() const { return _liveSequences; }

private:
    // The live top-level tweens that pass the filter, oldest first (a snapshot: callbacks run
    // on it may add tweens, which it does not include).
    template <typename Filter>
    std::vector<std::shared_ptr<TweenCore>> Select(Filter filter) const;
    // The live top-level tweens on the target, oldest first, found through the index.
    std::vector<std::shared_ptr<TweenCore>> OnTarget(const TweenTarget& target) const;
    void Index(const std::shared_ptr<TweenCore>& tween);
    // Drops the index entries of dead tweens once they outnumber the live ones.
    void PruneIndex();
    void CheckCapacity();

    // A tween as the index knows it: its place in creation order and a weak hold.
    struct Indexed {
        uint64_t serial = 0;
        std::weak_ptr<TweenCore> tween;
    };

    // Declared before the lists: tweens decrement these when freed.
    int _liveTweeners = 0;
    int _liveSequences = 0;
    int _tweenerCapacity = 200;
    int _sequenceCapacity = 50;
    bool _capacityWarned = false;
    Ease _defaultEase = Ease::OutQuad;
    std::vector<std::shared_ptr<TweenCore>> _active;
    std::vector<std::shared_ptr<TweenCore>> _pending;
    // Tweens by target identity, so killing the tweens of one target does not scan them all
    // (a blast glows hundreds of props, each killing its own glow among a thousand tweens).
    // Entries of dead or retargeted tweens stay until pruned; lookups check the target again.
    std::unordered_map<const void*, std::vector<Indexed>> _byTarget;
    size_t _indexEntries = 0;
    uint64_t _nextSerial = 0;
};
