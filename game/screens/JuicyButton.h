#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Button;

// Makes a button bounce when pressed (scale 0.75 back to 1 with OutBack), and optionally
// hides its object afterwards. Sits on the button's object.
class JuicyButton : public Component {
    RUBBLE_COMPONENT(JuicyButton)

public:
    bool desactivateAfterPress = false;

    // The press bounce.
    virtual void Animate();

protected:
    void Awake() override;

    Ref<Transform> _transform;
    Ref<Button> _btn;

private:
    void OnPressed() { Animate(); }
};
