#pragma once

#include "toolkit/menus/transitions/Transition.h"

namespace PellmarkTools::Menus::Transitions {

// A transition that poses the body over a span of real time (unaffected by the time scale):
// the start pose, then each frame the pose at the elapsed time, then the end pose exactly.
class TimedTransition : public Transition {
public:
    void SetToFrom(Menu& menu) override;
    void SetToTo(Menu& menu) override;

protected:
    // Seconds from start to end.
    virtual float TotalDuration() const = 0;
    // Puts the body into the start pose (reading its size first when it needs it).
    virtual void Begin(Menu& menu) = 0;
    // Poses the body `elapsed` seconds after the start.
    virtual void At(Menu& menu, float elapsed) = 0;
    // Puts the body into the end pose.
    virtual void End(Menu& menu) = 0;

    Routine Run(Menu* menu, Callback callback, std::shared_ptr<Transition> keepAlive) override;
};

}  // namespace PellmarkTools::Menus::Transitions
