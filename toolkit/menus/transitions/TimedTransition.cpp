/*
 * Runs the frame loop shared by the timed poses: Begin once, At per frame, End once, then the
 * callback.
 */
#include "toolkit/menus/transitions/TimedTransition.h"

#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "toolkit/menus/Menu.h"

namespace PellmarkTools::Menus::Transitions {

void TimedTransition::SetToFrom(Menu& menu) {
    // Stopping comes first, or a routine still running would overwrite this pose on its next
    // frame.
    Transition::SetToFrom(menu);
    Begin(menu);
}

void TimedTransition::SetToTo(Menu& menu) {
    Transition::SetToTo(menu);
    // Begin runs first because End may rely on what it records, such as the body size in Move.
    Begin(menu);
    End(menu);
}

Routine TimedTransition::Run(Menu* menu, Callback callback, std::shared_ptr<Transition>) {
    Ref<Menu> target(menu);
    const float start = Time::unscaledTime();
    Begin(*menu);
    for (;;) {
        Menu* live = target.GetLive();
        // A menu destroyed between frames ends the run without the callback.
        if (!live) co_return;
        const float elapsed = Time::unscaledTime() - start;
        if (elapsed >= TotalDuration()) break;
        At(*live, elapsed);
        co_await WaitForNextFrame{};
    }
    if (Menu* live = target.GetLive()) End(*live);
    if (callback) callback();
}

}  // namespace PellmarkTools::Menus::Transitions
