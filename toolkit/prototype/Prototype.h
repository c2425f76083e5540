#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace PellmarkTools::Core::DesignPatterns {

// Turns a scene element into a hidden template from which copies are handed out and recycled:
// a list of rows is authored as one row, and code clones it as often as needed. T is the
// concrete component type deriving from Prototype<T> (registered like any component). Released
// copies wait hidden in the template's pool and are reused, last released first, before any new
// copy is made; a pooled copy that its scene destroyed meanwhile is never handed out again.
// Overrides of Start and OnDestroy call the base.
template <typename T>
class Prototype : public Component {
public:
    // True for the template itself (it was not cloned from anything).
    bool IsOriginal() const { return !clonedFrom.Get(); }
    bool isOriginal() const { return IsOriginal(); }
    // The template: this instance, or the template its source was cloned from, through any
    // number of generations.
    T* Original() {
        T* source = clonedFrom.Get();
        return source ? source->Original() : static_cast<T*>(this);
    }
    T* original() { return Original(); }

    // A copy ready for use: the last pooled copy of this instance when there is one, otherwise a
    // new copy under this instance's parent with its local placement (and, for a UI element,
    // its anchors, pivot and size). The copy is shown and its OnClone runs.
    T* Clone() {
        T* copy = TakePooled();
        if (!copy) copy = MakeCopy();
        if (!copy) return nullptr;
        copy->gameObject().SetActive(true);
        static_cast<Prototype*>(copy)->OnClone();
        return copy;
    }
    // Releases this copy into the template's pool: hidden, its OnUnclone run. Does nothing on
    // the template itself.
    void Unclone() {
        if (IsOriginal()) return;
        gameObject().SetActive(false);
        OnUnclone();
        Original()->poolClones.push_back(Ref<T>(static_cast<T*>(this)));
    }

    // The instance this copy was cloned from; empty for the template.
    Ref<T> clonedFrom;
    // Released copies waiting for reuse, last released last.
    std::vector<Ref<T>> poolClones;

protected:
    // Runs on a copy each time it is handed out.
    virtual void OnClone() {}
    // Runs on a copy each time it is released.
    virtual void OnUnclone() {}

    // Scene start: the template hides itself.
    void Start() override {
        if (IsOriginal()) gameObject().SetActive(false);
    }
    // The pooled copies go with the instance that holds them; copies in use stay.
    void OnDestroy() override {
        for (Ref<T>& pooled : poolClones)
            if (T* copy = pooled.GetLive()) Object::Destroy(&copy->gameObject());
        poolClones.clear();
    }

private:
    T* TakePooled() {
        while (!poolClones.empty()) {
            T* copy = poolClones.back().GetLive();
            poolClones.pop_back();
            if (copy) return copy;
        }
        return nullptr;
    }
    T* MakeCopy() {
        Transform& source = transform();
        GameObject* go = GameObject::Instantiate(gameObject(), source.Parent());
        T* copy = go ? go->GetComponent<T>() : nullptr;
        if (!copy) return nullptr;
        Transform& placed = copy->transform();
        placed.SetLocalPosition(source.LocalPosition());
        placed.SetLocalRotation(source.LocalRotation());
        placed.SetLocalScale(source.LocalScale());
        const RectTransform* rect = gameObject().GetComponent<RectTransform>();
        if (RectTransform* copyRect = go->GetComponent<RectTransform>(); rect && copyRect) {
            copyRect->anchorMin = rect->anchorMin;
            copyRect->anchorMax = rect->anchorMax;
            copyRect->pivot = rect->pivot;
            copyRect->sizeDelta = rect->sizeDelta;
        }
        copy->clonedFrom = Ref<T>(static_cast<T*>(this));
        return copy;
    }
};

}  // namespace PellmarkTools::Core::DesignPatterns
