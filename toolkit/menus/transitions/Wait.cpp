/*
 * Lets a set time pass without touching the menu, then runs the callback.
 */
#include "toolkit/menus/transitions/Wait.h"

#include "toolkit/menus/transitions/TransitionFields.h"

namespace PellmarkTools::Menus::Transitions {

Routine Wait::Run(Menu*, Callback callback, std::shared_ptr<Transition>) {
    // The unnamed shared pointer lives in the coroutine's frame and keeps an owned asset alive
    // during the wait.
    co_await WaitForSeconds{duration};
    if (callback) callback();
}

void Wait::Read(const nlohmann::json& doc, const std::string& label) {
    TransitionFields(doc, label).Read("duration", duration);
}

}  // namespace PellmarkTools::Menus::Transitions
