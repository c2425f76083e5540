#pragma once

#include <string>
#include <vector>

class LevelDesign;

// What every run of the whole game registers once its engine exists, in this order: the sound
// bank's clips and the main scene's sounds and sprites (generators: each is made on its first
// request), the generated content (meshes, materials, textures, the level design loader), the
// debug scene's builder, then the toolkit's services. The main scene itself loads from its file
// (MainScene::kFile). The program, the benchmarks and the tests that start the real game share
// it.
class GameContent {
public:
    // Registers it all (call once per engine, before the main scene loads).
    static void Register();
    // The build list of a run: the main scene first, then the long, short and bonus level names
    // of the design, each once.
    static std::vector<std::string> BuildList(const LevelDesign& design);
};
