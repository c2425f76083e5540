#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "toolkit/rewarded/RewardedButton.h"

namespace PellmarkTools::SorbManager::Advertisements::RewardedButtons {

// A rewarded button that swaps its picture with the video's availability: while no video is
// ready it is not interactable and (rotateVideoNotAvailable) its picture ticks round like a
// spinner, rotateStep positions per turn, one turn every rotateSpeed seconds. It can show a
// countdown ring (imageProgression) that drains over a given time.
class RewardedButtonSwitchSprite : public RewardedButton {
    RUBBLE_COMPONENT(RewardedButtonSwitchSprite)

public:
    enum class RotationDirections : int32_t { Right = 0, Left = 1 };

    // Shows the countdown ring.
    void ShowProgression();
    // Shows the ring full and drains it over _duration seconds.
    void StartProgression(float _duration);

    Ref<Button> button;
    Ref<Image> image;
    std::shared_ptr<Sprite> spriteVideoAvailable;
    std::shared_ptr<Sprite> spriteVideoNotAvailable;
    bool rotateVideoNotAvailable = false;
    TweenHandle rotateTweener;
    float rotateSpeed = 1.0f;
    int rotateStep = 8;
    RotationDirections rotationDirection = RotationDirections::Right;
    Ref<Image> imageProgression;
    bool autoProgression = false;
    float autoProgressionDuration = 3.0f;
    TweenHandle progressionTween;
    bool showProgression = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRewardedVideoAvailable() override;
    void OnRewardedVideoNotAvailable() override;
};

}  // namespace PellmarkTools::SorbManager::Advertisements::RewardedButtons
