/*
 * Gives an element its random identifier and runs waiting callbacks when it is initialized.
 */
#include "toolkit/datastores/Element.h"

#include <cstdio>

#include "engine/core/Random.h"

namespace PellmarkTools::Core::DesignPatterns::Datastores {

Element::Element() : guid(NewGuid()) {}

void Element::AfterInitialization(std::function<void()> callback) {
    if (!callback) return;
    if (initialized) {
        callback();
        return;
    }
    OnInitialize.Subscribe(std::move(callback));
}

void Element::Initialize() {
    // Set before the callbacks run, so an AfterInitialization call made inside one runs at once
    // rather than joining a list about to be cleared.
    initialized = true;
    OnInitialize.Invoke();
    OnInitialize.Clear();
}

std::string Element::NewGuid() {
    uint32_t w[4];
    for (uint32_t& v : w) v = Random::NextUInt();
    char text[37];
    // The digits number 8+4+4+4+4+8 = 32; four hyphens and the terminator fill the 37 bytes.
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%04x%08x", w[0], w[1] >> 16,
                  w[1] & 0xffffu, w[2] >> 16, w[2] & 0xffffu, w[3]);
    return text;
}

}  // namespace PellmarkTools::Core::DesignPatterns::Datastores
