/*
 * Animates a payment in two parallel parts: coin images flying along curves and a number tween on
 * the wallet's text. Pay only records the range and sets _pending; Update waits for the screen's
 * alpha and then calls Launch once. Every change of the number goes through SetShown, which keeps
 * _shown equal to the text, so an interrupted payment knows where to go on from.
 */
#include "game/screens/CoinShower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

RUBBLE_REGISTER_COMPONENT(CoinShower, Component, [](TypeInfo& t) {
    t.Field("source", &CoinShower::source)
        .Field("target", &CoinShower::target)
        .Field("counter", &CoinShower::counter)
        .Field("screen", &CoinShower::screen)
        .Field("coinSprite", &CoinShower::coinSprite)
        .Field("coinSize", &CoinShower::coinSize)
        .Field("maxCoins", &CoinShower::maxCoins)
        .Field("flightSeconds", &CoinShower::flightSeconds)
        .Field("stagger", &CoinShower::stagger);
})

void CoinShower::Pay(int pFrom, int pTo) {
    // A payment that arrives before the last one finished starts from what is shown.
    if (_pending || _roll.IsActive()) pFrom = std::min(pFrom, _shown);
    _roll.Kill();
    // Example: a payment from 50 to 60 is interrupted at 54 by Pay(60, 70); the new one runs from
    // 54 to 70, so the count does not jump.
    _from = pFrom;
    _to = pTo;
    // An equal or lower target has nothing to fly, so pTo is shown at once.
    _pending = pTo > pFrom;
    SetShown(_pending ? pFrom : pTo);
}

void CoinShower::Show(int pAmount) {
    _pending = false;
    _roll.Kill();
    SetShown(pAmount);
}

int CoinShower::CoinsInFlight() const {
    int n = 0;
    // Landed coins keep their entry in the list until ClearCoins, so the live references are
    // counted and not the list's size.
    for (const Ref<GameObject>& c : _coins)
        if (c.GetLive()) ++n;
    return n;
}

void CoinShower::Update() {
    if (!_pending) return;
    CanvasGroup* group = screen.Get();
    // Slightly under 1, so a fade that ends a rounding error short still starts the payment.
    if (group && group->alpha < 0.99f) return;
    _pending = false;
    Launch();
}

// A waiting or rolling payment is settled at its final amount, which also clears _pending, so it
// does not launch when the screen comes back.
void CoinShower::OnDisable() {
    // Leaving the screen lands every coin at once.
    if (_pending || _roll.IsActive()) Show(_to);
    ClearCoins();
}

void CoinShower::Launch() {
    RectTransform* layer = gameObject().GetComponent<RectTransform>();
    RectTransform* from = source.Get();
    RectTransform* to = target.Get();
    // Without a start, an end or a layer to fly in, the wallet still has to show the right total.
    if (!layer || !from || !to) {
        SetShown(_to);
        return;
    }
    ClearCoins();
    // Both ends are converted to this layer's local space, because the coins are its children.
    const Vector2 start = layer->ScreenToLocal(from->ScreenPivot());
    const Vector2 end = layer->ScreenToLocal(to->ScreenPivot());
    // About one coin for two units paid, within 4 and maxCoins: 1 gives 4 coins, 10 gives 5, and
    // 100 gives 12 by default. The inner max keeps the upper bound from dropping below 4, which
    // std::clamp does not allow.
    const int count = std::clamp((_to - _from + 1) / 2, 4, std::max(4, maxCoins));
    Ref<CoinShower> self(this);
    for (int i = 0; i < count; ++i) {
        Image* coin = UIBuilder::CreateImage("Flying Coin", transform(), coinSprite, Color::White(),
                                             {0.5f, 0.5f}, {coinSize, coinSize}, start);
        coin->raycastTarget = false;
        RectTransform* rt = coin->rectTransform();
        _coins.emplace_back(&coin->gameObject());
        // Each coin bursts out a little from the reward, then arcs into the wallet.
        const float angle = Random::Range(0.0f, 6.2831853f);
        const float spread = Random::Range(60.0f, 150.0f);
        const Vector2 burst = start + Vector2(std::cos(angle), std::sin(angle)) * spread;
        Ref<RectTransform> ref(rt);
        Tween::To([] { return 0.0f; },
                  [ref, start, burst, end](float t) {
                      RectTransform* r = ref.Get();
                      if (!r) return;
                      // A quadratic curve through the burst point.
                      const float u = 1.0f - t;
                      // The burst point is the control point and bends the path without being
                      // reached: at t = 0.5 the coin is at start / 4 + burst / 2 + end / 4.
                      r->anchoredPosition =
                          start * (u * u) + burst * (2.0f * u * t) + end * (t * t);
                      // Shrinks the coin from full size to 0.55 at the wallet.
                      const float scale = 1.0f - 0.45f * t;
                      r->transform().SetLocalScale({scale, scale, 1.0f});
                  },
                  1.0f, flightSeconds)
            .SetEase(Ease::InOutQuad)
            .SetDelay(stagger * static_cast<float>(i))
            .SetTarget(rt)
            .OnComplete([ref] {
                if (RectTransform* r = ref.Get()) Object::Destroy(&r->gameObject());
            });
    }
    // The count rolls up from the first coin's landing to the last one's.
    const float rollSeconds = std::max(0.2f, stagger * static_cast<float>(count - 1));
    const int fromValue = _from, toValue = _to;
    // With the default times and 12 coins, the roll starts at 0.7 s and lasts 0.66 s. With 4 coins
    // the gap would be 0.18 s, so the 0.2 s minimum applies.
    _roll = Tween::To([fromValue] { return static_cast<float>(fromValue); },
                      [self](float v) {
                          if (CoinShower* s = self.Get())
                              s->SetShown(static_cast<int>(std::lround(v)));
                      },
                      static_cast<float>(toValue), rollSeconds)
                .SetEase(Ease::Linear)
                .SetDelay(flightSeconds)
                .SetTarget(this)
                .OnComplete([self, toValue] {
                    // The roll runs on floats, which hold whole numbers exactly only up to 2^24,
                    // so the integer target is written at the end.
                    if (CoinShower* s = self.Get()) s->SetShown(toValue);
                });
}

void CoinShower::SetShown(int pAmount) {
    _shown = pAmount;
    if (Text* t = counter.Get()) t->text = std::to_string(pAmount);
}

void CoinShower::ClearCoins() {
    for (const Ref<GameObject>& c : _coins)
        if (GameObject* go = c.GetLive()) Object::Destroy(go);
    _coins.clear();
}
