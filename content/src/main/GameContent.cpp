/*
 * Registers the content a run needs and derives its scene list from a level design. BuildList
 * depends on nothing Register sets up, only on the design passed in.
 */
#include "content/src/main/GameContent.h"

#include <algorithm>

#include "content/src/debug/DebugScene.h"
#include "content/src/levels/ContentLibrary.h"
#include "content/src/main/MainScene.h"
#include "content/src/main/MainSounds.h"
#include "content/src/main/MainSprites.h"
#include "content/src/main/ThrowingRig.h"
#include "content/src/sound/SoundBank.h"
#include "game/flow/LevelDesign.h"
#include "toolkit/core/Toolkit.h"

void GameContent::Register() {
    SoundBank::RegisterAll();
    MainSounds::RegisterAll();
    MainSprites::RegisterAll();
    ContentLibrary::RegisterAll();
    // The throwables' meshes and materials, which the main scene's templates name.
    ThrowingRig::EnsureThrowables();
    DebugScene::Register();
    PellmarkTools::Toolkit::Startup();
}

std::vector<std::string> GameContent::BuildList(const LevelDesign& design) {
    std::vector<std::string> build{MainScene::kName};
    // The search covers names already added, the main scene's included, so a repeat keeps its
    // first place: long {A, B} and short {B, C} give main, A, B, C.
    for (const auto* list :
         {&design.longLevelNames, &design.shortLevelNames, &design.bonusLevelNames})
        for (const std::string& n : *list)
            if (std::find(build.begin(), build.end(), n) == build.end()) build.push_back(n);
    return build;
}
