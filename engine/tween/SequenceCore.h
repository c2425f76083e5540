#pragma once

#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

// A timeline of tweens, callbacks and pauses that plays as one tween. Each tween added is
// owned and driven by the sequence from then on. The timeline is fixed once the sequence
// starts; items added later are refused with a log line.
class SequenceCore final : public TweenCore {
public:
    SequenceCore();
    ~SequenceCore() override;

    double LoopDuration() const override { return _duration; }
    // Adds the tween at the end of the timeline.
    void Append(const std::shared_ptr<TweenCore>& tween);
    // Adds the tween at a time (seconds from the start), in parallel with what is there.
    void Insert(double at, const std::shared_ptr<TweenCore>& tween);
    // Adds the tween at the start time of the tween added last.
    void Join(const std::shared_ptr<TweenCore>& tween);
    // Adds a pause at the end.
    void AppendInterval(double seconds);
    // Adds a pause at the start, moving everything later.
    void PrependInterval(double seconds);
    // Adds a call at the end.
    void AppendCallback(Callback callback);
    // Adds a call at a time (seconds from the start).
    void InsertCallback(double at, Callback callback);

protected:
    void Startup() override {}
    void Apply(int loop, double eased) override;
    void OnLoopRestart() override;
    void OnKilled() override;
    void ShowStart() override { RewindItems(); }

private:
    struct Item {
        double start = 0.0;
        std::shared_ptr<TweenCore> tween;
        Callback callback;
    };

    // True when the timeline may still change; logs why not.
    bool CanGrow(const char* what) const;
    // True when the tween can be taken in; logs why not.
    bool CanTake(const std::shared_ptr<TweenCore>& tween) const;
    // Plays the timeline from the last position to time ts (seconds), forwards or backwards,
    // driving each tween and firing each callback passed on the way.
    void Drive(double ts);
    // Sends every started tween back to its start, last added first, without callbacks.
    void RewindItems();

    std::vector<Item> _items;
    double _duration = 0.0;
    double _lastInsert = 0.0;
    double _position = 0.0;
    bool _atStartEdge = true;
};
