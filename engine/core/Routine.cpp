/*
 * Records in a routine's promise what it is waiting for when it suspends, and logs exceptions that
 * escape its body.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& ex) {
        Log::Error(std::string("routine ended by an exception: ") + ex.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

bool Routine::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type> h) {
    promise_type& p = h.promise();
    // Set before StartChild, because a changed value afterwards is read as the child having ended.
    p.wait = Wait::Child;
    p.frame = Time::frameCount();
    p.child = 0;
    uint64_t id = Engine::Current().Routines().StartChild(h, std::move(child));
    if (p.wait != Wait::Child) return false;  // the child ended at once
    p.child = id;
    if (!Engine::Current().Routines().IsRunning(id)) {
        p.wait = Wait::None;
        // Returning false resumes the parent at once instead of suspending it.
        return false;
    }
    return true;
}

namespace routine_detail {

void Suspend(Routine::Handle h, Routine::Wait wait, double seconds) {
    Routine::promise_type& p = h.promise();
    p.wait = wait;
    p.frame = Time::frameCount();
    p.inEndStage = Engine::Current().Routines().InEndStage();
    // The deadline is absolute: waiting 0.5 seconds from time 10 stores 10.5. The two kinds of
    // wait use different clocks, so each must be compared with its own.
    if (wait == Routine::Wait::Seconds) p.until = Time::time() + seconds;
    if (wait == Routine::Wait::RealSeconds) p.until = Time::unscaledTime() + seconds;
}

}  // namespace routine_detail
