/*
 * Builds interface pieces from game objects: a builder creates an object under the parent, gives
 * it a RectTransform and, where needed, a graphic, then returns what the caller goes on to adjust.
 * Page() makes the outer canvas and sets its scale through PageScale(), so sizes inside it are
 * page units, not pixels. MakeButton() and AdBadge() are put together from Panel() and Label().
 */
#include "sdk/ui/SdkUi.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISprites.h"

GameObject* SdkUi::Page(Transform& parent, const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create(name, &parent);
    go->AddComponent<RectTransform>();
    Canvas* canvas = go->AddComponent<Canvas>();
    // A child of the service's root object, yet drawn as a canvas of its own above the game.
    canvas->overrideSorting = true;
    canvas->sortingOrder = sortingOrder;
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    FitDensity(*canvas);
    return go;
}

// The orientation picks the reference size, and a square screen counts as portrait. A 1536 x 2048
// screen gives min(4.27, 3.2) = 3.2, and 1920 x 1080 gives min(3, 3) = 3. The smaller ratio keeps
// the whole reference page on screen. A zero-sized screen falls back to 1, so the canvas never
// gets a zero scale.
float SdkUi::PageScale() {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    const float portrait = std::min(w / 360.0f, h / 640.0f);
    const float landscape = std::min(w / 640.0f, h / 360.0f);
    const float scale = h >= w ? portrait : landscape;
    return scale > 0.0f ? scale : 1.0f;
}

// Reads the screen size once per call, so a page that stays up must call it again after a resize.
void SdkUi::FitDensity(Canvas& canvas) {
    canvas.scaleFactor = PageScale();
}

RectTransform* SdkUi::Element(Transform& parent, const std::string& name) {
    GameObject* go = GameObject::Create(name, &parent);
    RectTransform* rect = go->AddComponent<RectTransform>();
    rect->Stretch();
    return rect;
}

Image* SdkUi::Panel(Transform& parent, const std::string& name, const Color& color,
                    std::string_view sprite) {
    GameObject* go = GameObject::Create(name, &parent);
    go->AddComponent<RectTransform>()->Stretch();
    Image* image = go->AddComponent<Image>();
    image->color = color;
    if (!sprite.empty()) {
        image->sprite = UISprites::Get(sprite);
        // A sprite with a border is sliced, which keeps its corners undistorted at any panel size.
        // If the lookup gives no sprite, the panel stays a plain colour.
        if (image->sprite && image->sprite->HasBorder()) image->type = ImageType::Sliced;
    }
    return image;
}

Text* SdkUi::Label(Transform& parent, const std::string& name, const std::string& text, float size,
                   const Color& color, TextAnchor alignment) {
    GameObject* go = GameObject::Create(name, &parent);
    go->AddComponent<RectTransform>()->Stretch();
    Text* label = go->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    // Labels let pointers through, so a press on a button's text reaches the body behind it.
    label->raycastTarget = false;
    return label;
}

Button* SdkUi::MakeButton(Transform& parent, const std::string& name, const std::string& label,
                          const Color& color, std::function<void()> onClick,
                          std::string_view icon) {
    Image* body = Panel(parent, name, color, "button");
    Button* button = body->gameObject().AddComponent<Button>();
    button->targetGraphic = body;
    button->onClick.Subscribe(std::move(onClick));
    if (!label.empty()) {
        Text* text = Label(body->transform(), "Label", label, 18.0f, Color::White());
        text->shadowOffset = {0.0f, -1.5f};
        // Long labels shrink from 18 down to 10 units to fit the button.
        text->bestFit = true;
        text->maxSize = 18.0f;
        text->minSize = 10.0f;
    }
    // An icon is added even beside a label, and being created later it is the later sibling. The
    // inset keeps it 8 units from each edge of the body.
    if (!icon.empty()) {
        Image* glyph = Panel(body->transform(), "Icon", Color::White(), icon);
        glyph->preserveAspect = true;
        glyph->raycastTarget = false;
        glyph->rectTransform()->Stretch(8, 8, 8, 8);
    }
    return button;
}

void SdkUi::Dismiss(GameObject& page) {
    page.SetActive(false);
    Object::Destroy(&page);
}

void SdkUi::AdBadge(Transform& parent, Vector2 anchor, Vector2 offset, float height) {
    Image* badge = Panel(parent, "AdBadge", kAdBadge, "rounded");
    badge->raycastTarget = false;
    badge->rectTransform()->Place(anchor, {height * 1.7f, height}, offset);
    Text* text = Label(badge->transform(), "Label", "AD", height * 0.72f, kInk);
    text->wrap = false;
}
