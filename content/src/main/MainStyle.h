#pragma once

#include "engine/core/Color.h"

// The palette and a few sizes of the main scene's screens (canvas units of the 1080 x 1920
// reference), so every screen draws from the same soft, saturated set.
class MainStyle {
public:
    // Dark ink for outlines, shadows and translucent backdrops.
    static Color Ink() { return Color::FromHex("#2B2D42"); }
    // Primary actions and completed levels.
    static Color Green() { return Color::FromHex("#5BC236"); }
    // The current level, the bonus and highlights.
    static Color Orange() { return Color::FromHex("#FF9F1C"); }
    static Color Gold() { return Color::FromHex("#FFBE0B"); }
    // Secondary actions.
    static Color Blue() { return Color::FromHex("#3A86FF"); }
    static Color Steel() { return Color::FromHex("#669BBC"); }
    static Color Grey() { return Color::FromHex("#A7B4C4"); }
    static Color Purple() { return Color::FromHex("#8338EC"); }
    static Color Red() { return Color::FromHex("#E4572E"); }
    // Levels still to play.
    static Color Badge() { return Color::FromHex("#C9D3DE"); }
    // Panels.
    static Color Paper() { return Color::FromHex("#FFFDF8"); }
};
