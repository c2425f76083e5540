/*
 * Adds a two-state sprite to the pressed button's bounce. The state is not stored apart: it is
 * whichever sprite the image shows, so a change through Toggle also decides the next flip.
 */
#include "game/screens/JuicyToggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

RUBBLE_REGISTER_COMPONENT(JuicyToggle, JuicyButton, [](TypeInfo& t) {
    t.Field("onSprite", &JuicyToggle::onSprite).Field("offSprite", &JuicyToggle::offSprite);
})

void JuicyToggle::Animate() {
    JuicyButton::Animate();
    Image* img = _img.Get();
    // A missing image counts as off; Toggle then changes nothing.
    Toggle(!(img && img->sprite == onSprite));
}

void JuicyToggle::Toggle(bool pToggle) {
    if (Image* img = _img.Get()) img->sprite = pToggle ? onSprite : offSprite;
}

bool JuicyToggle::IsOn() const {
    Image* img = _img.Get();
    return img && img->sprite == onSprite;
}

void JuicyToggle::Awake() {
    JuicyButton::Awake();
    _img = gameObject().GetComponent<Image>();
}
