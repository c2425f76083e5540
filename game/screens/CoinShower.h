#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"

class CanvasGroup;
class GameObject;
class RectTransform;
class Text;

// The reward's pay made visible: coins fly from the reward's coin into a wallet, and the
// wallet's count rolls up as they land. Sits on a rectangle stretched over the reward screen;
// the coins are its children. A payment waits until the screen is fully shown.
class CoinShower : public Component {
    RUBBLE_COMPONENT(CoinShower)

public:
    // Where the coins start (the reward's coin) and where they land (the wallet's coin).
    Ref<RectTransform> source;
    Ref<RectTransform> target;
    // The wallet's count.
    Ref<Text> counter;
    // The screen whose full showing (alpha 1) starts a payment; none: at once.
    Ref<CanvasGroup> screen;
    // The coin image's sprite name and size in canvas units.
    std::string coinSprite = "coin";
    float coinSize = 110.0f;
    // At most this many coins fly for one payment.
    int maxCoins = 12;
    // Seconds one coin flies, and between two coins leaving.
    float flightSeconds = 0.7f;
    float stagger = 0.06f;

    // Shows pFrom in the wallet now and, once the screen is shown, flies coins and rolls the
    // count up to pTo.
    void Pay(int pFrom, int pTo);
    // Shows pAmount in the wallet without a flight (ends one in progress).
    void Show(int pAmount);
    // Coins in the air now.
    int CoinsInFlight() const;
    // The count the wallet shows now.
    int Shown() const { return _shown; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Launch();
    void SetShown(int pAmount);
    void ClearCoins();

    int _from = 0;
    int _to = 0;
    int _shown = 0;
    bool _pending = false;
    std::vector<Ref<GameObject>> _coins;
    TweenHandle _roll;
};
