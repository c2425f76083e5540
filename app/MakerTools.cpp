#include "app/MakerTools.h"

#include "content/src/main/MainScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "game/flow/GameManager.h"

#ifdef RUBBLE_INSPECTOR
#include "app/inspector/Inspector.h"
#endif

void MakerTools::Prepare(const AppOptions& options) {
    if (!options.debug) return;
    // The flag must be set before GameManager's creation step, which a scene build runs after
    // the whole tree exists: set it inside the build.
    SceneManager::RegisterBuilder(MainScene::kName, [](Scene& scene) {
        MainScene::Load(scene);
        for (Transform* root : scene.Roots())
            for (GameManager* gm : root->gameObject().GetComponentsInChildren<GameManager>(true))
                gm->debug = true;
    });
}

void MakerTools::Attach(const AppOptions& options, Engine& engine, Window* window) {
    // Headless runs draw the inspector only when asked (pictures of it).
    if (!window) {
        if (options.inspector)
            Log::Warning(
                "MakerTools: nothing is drawn in this run; --inspector needs a window or "
                "--screenshot");
        return;
    }
    if (window->Headless() && !options.inspector) return;
#ifdef RUBBLE_INSPECTOR
    engine.Module<Inspector>().Attach(*window, options.inspector);
#else
    if (options.inspector) Log::Warning("MakerTools: this build has no inspector");
#endif
}
