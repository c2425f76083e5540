/*
 * Sizes and places a group's children in one row. ApplyIn gathers minimum, preferred and flexible
 * sizes from the children that take part, settles their widths from the space left after padding
 * and gaps, then walks along the row and writes anchors, size and position to each child's
 * RectTransform. Apply only looks up the group's own rectangle and hands it on. Nothing is kept
 * between runs, so changes to children or settings count from the next run.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

RUBBLE_REGISTER_COMPONENT(HorizontalLayoutGroup, Component, [](TypeInfo& t) {
    t.Field("paddingLeft", &HorizontalLayoutGroup::paddingLeft)
        .Field("paddingRight", &HorizontalLayoutGroup::paddingRight)
        .Field("paddingTop", &HorizontalLayoutGroup::paddingTop)
        .Field("paddingBottom", &HorizontalLayoutGroup::paddingBottom)
        .Field("spacing", &HorizontalLayoutGroup::spacing)
        .Field("childAlignment", &HorizontalLayoutGroup::childAlignment)
        .Field("childControlWidth", &HorizontalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalLayoutGroup::childForceExpandHeight);
})

namespace {

struct Item {
    RectTransform* rt;
    float min, preferred, flexible;
    float minH, preferredH;
    float width, height;
};

// Turns a negative size into 0, so it cannot reduce the sums.
float Wish(float v) {
    return v >= 0.0f ? v : 0.0f;
}

}  // namespace

void HorizontalLayoutGroup::Apply() {
    if (auto* self = gameObject().GetComponent<RectTransform>()) ApplyIn(self->LocalRect());
}

void HorizontalLayoutGroup::ApplyIn(const Rect& box) {
    std::vector<Item> items;
    for (Transform* child : transform().Children()) {
        GameObject& go = child->gameObject();
        if (!go.ActiveSelf()) continue;
        auto* rt = go.GetComponent<RectTransform>();
        if (!rt) continue;
        auto* le = go.GetComponent<LayoutElement>();
        // A disabled LayoutElement is treated as absent, so its ignoreLayout does not take the
        // child out of the row.
        if (le && le->Enabled() && le->ignoreLayout) continue;
        Item it{rt, 0, 0, 0, 0, 0, 0, 0};
        // The child's parent rectangle is the group's own.
        Vector2 own = rt->LocalRectIn(box).Size();
        if (childControlWidth) {
            it.min = le && le->Enabled() ? Wish(le->minWidth) : 0.0f;
            // Preferred is kept at or above the minimum, so blending between the two cannot go
            // below the minimum.
            it.preferred = std::max(it.min, le && le->Enabled() ? Wish(le->preferredWidth) : 0.0f);
            it.flexible = le && le->Enabled() ? Wish(le->flexibleWidth) : 0.0f;
        } else {
            it.min = it.preferred = own.x;
        }
        // Applies to uncontrolled widths too, where flexibility widens the child's slot and not
        // the child.
        if (childForceExpandWidth) it.flexible = std::max(it.flexible, 1.0f);
        if (childControlHeight) {
            it.minH = le && le->Enabled() ? Wish(le->minHeight) : 0.0f;
            it.preferredH =
                std::max(it.minH, le && le->Enabled() ? Wish(le->preferredHeight) : 0.0f);
        } else {
            it.minH = it.preferredH = own.y;
        }
        items.push_back(it);
    }
    if (items.empty()) return;

    float innerW = box.width - paddingLeft - paddingRight;
    float innerH = box.height - paddingTop - paddingBottom;
    float gaps = spacing * static_cast<float>(items.size() - 1);
    float sumMin = 0, sumPref = 0, sumFlex = 0;
    for (const Item& it : items) {
        sumMin += it.min;
        sumPref += it.preferred;
        sumFlex += it.flexible;
    }
    float avail = innerW - gaps;
    for (Item& it : items) {
        if (!childControlWidth) {
            it.width = it.preferred;
            // Free space still goes to flexible children as gaps when widths are their own.
            continue;
        }
        // Two children with minimum 50 and preferred 100 in 150 units get t = (150 - 100) / (200 -
        // 100) = 0.5 and a width of 75 each. Below the summed minimums t stays 0 and the row
        // overflows. Equal sums use 1, which avoids a division by zero.
        if (avail <= sumPref) {
            // Between minimum and preferred sizes: blend all children alike.
            float t = sumPref > sumMin
                          ? std::clamp((avail - sumMin) / (sumPref - sumMin), 0.0f, 1.0f)
                          : 1.0f;
            it.width = it.min + (it.preferred - it.min) * t;
        } else {
            // With two preferred widths of 100, 300 units available and flexibilities 1 and 3, the
            // spare 100 splits into 25 and 75.
            float extra = avail - sumPref;
            it.width = it.preferred + (sumFlex > 0.0f ? extra * it.flexible / sumFlex : 0.0f);
        }
    }
    // Uncontrolled widths spread the free space over flexible children's slots.
    std::vector<float> slot(items.size());
    float used = 0.0f;
    for (size_t i = 0; i < items.size(); ++i) {
        slot[i] = items[i].width;
        if (!childControlWidth && sumFlex > 0.0f && avail > sumPref)
            slot[i] += (avail - sumPref) * items[i].flexible / sumFlex;
        used += slot[i];
    }
    used += gaps;

    // Reads the anchor as a cell in rows of three, so value 5 gives h = 2 and v = 1: right,
    // middle. This depends on the order of TextAnchor's values.
    int h = static_cast<int>(childAlignment) % 3, v = static_cast<int>(childAlignment) / 3;
    float alignX = h * 0.5f, alignY = v * 0.5f;  // 0 left / top, 1 right / bottom
    // When the row is wider than the padded box the difference is negative, so a centred row
    // sticks out equally on both sides.
    float x = paddingLeft + (innerW - used) * alignX;
    for (size_t i = 0; i < items.size(); ++i) {
        Item& it = items[i];
        if (childControlHeight)
            it.height = childForceExpandHeight ? std::max(innerH, it.minH)
                                               : std::max(std::min(innerH, it.preferredH), it.minH);
        else
            it.height = it.preferredH;
        float y = paddingTop + (innerH - it.height) * alignY;
        // Only matters when the slot is wider than the child; with controlled widths the two are
        // equal.
        float childX = x + (slot[i] - it.width) * alignX;
        RectTransform& rt = *it.rt;
        // Children are pinned to the group's top-left corner, like the inset placement.
        rt.anchorMin = {0, 1};
        rt.anchorMax = {0, 1};
        rt.sizeDelta = {it.width, it.height};
        // The position is that of the pivot, with y pointing up, while y here runs down from the
        // top. With a centred pivot, a 40 by 20 child at childX 10 and y 5 gets (30, -15).
        rt.anchoredPosition = {childX + rt.pivot.x * it.width,
                               -(y + (1.0f - rt.pivot.y) * it.height)};
        x += slot[i] + spacing;
    }
}
