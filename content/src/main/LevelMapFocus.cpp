/*
 * Eases the scale of a level map's entries each frame, picking the enlarged one by its badge
 * colour. No selection is stored here: the target is worked out afresh from the colour, and the
 * child's own scale carries the progress between frames.
 */
#include "content/src/main/LevelMapFocus.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Image.h"
#include "game/screens/LevelDisplay.h"

RUBBLE_REGISTER_COMPONENT(LevelMapFocus, Component, [](TypeInfo& t) {
    t.Field("focusColor", &LevelMapFocus::focusColor)
        .Field("focusScale", &LevelMapFocus::focusScale);
})

namespace {

bool SameColor(const Color& a, const Color& b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) +
               std::fabs(a.a - b.a) <
           1e-3f;
}

}  // namespace

void LevelMapFocus::LateUpdate() {
    // About 90 % of the way in 0.1 s, whatever the frame rate.
    float k = 1.0f - std::exp(-Time::unscaledDeltaTime() * 23.0f);
    Transform& row = transform();
    for (int i = 0; i < row.ChildCount(); ++i) {
        Transform* child = row.GetChild(i);
        LevelDisplay* entry = child->gameObject().GetComponent<LevelDisplay>();
        if (!entry) continue;
        Image* fill = entry->fillImg.Get();
        // An entry without a badge image counts as not current and eases to 1.
        float target = fill && SameColor(fill->color, focusColor) ? focusScale : 1.0f;
        float s = child->LocalScale().x;
        s += (target - s) * k;
        // Easing only closes a fraction of the gap each frame, so the last thousandth is snapped
        // to land exactly on the target.
        if (std::fabs(target - s) < 1e-3f) s = target;
        child->SetLocalScale({s, s, 1.0f});
    }
}
