/*
 * Puts the aiming, throwing, input and tutorial objects into a scene and links them to each other.
 * Both Build overloads end in BuildInto, which sees to it that the throwable templates exist,
 * creates the objects inactive, fills their fields and only then activates them, collection first.
 * FillCollection reads the template prototypes, so EnsureThrowables has to run before it. A static
 * initializer at the end hands the first overload to MainScene as its builder.
 */
#include "content/src/main/ThrowingRig.h"

#include <filesystem>
#include <string>

#include "content/src/levels/ContentLayers.h"
#include "content/src/throwables/ThrowableCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UIBuilder.h"
#include "game/screens/Tutorial.h"
#include "game/screens/UIManager.h"
#include "game/throwing/CustomCamera.h"
#include "game/throwing/InputManager.h"
#include "game/throwing/Player.h"
#include "game/throwing/Projectile.h"
#include "game/throwing/ProjectileManager.h"

namespace {

// The steps of the tutorial screen, in order: the drag step, then the tap step.
std::vector<Ref<GameObject>> TutorialSteps(GameObject* tutoScreen) {
    std::vector<Ref<GameObject>> steps;
    if (!tutoScreen) return steps;
    for (const char* name : {"Step Drag", "Step Tap"}) {
        Transform* found = nullptr;
        for (Transform* t : tutoScreen->GetComponentsInChildren<Transform>(true))
            if (t->gameObject().Name() == name) found = t;
        // A missing step is logged and left out, so later ones move up: without "Step Drag", "Step
        // Tap" lands at index 0.
        if (found)
            steps.emplace_back(&found->gameObject());
        else
            Log::Error(std::string("throwing rig: the tutorial screen has no '") + name + "'");
    }
    return steps;
}

// Looks below the managers object first and falls back to the scene's roots, so a rig built
// without managers can still find one. Returns null when there is none, which both callers check.
UIManager* FindUIManager(Scene& scene, GameObject* managers) {
    if (managers)
        if (UIManager* ui = managers->GetComponentInChildren<UIManager>(true)) return ui;
    for (GameObject* root : scene.RootObjects())
        if (UIManager* ui = root->GetComponentInChildren<UIManager>(true)) return ui;
    return nullptr;
}

ThrowingRig::Parts BuildInto(Scene& scene, GameObject& cameraObject, Canvas& inputCanvas,
                             Image& touchSurface, GameObject* managers,
                             Transform* controls = nullptr) {
    // Must come before FillCollection, which passes over a template it cannot find without logging
    // it.
    ThrowingRig::EnsureThrowables();
    ThrowingRig::Parts parts;
    Transform* managerRoot = managers ? &managers->transform() : nullptr;
    auto create = [&scene, managerRoot](const std::string& name) {
        GameObject* go =
            managerRoot ? GameObject::Create(name, managerRoot) : GameObject::Create(name, scene);
        // Filled before its creation steps run (they read the fields), activated at the end.
        go->SetActive(false);
        return go;
    };

    GameObject* collectionObject = create("ProjectileManager");
    parts.collection = collectionObject->AddComponent<ProjectileManager>();
    ThrowingRig::FillCollection(*parts.collection);

    // The aiming rig stands where the camera is and turns the camera with it.
    GameObject* playerObject = GameObject::Create("Player", scene);
    playerObject->SetActive(false);
    // Read before the camera is moved under the rig below, because its position and rotation are
    // overwritten there.
    const Vector3 eye = cameraObject.transform().Position();
    const Quaternion look = cameraObject.transform().Rotation();
    // Only the position goes to the player. The camera keeps the look as its own local rotation,
    // so its starting tilt does not swing the projectile container out of place.
    playerObject->transform().SetPosition(eye);
    parts.player = playerObject->AddComponent<Player>();
    GameObject* container = GameObject::Create("Projectile Container", &playerObject->transform());
    container->transform().SetLocalPosition(ThrowingRig::kContainerPosition);
    Player& p = *parts.player;
    p.throwForce = 24.0f;
    p.shootInterval = 0.3f;
    p.rotationSpeed = 6.0f;
    p.maxHorizontalAngle = 35.0f;
    p.projectileContainer = &container->transform();
    p.breakableLayerMask = ContentLayers::kPropsMask;
    // Turns the layer number into a mask bit: 1u << 10 is 1024. The target mask below joins it
    // with the props and the room.
    p.characterLayerMask = 1u << ThrowingRig::kCharacterLayer;
    p.targetLayerMask = ContentLayers::kPropsMask | ContentLayers::kRoomMask | p.characterLayerMask;

    GameObject* cameraRig = GameObject::Create("Camera Rig", &playerObject->transform());
    parts.cameraRig = cameraRig->AddComponent<CustomCamera>();
    parts.cameraRig->mainCam = cameraObject.GetComponent<Camera>();
    parts.cameraRig->speed = 5.0f;
    cameraObject.transform().SetParent(&cameraRig->transform(), false);
    // With the rig at the player's origin and the camera at the rig's, the camera is back at the
    // eye, and the look as local rotation restores the view it had before.
    cameraObject.transform().SetLocalPosition(Vector3::Zero());
    cameraObject.transform().SetLocalRotation(look);

    // A horizontal joystick low on the screen, above the touch surface, inside the safe area
    // (when there is one) so that the banner never covers it.
    parts.joystick =
        UIBuilder::CreateJoystick("Aim Joystick", controls ? *controls : inputCanvas.transform(),
                                  {0.5f, 0.0f}, 230.0f, {0.0f, 175.0f});
    parts.joystick->axisOptions = AxisOptions::Horizontal;
    parts.joystick->handleRange = 1.0f;

    auto* trigger = touchSurface.gameObject().GetComponent<EventTrigger>();
    if (!trigger) trigger = touchSurface.gameObject().AddComponent<EventTrigger>();
    GameObject* inputObject = create("InputManager");
    parts.input = inputObject->AddComponent<InputManager>();
    parts.input->joystick = parts.joystick;
    parts.input->touchSurface = trigger;

    GameObject* tutorialObject = create("Tutorial");
    parts.tutorial = tutorialObject->AddComponent<Tutorial>();
    // With no UIManager the tutorial keeps its default step list; with one whose tutorial screen
    // is unset it gets an empty list.
    if (UIManager* ui = FindUIManager(scene, managers))
        parts.tutorial->tutoSteps = TutorialSteps(ui->tutoScreen.Get());

    // Creation order: the collection before the thrower reads it.
    collectionObject->SetActive(true);
    playerObject->SetActive(true);
    inputObject->SetActive(true);
    tutorialObject->SetActive(true);
    return parts;
}

}  // namespace

ThrowingRig::Parts ThrowingRig::Build(MainScene::RigContext& pRig) {
    return BuildInto(pRig.scene, pRig.camera, pRig.inputCanvas, pRig.touchSurface, &pRig.managers,
                     &pRig.inputArea.transform());
}

ThrowingRig::Parts ThrowingRig::Build(Scene& pScene, GameObject& pCamera) {
    Scene* previous = SceneManager::GetActiveScene();
    // The user-interface helpers create their objects in the active scene.
    SceneManager::SetActiveScene(&pScene);
    Canvas* canvas = UIBuilder::CreateCanvas("Input Canvas", -10, &pScene);
    Image* surface = UIBuilder::CreateTouchSurface("Touch Surface", canvas->transform());
    UIManager* ui = FindUIManager(pScene, nullptr);
    // A canvas the UIManager already refers to is kept; only an empty field gets the new one.
    if (ui && !ui->inputCanvas) ui->inputCanvas = canvas;
    Parts parts = BuildInto(pScene, pCamera, *canvas, *surface, nullptr);
    // Gives the caller its active scene back. If none was active before, pScene stays active.
    if (previous) SceneManager::SetActiveScene(previous);
    return parts;
}

void ThrowingRig::FillCollection(ProjectileManager& pCollection) {
    // Emptied first, so that a second call refills the lists instead of doubling them. Entries go
    // in by kind, then tier: with no template missing, tier t of the kind at index i is entry i *
    // kTiers + t.
    pCollection.allProjectiles.clear();
    pCollection.allProjectilesSkin.clear();
    for (const ThrowableCatalog::Kind& k : ThrowableCatalog::Kinds())
        for (int tier = 0; tier < ThrowableCatalog::kTiers; ++tier) {
            // Template and skin are looked up apart and a missing one is skipped, so the two lists
            // are sure to share indexes only while both are complete.
            if (GameObject* t = Templates::Prototype(ThrowableCatalog::TemplateName(k.type, tier)))
                if (Projectile* projectile = t->GetComponent<Projectile>())
                    pCollection.allProjectiles.emplace_back(projectile);
            if (GameObject* skin =
                    Templates::Prototype(ThrowableCatalog::SkinTemplateName(k.type, tier)))
                pCollection.allProjectilesSkin.emplace_back(skin);
        }
    pCollection.explosives = ThrowableCatalog::ExplosiveKinds();
    pCollection.baseProjectiles.clear();
    for (ProjectileTypes kind : ThrowableCatalog::BaseKinds())
        if (GameObject* t = Templates::Prototype(ThrowableCatalog::TemplateName(kind, 0)))
            if (Projectile* projectile = t->GetComponent<Projectile>())
                pCollection.baseProjectiles.emplace_back(projectile);
    // A level pays 60 to 125 coins: the first purchase is about two levels' pay, and each
    // one after it costs half a level more, so the 45th kind still comes within reach.
    pCollection.basePrice = 200;
    pCollection.priceAddition = 50;
}

void ThrowingRig::EnsureThrowables() {
    ThrowableCatalog::RegisterAssets();
    // One file, tier 0 of the first kind, stands for the whole set: where it exists, the generator
    // is not run. The kind list must not be empty, as front() is taken from it.
    const ThrowableCatalog::Kind& first = ThrowableCatalog::Kinds().front();
    const std::string probe = Engine::Current().ContentPath(
        "templates/" + ThrowableCatalog::TemplateName(first.type, 0) + ".json");
    // With an error code the check does not throw; a failed look-up counts as absent and leads to
    // the generator.
    std::error_code ec;
    // A content folder without the generated files (a test's own folder) gets them from code.
    if (!std::filesystem::exists(probe, ec)) ThrowableCatalog::RegisterTemplates();
}

namespace {
// Runs during static initialization. The comma expression makes the setter call yield true, which
// gives the constant a value to hold; the lambda drops the returned Parts.
[[maybe_unused]] const bool kRigBuilder =
    (MainScene::SetThrowingRigBuilder([](MainScene::RigContext& rig) { ThrowingRig::Build(rig); }),
     true);
}  // namespace
