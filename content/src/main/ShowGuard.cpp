#include "content/src/main/ShowGuard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"

RUBBLE_REGISTER_COMPONENT(ShowGuard, Component,
                          [](TypeInfo& t) { t.Field("seconds", &ShowGuard::seconds); })

void ShowGuard::OnEnable() {
    CanvasGroup* group = gameObject().GetComponent<CanvasGroup>();
    if (!group) group = gameObject().AddComponent<CanvasGroup>();
    _group = group;
    group->interactable = false;
    // Counted from the first frame it is shown, not from a frame that ran before it.
    _until = Time::unscaledTime() + seconds;
}

void ShowGuard::OnDisable() {
    _until = 0.0f;
}

void ShowGuard::Update() {
    if (_until <= 0.0f || Time::unscaledTime() < _until) return;
    _until = 0.0f;
    if (CanvasGroup* group = _group.Get()) group->interactable = true;
}
