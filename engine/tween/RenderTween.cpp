/*
 * Builds tweens of camera and material values by wrapping each value in a getter and a setter and
 * handing both to Tween::To, with the object as the tween's target. The camera is captured as a
 * bare pointer, while a material is captured weakly, so these callbacks do not keep it alive. A
 * null material is refused at once with an error line and an empty handle.
 */
#include "engine/tween/RenderTween.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

TweenHandle RenderTween::FieldOfView(Camera& camera, float to, float duration) {
    Camera* c = &camera;
    return Tween::To([c] { return c->fieldOfView; }, [c](float v) { c->fieldOfView = v; }, to,
                     duration, c);
}

TweenHandle RenderTween::MaterialColor(const std::shared_ptr<Material>& material,
                                       const std::string& property, const Color& to,
                                       float duration) {
    if (!material) {
        Log::Error("Tween: no material to tween the colour '" + property + "' of");
        return {};
    }
    std::weak_ptr<Material> weak = material;
    return Tween::To(
        [weak, property] {
            // The getter must return something even when the material is gone, so a default colour
            // stands in. The setter makes the same check and writes nothing.
            auto m = weak.lock();
            return m ? m->GetColor(property) : Color();
        },
        [weak, property](Color c) {
            if (auto m = weak.lock()) m->SetColor(property, c);
        },
        to, duration, material);
}

TweenHandle RenderTween::MaterialColor(const std::shared_ptr<Material>& material, const Color& to,
                                       float duration) {
    // The named overload does the null check and the logging for this one too.
    return MaterialColor(material, "_BaseColor", to, duration);
}

TweenHandle RenderTween::MaterialFloat(const std::shared_ptr<Material>& material,
                                       const std::string& property, float to, float duration) {
    if (!material) {
        Log::Error("Tween: no material to tween the value '" + property + "' of");
        return {};
    }
    std::weak_ptr<Material> weak = material;
    return Tween::To(
        [weak, property] {
            auto m = weak.lock();
            return m ? m->GetFloat(property) : 0.0f;
        },
        [weak, property](float v) {
            if (auto m = weak.lock()) m->SetFloat(property, v);
        },
        to, duration, material);
}
