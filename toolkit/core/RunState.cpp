#include "toolkit/core/RunState.h"

#include <vector>

namespace PellmarkTools::Core {

namespace {

std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

}  // namespace

bool RunState::OnReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void RunState::ResetAll() {
    // A reset may register further resets (first use of a static); they join the next call.
    std::vector<std::function<void()>> snapshot = Resets();
    for (auto& reset : snapshot) reset();
}

}  // namespace PellmarkTools::Core
