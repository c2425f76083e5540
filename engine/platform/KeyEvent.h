#pragma once

// One key event; key is an SDL keycode (SDLK_a, SDLK_ESCAPE, ...).
struct KeyEvent {
    int key = 0;
    bool down = true;
    bool repeat = false;
};
