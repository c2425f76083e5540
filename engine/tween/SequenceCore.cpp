/*
 * Plays a list of tweens and callbacks, each with a start time in seconds, as one tween. The
 * adding methods fill the list and stretch the total duration until the sequence starts. Apply
 * then turns eased progress into a time, and Drive moves there from the last position, driving
 * tweens and firing the callbacks in between. The stored position and the start-edge flag decide
 * which callbacks count as passed, and RewindItems resets both.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

SequenceCore::SequenceCore() : TweenCore(true) {}

SequenceCore::~SequenceCore() = default;

void SequenceCore::Append(const std::shared_ptr<TweenCore>& tween) {
    Insert(_duration, tween);
}

void SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
    if (!CanGrow("a tween") || !CanTake(tween)) return;
    // Done before Span() is read below, since an endless tween would give the timeline no end.
    if (tween->loops < 0) {
        Log::Warning("Tween: an endless tween was added to a sequence; it plays one loop there");
        tween->loops = 1;
    }
    at = std::max(0.0, at);
    tween->MarkNested();
    _items.push_back({at, tween, {}});
    // Span is read once, here. A 2-second tween inserted at 3 into a 4-second timeline makes it
    // max(4, 5) = 5 seconds; inserted at 1 it leaves the length at 4.
    _duration = std::max(_duration, at + tween->Span());
    // Join starts from this time. Callbacks and appended intervals leave it alone, so a Join after
    // them still lines up with the last tween.
    _lastInsert = at;
}

void SequenceCore::Join(const std::shared_ptr<TweenCore>& tween) {
    Insert(_lastInsert, tween);
}

void SequenceCore::AppendInterval(double seconds) {
    if (!CanGrow("an interval")) return;
    _duration += std::max(0.0, seconds);
}

void SequenceCore::PrependInterval(double seconds) {
    if (!CanGrow("an interval")) return;
    seconds = std::max(0.0, seconds);
    for (Item& item : _items) item.start += seconds;
    _duration += seconds;
    _lastInsert += seconds;
}

void SequenceCore::AppendCallback(Callback callback) {
    InsertCallback(_duration, std::move(callback));
}

void SequenceCore::InsertCallback(double at, Callback callback) {
    if (!CanGrow("a callback") || !callback) return;
    at = std::max(0.0, at);
    _items.push_back({at, nullptr, std::move(callback)});
    _duration = std::max(_duration, at);
}

void SequenceCore::Apply(int loop, double eased) {
    Drive(eased * _duration);
}

void SequenceCore::OnLoopRestart() {
    RewindItems();
}

void SequenceCore::OnKilled() {
    for (Item& item : _items)
        if (item.tween) item.tween->Kill(false);
}

bool SequenceCore::CanGrow(const char* what) const {
    if (IsKilled()) return false;
    if (HasStarted()) {
        Log::Error(std::string("Tween: cannot add ") + what + " to a sequence that has started");
        return false;
    }
    return true;
}

bool SequenceCore::CanTake(const std::shared_ptr<TweenCore>& tween) const {
    // Null and killed tweens are turned away without a log line.
    if (!tween || tween->IsKilled()) return false;
    if (tween.get() == this) {
        Log::Error("Tween: a sequence cannot contain itself");
        return false;
    }
    if (tween->IsNested()) {
        Log::Error("Tween: the tween is already inside a sequence");
        return false;
    }
    if (tween->HasStarted()) {
        Log::Error("Tween: a tween that has started cannot be added to a sequence");
        return false;
    }
    return true;
}

void SequenceCore::Drive(double ts) {
    const double prev = _position;
    const size_t n = _items.size();
    // A callback on the way may kill or move the sequence; then this drive is over.
    const uint64_t move = MoveSerial();
    auto current = [this, move] { return !IsKilled() && MoveSerial() == move; };
    if (ts >= prev) {
        for (size_t i = 0; i < n && current(); ++i) {
            Item& item = _items[i];
            // Going forwards, a callback fires when it lies after prev and up to ts: a step from
            // 1.0 to 1.5 fires one at 1.5 but not one at 1.0, which the step before covered. The
            // start edge lets a callback at time 0 fire on the first step.
            if (item.tween) {
                // There is no upper limit, so a tween that one long step jumps over completely is
                // still driven.
                if (ts >= item.start) item.tween->DriveTo(ts - item.start);
            } else if ((item.start > prev || (_atStartEdge && item.start == prev)) &&
                       item.start <= ts) {
                Fire(item.callback);
            }
        }
    } else {
        // Backwards (yoyo): later items first, so earlier ones have the last word.
        for (size_t i = n; i-- > 0 && current();) {
            Item& item = _items[i];
            if (item.tween) {
                // The clamp puts a tween at its own start once the time has moved back before it.
                if (item.tween->HasStarted()) item.tween->DriveTo(std::max(0.0, ts - item.start));
            } else if (item.start < prev && item.start >= ts) {
                Fire(item.callback);
            }
        }
    }
    if (!current()) return;
    _position = ts;
    _atStartEdge = false;
}

void SequenceCore::RewindItems() {
    // Reverse order matters when tweens share a value: with 0 to 5 followed by 5 to 9, undoing the
    // second gives 5 and then the first gives 0. The other order would leave 5.
    for (size_t i = _items.size(); i-- > 0;) {
        Item& item = _items[i];
        if (!item.tween || !item.tween->HasStarted() || item.tween->IsKilled()) continue;
        if (!item.tween->TargetAlive()) {
            item.tween->Kill(false);
            continue;
        }
        item.tween->RewindNested();
    }
    _position = 0.0;
    _atStartEdge = true;
}
