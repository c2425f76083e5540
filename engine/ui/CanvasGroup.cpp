/*
 * Answers opacity, interaction and raycast questions for an object by climbing from it through its
 * parents and folding in the enabled groups on the way. With no group met, the answers are 1, true
 * and true.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

RUBBLE_REGISTER_COMPONENT(CanvasGroup, Component, [](TypeInfo& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
})

namespace {

// Calls fn for each enabled group from the object upwards until a group ignores its parents.
template <typename Fn>
void ForEachGroup(const GameObject& go, Fn fn) {
    for (const Transform* t = &go.transform(); t; t = t->Parent()) {
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            // A disabled group is skipped whole, so its ignoreParentGroups does not stop the climb
            // either.
            if (!g->Enabled()) continue;
            fn(*g);
            // Tested after fn, so the ignoring group itself still counts.
            if (g->ignoreParentGroups) return;
        }
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject& go) {
    float a = 1.0f;
    // Two groups at 0.5 give 0.25; an alpha of 3 counts as 1.
    ForEachGroup(go, [&a](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& go) {
    bool on = true;
    ForEachGroup(go, [&on](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& go) {
    bool on = true;
    ForEachGroup(go, [&on](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}
