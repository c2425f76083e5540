/*
 * Slides a column of items in and out with tweens, using the container's active flag as the open
 * or closed state. Start collects the items and closes the menu; OnClick then reads the flag and
 * plays the matching fold. The button's rotation tween doubles as the lock against presses in
 * mid-fold, since the item tweens start with it and last as long.
 */
#include "game/screens/DropDownMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"

RUBBLE_REGISTER_COMPONENT(DropDownMenu, Component, [](TypeInfo& t) {
    t.Field("dropDownBtn", &DropDownMenu::dropDownBtn)
        .Field("itemsContainer", &DropDownMenu::itemsContainer)
        .Field("spaceBetweenItems", &DropDownMenu::spaceBetweenItems);
})

RUBBLE_REGISTER_METHODS(DropDownMenu, [](MethodTable<DropDownMenu>& m) {
    m.Method("OnClick", &DropDownMenu::OnClick).Method("CloseInstant", &DropDownMenu::CloseInstant);
})

namespace {
constexpr float kFoldSeconds = 0.25f;
constexpr float kOpenAngle = -30.0f;
}  // namespace

void DropDownMenu::OnClick() {
    Transform* button = dropDownBtn.Get();
    GameObject* container = itemsContainer.Get();
    if (!button || !container) return;
    if (Tweens::IsTweening(button)) return;
    if (container->ActiveSelf()) {
        // The container is hidden only when the rotation has finished; hiding it now would make
        // the items vanish before they slide back.
        Ref<GameObject> ref(container);
        TransformTween::Rotate(*button, Vector3::Zero(), kFoldSeconds)
            .SetEase(Ease::InBack)
            .OnComplete([ref] {
                if (GameObject* c = ref.Get()) c->SetActive(false);
            });
        for (const Ref<RectTransform>& item : _items)
            if (RectTransform* rt = item.Get())
                UITween::AnchorPosY(*rt, 0.0f, kFoldSeconds).SetEase(Ease::InBack);
        return;
    }
    // Switched on first, so that the items are visible while they slide out.
    container->SetActive(true);
    TransformTween::Rotate(*button, Vector3(0.0f, 0.0f, kOpenAngle), kFoldSeconds)
        .SetEase(Ease::OutBack);
    // With a spacing of 100, three items end at -100, -200 and -300; the first one clears the
    // button by a full step.
    for (size_t i = 0; i < _items.size(); ++i)
        if (RectTransform* rt = _items[i].Get())
            UITween::AnchorPosY(*rt, -static_cast<float>(i + 1) * spaceBetweenItems, kFoldSeconds)
                .SetEase(Ease::OutBack);
}

void DropDownMenu::CloseInstant() {
    if (GameObject* c = itemsContainer.Get()) c->SetActive(false);
    for (const Ref<RectTransform>& item : _items)
        if (RectTransform* rt = item.Get()) rt->anchoredPosition = Vector2::Zero();
}

bool DropDownMenu::IsOpen() const {
    GameObject* c = itemsContainer.Get();
    return c && c->ActiveSelf();
}

void DropDownMenu::Start() {
    // Items without a RectTransform are left out, so positions count the kept items and leave no
    // gap. Children added to the container later are not picked up.
    _items.clear();
    if (GameObject* c = itemsContainer.Get()) {
        Transform& t = c->transform();
        for (int i = 0; i < t.ChildCount(); ++i) {
            RectTransform* rt = t.GetChild(i)->gameObject().GetComponent<RectTransform>();
            if (rt) _items.emplace_back(rt);
        }
    }
    CloseInstant();
}
