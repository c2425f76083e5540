/*
 * Builds ready-made UI pieces in code: canvases, images, labels, buttons, gauges, joysticks and
 * scrolling pages. The larger pieces are composed from the small ones: CreateRect makes and places
 * an object, CreateImage and CreateText add a graphic to it, and the rest nest these and connect
 * the controlling component. Sizes of inner parts are mostly fractions of the size asked for, so a
 * piece keeps its proportions at any scale. Child graphics that are mere decoration have
 * raycastTarget turned off, leaving input to the graphic beneath them.
 */
#include "engine/ui/UIBuilder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISprites.h"

namespace {

const Color kOutline = Color::FromHex("#2B2D42").WithAlpha(0.85f);

// Reuses a RectTransform the object already has, so callers need not know whether creation
// supplied one.
RectTransform* AddRect(GameObject* go) {
    auto* rt = go->GetComponent<RectTransform>();
    return rt ? rt : go->AddComponent<RectTransform>();
}

}  // namespace

// Without a scene, the object is created through the overload that takes only a name.
Canvas* UIBuilder::CreateCanvas(const std::string& name, int sortingOrder, Scene* scene) {
    GameObject* go = scene ? GameObject::Create(name, *scene) : GameObject::Create(name);
    AddRect(go);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->screenMatchMode = CanvasMatchMode::Expand;
    return canvas;
}

RectTransform* UIBuilder::CreateRect(const std::string& name, Transform& parent, Vector2 anchor,
                                     Vector2 size, Vector2 position) {
    GameObject* go = GameObject::Create(name, &parent);
    RectTransform* rt = AddRect(go);
    rt->Place(anchor, size, position);
    return rt;
}

// The same margin is applied on all four sides, so the rectangle follows its parent's size.
RectTransform* UIBuilder::CreateStretched(const std::string& name, Transform& parent,
                                          float margin) {
    GameObject* go = GameObject::Create(name, &parent);
    RectTransform* rt = AddRect(go);
    rt->Stretch(margin, margin, margin, margin);
    return rt;
}

// An empty sprite name leaves the image without a sprite, so only its colour is set.
Image* UIBuilder::CreateImage(const std::string& name, Transform& parent, const std::string& sprite,
                              const Color& color, Vector2 anchor, Vector2 size, Vector2 position) {
    RectTransform* rt = CreateRect(name, parent, anchor, size, position);
    auto* img = rt->gameObject().AddComponent<Image>();
    img->sprite = sprite.empty() ? nullptr : UISprites::Get(sprite);
    // Sprites with a border are sliced, which keeps their corners undistorted when stretched; the
    // null test must come first.
    img->type = img->sprite && img->sprite->HasBorder() ? ImageType::Sliced : ImageType::Simple;
    img->color = color;
    return img;
}

// Outline and shadow scale with the font: at size 50 the outline is 3.5 units wide and the shadow
// falls 3 units. They follow the fontSize given here and do not change if best fit later shrinks
// the text.
Text* UIBuilder::CreateText(const std::string& name, Transform& parent, const std::string& text,
                            float fontSize, Vector2 anchor, Vector2 size, Vector2 position) {
    RectTransform* rt = CreateRect(name, parent, anchor, size, position);
    auto* label = rt->gameObject().AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->outlineColor = kOutline;
    label->outlineWidth = fontSize * 0.07f;
    label->shadowColor = Color(0, 0, 0, 0.25f);
    label->shadowOffset = {0.0f, -fontSize * 0.06f};
    label->raycastTarget = false;
    return label;
}

// The background image carries the Button, and the label and icon are its children. The label is
// created first at the centre and moved afterwards, because its final place depends on its
// measured width.
Button* UIBuilder::CreateButton(const std::string& name, Transform& parent,
                                const std::string& label, Vector2 anchor, Vector2 size,
                                Vector2 position, const ButtonStyle& style) {
    Image* bg = CreateImage(name, parent, "button", style.color, anchor, size, position);
    auto* button = bg->gameObject().AddComponent<Button>();
    button->targetGraphic = bg;
    // The face stands on a lip of about an eighth of the height: centre content on the face.
    float lip = size.y * 0.12f;
    // A style font size of 0 or less means automatic: 40 for a button 100 high.
    float fontSize = style.fontSize > 0.0f ? style.fontSize : size.y * 0.4f;
    float iconSize = size.y * 0.56f;
    float gap = size.y * 0.12f;
    bool hasIcon = !style.icon.empty();
    Text* text = nullptr;
    if (!label.empty()) {
        // Width left for the label: a 300 by 100 button with an icon has 300 - 40 - (56 + 12) =
        // 192.
        float room = size.x - size.y * 0.4f - (hasIcon ? iconSize + gap : 0.0f);
        text = CreateText("Label", bg->transform(), label, fontSize, {0.5f, 0.5f},
                          {room, size.y - lip});
        // Long labels shrink to as little as half the font size and stay on one line unless the
        // text itself contains newlines.
        text->bestFit = true;
        text->maxSize = fontSize;
        text->minSize = fontSize * 0.5f;
        text->wrap = false;
    }
    // Icon and label sit side by side as one group centred on the face.
    float textWidth =
        text ? std::min(text->PreferredSize().x, text->rectTransform()->sizeDelta.x) : 0.0f;
    // The text width used here is capped at the label's room. With an icon of 56, a gap of 12 and
    // text 100 wide, the group is 168 and starts at -84, which puts the icon's centre at -56.
    float group = (hasIcon ? iconSize : 0.0f) + (hasIcon && text ? gap : 0.0f) + textWidth;
    float left = -group * 0.5f;
    if (hasIcon) {
        Image* icon = CreateImage("Icon", bg->transform(), style.icon, Color::White(), {0.5f, 0.5f},
                                  {iconSize, iconSize}, {left + iconSize * 0.5f, lip * 0.5f});
        icon->raycastTarget = false;
        // Now the left edge of the label: -84 + 68 = -16 in the same example.
        left += iconSize + gap;
    }
    if (text) {
        RectTransform* rt = text->rectTransform();
        // The position is that of the label's centre, so half its width is added: -16 + 96 = 80.
        // Raising it by half the lip centres it on the face.
        rt->anchoredPosition = {hasIcon ? left + rt->sizeDelta.x * 0.5f : 0.0f, lip * 0.5f};
        // The label's rectangle is usually wider than its text, so the text must start at the left
        // edge to stay next to the icon.
        if (hasIcon) text->alignment = TextAnchor::MiddleLeft;
    }
    return button;
}

Button* UIBuilder::CreateButton(const std::string& name, Transform& parent,
                                const std::string& label, Vector2 anchor, Vector2 size,
                                Vector2 position) {
    return CreateButton(name, parent, label, anchor, size, position, ButtonStyle());
}

// The track image holds the Slider, and the fill sits in an inset area inside it, so the track
// shows as a rim around the bar.
Slider* UIBuilder::CreateGauge(const std::string& name, Transform& parent, const Color& fill,
                               Vector2 anchor, Vector2 size, Vector2 position) {
    Image* track = CreateImage(name, parent, "pill", Color::FromHex("#2B2D42").WithAlpha(0.55f),
                               anchor, size, position);
    track->raycastTarget = false;
    float inset = size.y * 0.14f;
    RectTransform* area = CreateStretched("Fill Area", track->transform(), inset);
    Image* bar = CreateImage("Fill", area->transform(), "pill", fill, {0, 0}, {0, 0});
    bar->raycastTarget = false;
    // The divisor is the bar's height, 0.72 of size.y, so size.y must not be 0. A height of 50
    // gives an inset of 7, a bar of 36 and a multiplier of about 1.78.
    bar->pixelsPerUnitMultiplier = 64.0f / (size.y - 2.0f * inset);
    RectTransform* fillRect = bar->rectTransform();
    // Replaces the placement made by CreateImage: the bar spans the full height of its area and
    // starts with no width at the left edge.
    fillRect->anchorMin = {0, 0};
    fillRect->anchorMax = {0, 1};
    fillRect->sizeDelta = {0, 0};
    fillRect->pivot = {0, 0.5f};
    auto* slider = track->gameObject().AddComponent<Slider>();
    slider->fillRect = fillRect;
    // The gauge only displays a value; players cannot drag it.
    slider->interactable = false;
    // Has to come after fillRect is set, so that the bar matches the slider's value from the
    // start.
    slider->UpdateVisuals();
    return slider;
}

Joystick* UIBuilder::CreateJoystick(const std::string& name, Transform& parent, Vector2 anchor,
                                    float diameter, Vector2 position) {
    Image* bg = CreateImage(name, parent, "circle", Color::FromHex("#2B2D42").WithAlpha(0.35f),
                            anchor, {diameter, diameter}, position);
    // Ring and handle let input through, so a touch on either one reaches the background, which
    // carries the Joystick.
    Image* ring = CreateImage("Ring", bg->transform(), "ring", Color::White().WithAlpha(0.8f),
                              {0.5f, 0.5f}, {diameter, diameter});
    ring->raycastTarget = false;
    // The handle is slightly taller than wide, in the ratio 136 to 128: a diameter of 200 gives 84
    // by 89.25.
    Image* handle =
        CreateImage("Handle", bg->transform(), "circle_lip", Color::White(), {0.5f, 0.5f},
                    {diameter * 0.42f, diameter * 0.42f * 136.0f / 128.0f});
    handle->raycastTarget = false;
    // The stick centres its pivot when it starts; doing it now keeps the position the centre.
    bg->rectTransform()->pivot = {0.5f, 0.5f};
    auto* joystick = bg->gameObject().AddComponent<Joystick>();
    joystick->handle = handle->rectTransform();
    return joystick;
}

// Pages belong under the returned component's content, where the layout group puts them in a row;
// none are created here.
ScrollSnap* UIBuilder::CreateScrollSnap(const std::string& name, Transform& parent, Vector2 anchor,
                                        Vector2 size, Vector2 position, float spacing) {
    // The viewport takes the drags (a transparent image) and clips the pages.
    Image* viewport = CreateImage(name, parent, "", Color::Clear(), anchor, size, position);
    viewport->gameObject().AddComponent<RectMask2D>();
    // Being a child of the viewport puts the content under its mask.
    RectTransform* content = CreateStretched("Content", viewport->transform());
    auto* row = content->gameObject().AddComponent<HorizontalLayoutGroup>();
    row->spacing = spacing;
    row->childAlignment = TextAnchor::MiddleLeft;
    auto* snap = viewport->gameObject().AddComponent<ScrollSnap>();
    snap->content = content;
    return snap;
}

// An invisible image covering the whole parent. Its raycastTarget is left at the default, unlike
// that of the decorative images above.
Image* UIBuilder::CreateTouchSurface(const std::string& name, Transform& parent) {
    RectTransform* rt = CreateStretched(name, parent);
    auto* img = rt->gameObject().AddComponent<Image>();
    img->color = Color::Clear();
    return img;
}
