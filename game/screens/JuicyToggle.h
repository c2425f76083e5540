#pragma once

#include <memory>

#include "game/screens/JuicyButton.h"

class Image;
class Sprite;

// A juicy button with an on/off sprite that flips on every press (the title screen's sound
// and haptics toggles).
class JuicyToggle : public JuicyButton {
    RUBBLE_COMPONENT(JuicyToggle)

public:
    std::shared_ptr<Sprite> onSprite;
    std::shared_ptr<Sprite> offSprite;

    // The bounce, then flips the sprite.
    void Animate() override;
    // Shows the on sprite when pToggle, else the off sprite.
    void Toggle(bool pToggle);
    // True when the image shows the on sprite.
    bool IsOn() const;

protected:
    void Awake() override;

private:
    Ref<Image> _img;
};
