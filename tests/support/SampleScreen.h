#pragma once

#include <vector>

class Button;
class Canvas;
class GameObject;
class Joystick;
class ScrollSnap;
class Slider;
class Text;
class UIModel;

// A showcase screen of the UI toolkit in the game's look, over a small lit room: a top bar
// with the coin counter and settings buttons, the level map with its progression gauge and
// remaining-objects label, a shop page of skin buttons each showing a 3D model, a big play
// button, a shop button and the aiming joystick. Tests render it to a PNG; it also shows how
// screens are put together in code.
class SampleScreen {
public:
    struct Parts {
        Canvas* canvas = nullptr;
        Text* coins = nullptr;
        Slider* gauge = nullptr;
        Text* remaining = nullptr;
        ScrollSnap* shopPages = nullptr;
        std::vector<UIModel*> models;
        Button* play = nullptr;
        Button* shop = nullptr;
        Joystick* joystick = nullptr;
    };

    // Builds the room (camera, light, floor, walls, props) in the active scene.
    static void BuildRoom();
    // Builds the screen's canvas in the active scene and returns its parts.
    static Parts Build();
};
