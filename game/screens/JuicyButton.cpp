/*
 * Plays a scale bounce whenever the button on the same object is pressed. Awake finds the button
 * and subscribes; the press goes through the virtual Animate, so a subclass can extend it.
 */
#include "game/screens/JuicyButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

RUBBLE_REGISTER_COMPONENT(JuicyButton, Component, [](TypeInfo& t) {
    t.Field("desactivateAfterPress", &JuicyButton::desactivateAfterPress);
})

void JuicyButton::Animate() {
    Transform* t = _transform.Get();
    if (!t) return;
    // A quick second press ends the running bounce first, so that two tweens do not drive one
    // scale.
    if (Tweens::IsTweening(t)) Tweens::CompleteAndKill(t);
    t->SetLocalScale(Vector3::One() * 0.75f);
    Ref<JuicyButton> self(this);
    Tween::To([t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); },
              Vector3::One(), 0.25f)
        .SetEase(Ease::OutBack)
        .SetTarget(t)
        .OnComplete([self] {
            JuicyButton* b = self.Get();
            // Hidden only after the bounce, so that it can be seen.
            if (b && b->desactivateAfterPress) b->gameObject().SetActive(false);
        });
}

void JuicyButton::Awake() {
    _transform = &transform();
    _btn = gameObject().GetComponent<Button>();
    if (Button* b = _btn.Get()) b->onClick.Subscribe(this, &JuicyButton::OnPressed);
}
