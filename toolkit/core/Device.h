#pragma once

#include "toolkit/core/AtomicEvent.h"
#include "toolkit/core/SingletonAutoInitialize.h"

namespace PellmarkTools::Core::Helpers {

// Follows the screen's aspect ratio frame by frame and converts between pixels, dots per inch
// and centimetres. Created before the first scene (an auto-initialized singleton).
//
// Phones and tablets: the physical diagonal in inches is the pixel diagonal divided by the
// density of the current pixels (ResolutionDpi); a device whose diagonal is below
// minTabletDiagonal (6.5 inches) is a phone, any other a tablet.
class Device : public DesignPatterns::SingletonAutoInitialize<Device> {
    RUBBLE_COMPONENT(Device)

public:
    // The smallest diagonal of a tablet, in inches.
    static constexpr float minTabletDiagonal = 6.5f;
    // Centimetres per inch.
    static constexpr float inchToCm = 2.54f;
    // The density assumed when the screen reports none (dots per inch).
    static constexpr float fallbackDpi = 160.0f;

    // Width ÷ height of the screen in pixels, as of the last frame (or start-up).
    static float Ratio() { return ratio; }
    // Raised in the first frame whose ratio differs from the stored one, after storing it.
    // Adding and removing handlers is atomic.
    static AtomicEvent& OnRatioChanged();

    // Pixels per centimetre of the current resolution.
    static float PxPerCm();
    // Current screen width ÷ the display's native width: always 1, because our platform renders
    // at the display's own resolution.
    static float ResolutionDownScale();
    // Dots per inch of the current resolution (down-scale × the screen's dpi).
    static float ResolutionDpi();
    // ResolutionDpi ÷ the engine's fixed-DPI scaling factor (1: the engine does not scale).
    static float FixedTargetDpi();
    // The screen's diagonal in pixels.
    static float DeviceDiagonal();
    // True when the physical diagonal is below minTabletDiagonal (see the class comment).
    static bool IsPhone();
    // The negation of IsPhone.
    static bool IsTablet() { return !IsPhone(); }
    // The density to compute with for a reported one: fallbackDpi when it is 0 or less.
    static float EffectiveDpi(float reportedDpi);

    // The stored ratio.
    static inline float ratio = 0.0f;

protected:
    void Awake() override;
    void Update() override;

private:
    static float CurrentRatio();
};

}  // namespace PellmarkTools::Core::Helpers
