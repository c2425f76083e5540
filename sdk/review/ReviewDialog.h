#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Button;
class Image;

// The review dialog: "Enjoying Rubble?", five stars to choose from, Submit (enabled once a star
// is chosen) and Not now. The buttons call the review service (SetStars, Submit, NotNow).
class ReviewDialog : public Component {
    RUBBLE_COMPONENT(ReviewDialog)

public:
    // Builds the dialog under parent.
    static ReviewDialog* Create(Transform& parent);

    // Shows the chosen stars (0 to 5) and enables Submit when one is chosen.
    void Refresh(int stars);
    Button* StarButton(int index) const;
    Button* SubmitButton() const;
    Button* NotNowButton() const;

private:
    std::array<Ref<Button>, 5> _stars;
    std::array<Ref<Image>, 5> _starImages;
    Ref<Button> _submit;
    Ref<Button> _notNow;
};
