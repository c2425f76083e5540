/*
 * Rebuilds the dots when the pager's page count changes, and repaints them only when the current
 * page differs from the last one painted.
 */
#include "content/src/main/PagerDots.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/UIBuilder.h"

RUBBLE_REGISTER_COMPONENT(PagerDots, Component, [](TypeInfo& t) {
    t.Field("pager", &PagerDots::pager)
        .Field("litColor", &PagerDots::litColor)
        .Field("dimColor", &PagerDots::dimColor)
        .Field("spacing", &PagerDots::spacing)
        .Field("size", &PagerDots::size);
})

void PagerDots::LateUpdate() {
    ScrollSnap* snap = pager.Get();
    if (!snap) return;
    const int count = snap->PageCount();
    if (static_cast<int>(_dots.size()) != count) {
        for (const Ref<Image>& d : _dots)
            if (Image* img = d.Get()) Object::Destroy(&img->gameObject());
        _dots.clear();
        for (int i = 0; i < count; ++i) {
            // Centres the row on this element: with three pages and a spacing of 40 the dots sit
            // at -40, 0 and 40, with four at -60, -20, 20 and 60.
            float x = (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * spacing;
            Image* dot = UIBuilder::CreateImage("Dot", transform(), "circle", dimColor,
                                                {0.5f, 0.5f}, {size, size}, {x, 0});
            dot->raycastTarget = false;
            _dots.emplace_back(dot);
        }
        // New dots all start dim, so forget the painted page; otherwise an unchanged current page
        // would return early below and leave none lit.
        _shown = -1;
    }
    const int current = snap->CurrentPage();
    if (current == _shown) return;
    _shown = current;
    for (int i = 0; i < count; ++i)
        if (Image* img = _dots[static_cast<size_t>(i)].Get()) {
            img->color = i == current ? litColor : dimColor;
            img->transform().SetLocalScale(Vector3::One() * (i == current ? 1.35f : 1.0f));
        }
}
