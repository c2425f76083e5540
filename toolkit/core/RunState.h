#pragma once

#include <functional>

namespace PellmarkTools::Core {

// The toolkit keeps some state in statics: singleton registrations, the quitting flags and the
// remote-configurable settings. A run (one engine, from Toolkit::Startup on) starts from their
// initial values, so each owner registers a reset here once and Startup runs them all.
class RunState {
public:
    // Registers a function that puts some static state back to its initial value; returns true
    // so it can initialise a namespace-scope constant.
    static bool OnReset(std::function<void()> reset);
    // Runs every registered reset, in registration order.
    static void ResetAll();
};

}  // namespace PellmarkTools::Core
