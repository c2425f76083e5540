#pragma once

#include <memory>
#include <string>
#include <vector>

class Texture;

// The room surface patterns, painted in code (deterministic, tileable, 256 x 256). They are
// light and nearly neutral: the room material's base colour gives each room its tint, so any
// pattern suits any room when the level manager draws one per surface at load.
// Names: "tex/floor/<pattern>", "tex/walls/<pattern>", "tex/ceiling/<pattern>", and the
// outdoor ground "tex/ground/<pattern>" (grass, gravel, paving), which only rooms that list
// them use.
class RoomTextures {
public:
    // The pattern names of each surface kind, full asset names, in a fixed order.
    static const std::vector<std::string>& FloorNames();
    static const std::vector<std::string>& WallNames();
    static const std::vector<std::string>& CeilingNames();
    // A new texture of that asset name; null for an unknown name.
    static std::shared_ptr<Texture> Make(const std::string& name);
};
