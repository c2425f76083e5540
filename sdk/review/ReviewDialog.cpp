/*
 * Builds the star-rating dialog and paints it for a given star count. Taps go out to
 * ReviewService, while Refresh takes the count to show and updates the stars and the submit
 * button. The chosen count is not stored here, and Create does not call Refresh, so the submit
 * button's enabled state is first set when Refresh runs.
 */
#include "sdk/review/ReviewDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISprites.h"
#include "sdk/review/ReviewService.h"
#include "sdk/ui/SdkUi.h"

RUBBLE_REGISTER_COMPONENT(ReviewDialog, Component, [](TypeInfo&) {})

namespace {

constexpr Color kDim{0, 0, 0, 0.55f};
constexpr Color kStarOff{0.8f, 0.82f, 0.86f, 1.0f};
constexpr Color kSubmit{0.0f, 0.53f, 0.35f, 1.0f};
constexpr Color kNotNow{0.55f, 0.57f, 0.62f, 1.0f};

}  // namespace

ReviewDialog* ReviewDialog::Create(Transform& parent) {
    GameObject* root = SdkUi::Page(parent, "ReviewDialog", SdkUi::kReviewOrder);
    ReviewDialog* dialog = root->AddComponent<ReviewDialog>();
    SdkUi::Panel(root->transform(), "Dim", kDim);
    Image* card = SdkUi::Panel(root->transform(), "Card", Color::White(), "rounded");
    card->rectTransform()->Place({0.5f, 0.5f}, {330, 300});
    Transform& c = card->transform();
    Text* title = SdkUi::Label(c, "Title", "Enjoying Rubble?", 24.0f, SdkUi::kInk);
    title->rectTransform()->Place({0.5f, 1}, {300, 36}, {0, -20}, {0.5f, 1});
    Text* body = SdkUi::Label(c, "Body", "Tap a star to rate it on the store.", 15.0f,
                              Color(0.35f, 0.37f, 0.4f, 1));
    body->rectTransform()->Place({0.5f, 1}, {300, 24}, {0, -58}, {0.5f, 1});
    for (int i = 0; i < 5; ++i) {
        Image* star = SdkUi::Panel(c, "Star" + std::to_string(i + 1), kStarOff, "star_flat");
        star->preserveAspect = true;
        // Centres the row on the card: i from 0 to 4 gives x offsets of -112, -56, 0, 56 and 112.
        // Stars 50 units wide at a step of 56 leave gaps of 6, and the row spans 274 of the card's
        // 330 units.
        star->rectTransform()->Place({0.5f, 1}, {50, 50}, {(i - 2) * 56.0f, -124});
        Button* button = star->gameObject().AddComponent<Button>();
        button->targetGraphic = star;
        // A copy made in each pass gives every handler its own number, from 1 for the first star
        // to 5 for the last.
        int stars = i + 1;
        button->onClick.Subscribe([stars] { ReviewService::Instance().SetStars(stars); });
        // The arrays count from 0 and the ratings from 1, so index 2 holds the three-star button.
        dialog->_stars[i] = button;
        dialog->_starImages[i] = star;
    }
    dialog->_submit = SdkUi::MakeButton(c, "Submit", "SUBMIT", kSubmit,
                                        [] { ReviewService::Instance().Submit(); });
    // Offsets of -76 and 76 with a width of 140 put Submit at -146 to -6 and Not now at 6 to 146,
    // a gap of 12 around the card's centre line.
    dialog->_submit->gameObject().GetComponent<RectTransform>()->Place({0.5f, 0}, {140, 48},
                                                                       {-76, 22}, {0.5f, 0});
    dialog->_notNow = SdkUi::MakeButton(c, "NotNow", "NOT NOW", kNotNow,
                                        [] { ReviewService::Instance().NotNow(); });
    dialog->_notNow->gameObject().GetComponent<RectTransform>()->Place({0.5f, 0}, {140, 48},
                                                                       {76, 22}, {0.5f, 0});
    return dialog;
}

// The index must be 0 to 4; the cast would turn a negative one into a huge size_t.
Button* ReviewDialog::StarButton(int index) const {
    return _stars[static_cast<size_t>(index)].Get();
}

Button* ReviewDialog::SubmitButton() const {
    return _submit.Get();
}

Button* ReviewDialog::NotNowButton() const {
    return _notNow.Get();
}

void ReviewDialog::Refresh(int stars) {
    // The canvas is fitted again at each refresh, not only when the page is built.
    if (Canvas* canvas = gameObject().GetComponent<Canvas>()) SdkUi::FitDensity(*canvas);
    for (int i = 0; i < 5; ++i) {
        Image* image = _starImages[i].Get();
        // A star whose image no longer exists is skipped, and the others are still painted.
        if (!image) continue;
        // A count of 3 lights indices 0, 1 and 2, and a count of 0 lights none.
        bool on = i < stars;
        // Sprite and colour are set in both cases, so going from 4 stars down to 2 also turns the
        // third and fourth off again.
        image->sprite = UISprites::Get(on ? "star" : "star_flat");
        image->color = on ? Color::White() : kStarOff;
    }
    // Submitting needs at least one star, so a count of 0 disables the button.
    if (Button* submit = _submit.Get()) submit->interactable = stars > 0;
}
