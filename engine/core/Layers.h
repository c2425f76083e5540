#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/EngineModule.h"

// The names of the 32 object layers, set in the project's settings
// (content/data/settings/Layers.json: {"layers": {"0": "Default", "8": "Props", ...}}). Layer 0
// is "Default" when the file does not name it. One per engine, read at its first use; a
// missing file leaves only "Default", a malformed entry is a log line and is skipped.
class Layers : public EngineModule {
public:
    Layers();

    // The layer with that name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The name of the layer (0-31), or "" when it has none or is out of range.
    static std::string LayerToName(int layer);
    // The single-bit mask of the named layer, or 0 when no layer has the name.
    static unsigned GetMask(std::string_view name);

    // Names a layer (0-31) for this engine, replacing the settings' name; "" clears it.
    void SetName(int layer, std::string name);
    // The layers of the current engine.
    static Layers& Current();

private:
    void LoadSettings();

    std::array<std::string, 32> _names;
};
