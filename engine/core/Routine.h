#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

// A routine: a coroutine run by the main loop, started on a component with StartRoutine.
// Inside, co_await one of the waits below (or another Routine, which runs as a child and is
// awaited to its end). A routine ends when it returns, when it is stopped by its handle, or
// when its component is destroyed or its object deactivated.
//
//   Routine Blink() {
//       for (;;) { Toggle(); co_await WaitForSeconds{0.5f}; }
//   }
class Routine {
public:
    enum class Wait { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0.0;
        uint64_t frame = 0;
        bool inEndStage = false;
        std::unique_ptr<std::function<bool()>> condition;
        bool conditionWanted = true;
        uint64_t child = 0;
        Routine* pendingChild = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Awaiting another routine runs it as a child.
        struct ChildAwaiter;
        ChildAwaiter await_transform(Routine&& child);
        template <typename A>
        A&& await_transform(A&& awaitable) {
            return std::forward<A>(awaitable);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_h) _h.destroy();
    }

    // Gives up ownership of the coroutine (the scheduler takes it).
    Handle Release() { return std::exchange(_h, nullptr); }
    // True when the routine holds a coroutine.
    explicit operator bool() const { return static_cast<bool>(_h); }

private:
    explicit Routine(Handle h) : _h(h) {}

    Handle _h = nullptr;
};

struct Routine::promise_type::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<promise_type> h);
    void await_resume() const noexcept {}
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwaiter{std::move(child)};
}

// Identifies a running routine; empty when default-made. Stopping an ended routine is harmless.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace routine_detail {
// Marks the routine as waiting: fills the promise from the engine clock.
void Suspend(Routine::Handle h, Routine::Wait wait, double seconds);
}  // namespace routine_detail

// Resumes on the next frame.
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        routine_detail::Suspend(h, Routine::Wait::NextFrame, 0);
    }
    void await_resume() const noexcept {}
};

// Resumes once the given seconds of game (scaled) time have passed, on a later frame.
struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        routine_detail::Suspend(h, Routine::Wait::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes once the given seconds of real (unscaled) time have passed, on a later frame.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        routine_detail::Suspend(h, Routine::Wait::RealSeconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after rendering.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        routine_detail::Suspend(h, Routine::Wait::EndOfFrame, 0);
    }
    void await_resume() const noexcept {}
};

namespace routine_detail {
// The condition of a WaitUntil or WaitWhile, owned by one awaitable at a time: copying hands it
// over (GCC 12 copies awaitables declared inside a routine and destroys the temporaries of a
// co_await expression twice, so whichever copy is left must hold nothing). It moves to the
// routine when it suspends; an awaitable built but never awaited frees it when it goes.
struct ConditionWait {
    ConditionWait(std::function<bool()> c, bool wanted)
        : condition(new std::function<bool()>(std::move(c))), conditionWanted(wanted) {}
    ConditionWait(const ConditionWait& o) noexcept
        : condition(std::exchange(o.condition, nullptr)), conditionWanted(o.conditionWanted) {}
    ConditionWait& operator=(const ConditionWait&) = delete;
    ~ConditionWait() { delete std::exchange(condition, nullptr); }

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().condition.reset(std::exchange(condition, nullptr));
        h.promise().conditionWanted = conditionWanted;
        Suspend(h, Routine::Wait::Until, 0);
    }
    void await_resume() const noexcept {}

    mutable std::function<bool()>* condition;
    bool conditionWanted;
};
}  // namespace routine_detail

// Resumes on the first later frame on which the condition holds. Await each one once.
struct WaitUntil : routine_detail::ConditionWait {
    explicit WaitUntil(std::function<bool()> c) : ConditionWait(std::move(c), true) {}
};

// Resumes on the first later frame on which the condition no longer holds (see WaitUntil).
struct WaitWhile : routine_detail::ConditionWait {
    explicit WaitWhile(std::function<bool()> c) : ConditionWait(std::move(c), false) {}
};
