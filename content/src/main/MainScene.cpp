/*
 * Assembles the main scene in code and turns that same build into the text of the scene file.
 * Build makes the camera and the managers first, then audio, ads and toolkit objects, then the
 * screens, whose parts WireUI copies onto the UIManager, and runs the optional rig builder last
 * because it takes references to objects made before it. Document runs Build inside a scratch
 * scene and serializes the roots, WriteFile stores that text, and Load reads the stored file
 * without calling Build. The rig builder lives in one static slot, so it has to be set before
 * Build runs to have an effect.
 */
#include "content/src/main/MainScene.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/src/characters/CharacterCatalog.h"
#include "content/src/levels/ContentLibrary.h"
#include "content/src/main/MainScreens.h"
#include "content/src/main/MainStyle.h"
#include "content/src/main/ShopScreens.h"
#include "content/src/rooms/RoomKit.h"
#include "content/src/rooms/RoomStyle.h"
#include "content/src/sound/SoundBank.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/characters/CharacterManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelDesign.h"
#include "game/flow/LevelManager.h"
#include "game/screens/CoinShower.h"
#include "game/screens/JuicyToggle.h"
#include "game/screens/LevelDisplay.h"
#include "game/screens/UIManager.h"
#include "sdk/pellmark/AdvertisementManager.h"
#include "sdk/pellmark/AnalyticsManager.h"
#include "sdk/pellmark/CrossPromoManager.h"
#include "sdk/pellmark/PellmarkSDKBehaviour.h"
#include "sdk/pellmark/PrivacyManager.h"
#include "toolkit/audio/AudioData.h"
#include "toolkit/audio/AudioManager.h"
#include "toolkit/menus/SafeArea.h"
#include "toolkit/remote_config/EasyRemoteConfig.h"
#include "toolkit/review/EasyReview.h"
#include "toolkit/sorb/Advertisement.h"
#include "toolkit/sorb/LoadingAdsBackground.h"

namespace {

using PellmarkTools::AudioManager::AudioData;
using PellmarkTools::AudioManager::AudioManager;
using PellmarkTools::SorbManager::Advertisement;
using PellmarkTools::SorbManager::Advertisements::LoadingAdsBackground;

// The static is constructed on the first call, so a source file that sets its rig from a global
// initializer finds a live slot whatever order the files are initialized in. Callers get a
// reference, and assigning through it replaces the stored builder.
MainScene::RigBuilder& RigSlot() {
    static MainScene::RigBuilder builder;
    return builder;
}

// One channel of the audio manager: its name, pool size, whether a busy player may be cut,
// and its sounds (MainSounds' assets).
struct ChannelDef {
    const char* name;
    int pool;
    bool canOverride;
    // Asset names looked up in BuildAudio; the strings are literals, so holding bare pointers to
    // them is fine.
    std::vector<const char*> sounds;
};

// Pools sized for the bursts a big break or blast makes.
const std::vector<ChannelDef>& Mix() {
    // Built on the first call and shared from then on. The five channels hold seven sounds, three
    // of them in SFX_Throw, and their pools add up to 4 + 6 + 6 + 8 + 4 = 28 sources.
    static const std::vector<ChannelDef> mix = {
        {"SFX_Explosion", 4, true, {"Explosion"}},
        {"SFX_FurnitureBreak", 6, true, {"Furniture_Break"}},
        {"SFX_SmallBreak", 6, true, {"Small_Object_Break"}},
        {"SFX_Impact", 8, true, {"Impact"}},
        {"SFX_Throw", 4, true, {"Throw_Heavy", "Throw_Light", "Throw_Medium"}},
    };
    return mix;
}

// Turns each entry of Mix into one channel of the audio manager. A sound that cannot be found
// costs only itself: the error is logged and the channel is still added, even if its list stays
// empty.
void BuildAudio(Scene& scene) {
    GameObject* go = GameObject::Create("AudioManager", scene);
    auto* audio = go->AddComponent<AudioManager>();
    audio->globalVolume = 1.0f;
    for (const ChannelDef& def : Mix()) {
        AudioManager::ChannelData channel;
        channel.name = def.name;
        channel.maxAudioSources = def.pool;
        channel.canOverride = def.canOverride;
        for (const char* id : def.sounds) {
            if (auto data = Assets::Get<AudioData>(id))
                channel.audioDataList.push_back(data);
            else
                Log::Error(std::string("main scene: the sound '") + id + "' is unknown");
        }
        audio->channelsData.push_back(std::move(channel));
    }
}

// The ads wrapper with the cover it shows while an ad plays: a dark full-screen card with a
// close button in the top corner (the cover's close releases a caller whose ad never ends).
void BuildAds(Scene& scene) {
    GameObject* go = GameObject::Create("Advertisement", scene);
    go->AddComponent<Advertisement>();
    // Sorting order 29000 puts the cover far above the main canvas at 0 and the input canvas at
    // -10, so it hides both while it shows.
    Canvas* canvas = UIBuilder::CreateCanvas("Ads Cover", 29000, &scene);
    canvas->transform().SetParent(&go->transform(), false);
    auto* cover = canvas->gameObject().AddComponent<LoadingAdsBackground>();
    // The backdrop stretches over the canvas rather than the safe area, so the dark card also
    // fills the margins around notches.
    RectTransform* bg = UIBuilder::CreateStretched("Backdrop", canvas->transform());
    bg->gameObject().AddComponent<Image>()->color = MainStyle::Ink().WithAlpha(0.92f);
    RectTransform* safe = UIBuilder::CreateStretched("Safe Area", canvas->transform());
    safe->gameObject().AddComponent<PellmarkTools::Menus::Utils::SafeArea>();
    UIBuilder::CreateImage("Spinner", safe->transform(), "ring", MainStyle::Gold(), {0.5f, 0.5f},
                           {180, 180}, {0, 120})
        ->raycastTarget = false;
    UIBuilder::CreateText("Label", safe->transform(), "LOADING AD...", 64, {0.5f, 0.5f}, {900, 100},
                          {0, -60});
    UIBuilder::ButtonStyle closeStyle;
    closeStyle.color = MainStyle::Grey();
    closeStyle.icon = "cross";
    // The anchor {1, 1} is the top-right corner and the negative offset moves the button inwards
    // from it. The button is handed to the cover component; no press is bound here.
    cover->closeButton = UIBuilder::CreateButton("Ads Cover Close Button", safe->transform(), "",
                                                 {1, 1}, {116, 124}, {-48, -48}, closeStyle);
    // Switched off once its hierarchy is complete, so the scene starts with the cover hidden.
    canvas->gameObject().SetActive(false);
}

// The camera at the player's spot of every room: above eye height at the open side, looking
// into the room and slightly down (each room brings its own key light and ambient).
void BuildCamera(Scene& scene, GameObject*& cameraObject) {
    // Handed out through the reference parameter because Build passes this object on to the rig.
    cameraObject = GameObject::Create("Main Camera", scene);
    cameraObject->SetTag("MainCamera");
    // Position and target come from the same room style so that they fit together, and LookAt
    // follows SetPosition because the direction depends on where the camera stands.
    const RoomStyle& room = RoomStyle::LivingRoom();
    cameraObject->transform().SetPosition(RoomKit::CameraPosition(room));
    cameraObject->transform().LookAt(RoomKit::CameraTarget(room));
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = MainScene::kCameraFieldOfView;
    camera->nearClipPlane = 0.05f;
    camera->farClipPlane = 60.0f;
    camera->backgroundColor = Color::FromHex("#9ED8F5");
    cameraObject->AddComponent<AudioListener>();
}

// The room textures the level manager draws from at each load.
std::vector<std::shared_ptr<Texture>> Textures(const std::vector<std::string>& names) {
    // A name without a texture is logged and skipped, so the result can be shorter than the list
    // of names, or empty, and its indices need not match theirs.
    std::vector<std::shared_ptr<Texture>> out;
    for (const std::string& n : names) {
        if (auto t = Assets::Get<Texture>(n))
            out.push_back(t);
        else
            Log::Error("main scene: missing room texture '" + n + "'");
    }
    return out;
}

// Copies what MainScreens::Build recorded onto the UIManager, so it can only run after that call.
// A part reaches the manager only through a line here; some, such as the touch surface, the input
// area and the plain button pointers, are left in Parts. The shop's parts are wired apart from
// these, by ShopScreens::Wire.
void WireUI(UIManager& ui, const MainScreens::Parts& p) {
    ui.loadingScreen = p.loadingScreen;
    ui.tutoScreen = p.tutoScreen;
    ui.titleScreen = p.titleScreen;
    ui.inGameScreen = p.inGameScreen;
    ui.gameoverScreen = p.gameoverScreen;
    ui.levelCompleteScreen = p.levelCompleteScreen;
    ui.ratingPopup = p.ratingPopup;
    ui.mainCanvas = p.mainCanvas;
    ui.inputCanvas = p.inputCanvas;
    ui.blackScreen = p.blackScreen;
    ui.redScreen = p.redScreen;
    ui.loadingJaugeFill = p.loadingJaugeFill;
    ui.coinTxt = p.coinTxt;
    ui.muteToggle = p.muteToggle;
    ui.hapticsToggle = p.hapticsToggle;
    ui.gdprBtn = p.gdprBtn;
    ui.crossPromoPosition = p.crossPromoPosition;
    ui.sampleLevelDisplay = p.sampleLevelDisplay;
    ui.addBonusLevelDisplay = true;
    // The same constant sets the LevelManager's bonusLevelInterval in Build, which keeps the
    // number of badges in step with the levels played before a bonus.
    ui.levelDisplayCount = MainScene::kBonusLevelInterval;
    ui.levelDisplayBaseColor = MainScreens::LevelBaseColor();
    ui.levelDisplaySelectedColor = MainScreens::LevelSelectedColor();
    ui.levelDisplayCompletedColor = MainScreens::LevelCompletedColor();
    ui.progressionJaugeSlider = p.progressionJaugeSlider;
    ui.progressionJaugeFill = p.progressionJaugeFill;
    ui.progressionJaugeBaseColor = MainScreens::GaugeBaseColor();
    ui.progressionJaugeCompleteColor = MainScreens::GaugeCompleteColor();
    ui.nextLevelBg = p.nextLevelBg;
    ui.objectRemainingTxt = p.objectRemainingTxt;
    // An Euler rotation: only z is set, since that is the axis that turns an element within the
    // canvas plane.
    ui.pointerMaxRotation = {0.0f, 0.0f, MainScreens::kPointerMaxRotation};
    ui.gainedCoinTxt = p.gainedCoinTxt;
    ui.rewardCoins = p.rewardCoins;
    ui.claimBtn = p.claimBtn;
    ui.noThxBtn = p.noThxBtn;
    ui.afterRVBtn = p.afterRVBtn;
    ui.claimBtnMultiplicatorTxt = p.claimBtnMultiplicatorTxt;
    ui.afterRVBtnMultiplicatorTxt = p.afterRVBtnMultiplicatorTxt;
    ui.tapTimingPointerImg = p.tapTimingPointerImg;
}

}  // namespace

// Affects later calls of Build only; a scene that is already built keeps what it has.
void MainScene::SetThrowingRigBuilder(RigBuilder builder) {
    RigSlot() = std::move(builder);
}

// A std::function converts to true only while it holds something to call, so setting an empty one
// makes this false again.
bool MainScene::HasThrowingRigBuilder() {
    return static_cast<bool>(RigSlot());
}

// Needs a current engine, because kFile is resolved against that engine's content folder.
int MainScene::Load(Scene& scene) {
    return SceneSerializer::LoadSceneFile(Engine::Current().ContentPath(kFile),
                                          std::string("scene '") + kName + "'", scene);
}

// Gets its result through a side effect: the registered builder captures the local text by
// reference and fills it while LoadSceneNow runs, so the text is ready when the load returns. It
// stays empty if the builder does not run.
std::string MainScene::Document() {
    // A scratch scene with a name of its own. It loads as the single scene: only the active
    // scene takes the objects the UI helpers make, and a scene under construction cannot be
    // made active otherwise.
    const std::string scratch = "Main Document";
    std::string text;
    SceneManager::RegisterBuilder(scratch, [&text](Scene& scene) {
        Build(scene);
        std::vector<const GameObject*> roots;
        for (GameObject* root : scene.RootObjects()) roots.push_back(root);
        // Saving comes before the roots are switched off, so the text records them in the state
        // Build left them. The dump indents by one tab per level, and the added newline ends the
        // last line.
        text = SceneSerializer::Save(roots).dump(1, '\t') + "\n";
        // Nothing of it is to run: inactive roots skip their creation steps.
        for (GameObject* root : scene.RootObjects()) root->SetActive(false);
    });
    // The scratch scene is needed only for its text, so it is unloaded at once; a null result
    // means there is nothing to unload.
    if (Scene* built = SceneManager::LoadSceneNow(scratch, LoadSceneMode::Single))
        SceneManager::UnloadSceneAsync(built);
    // The capture must not outlive this call; what stays is a plain code build of the scene.
    SceneManager::RegisterBuilder(scratch, [](Scene& scene) { Build(scene); });
    return text;
}

// kFile holds a subfolder, so a content folder "out" gives out/scenes/Main.json, and out/scenes is
// created if it is not there yet.
bool MainScene::WriteFile(const std::string& contentDir) {
    const std::string path = (std::filesystem::path(contentDir) / kFile).string();
    std::error_code ec;
    // With an error code passed in, a failure does not throw. It is not examined here, because a
    // folder that could not be made shows up as a file that does not open.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Binary mode keeps the newlines as they are on every platform, so the generated file does not
    // differ between systems.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << Document();
    // One test covers both a file that did not open and an insertion that failed.
    if (!out) {
        Log::Error("main scene: cannot write " + path);
        return false;
    }
    return true;
}

void MainScene::Build(Scene& scene) {
    // Remembered so that the caller's active scene can be put back at the end. If there was none,
    // the scene being built stays active.
    Scene* previous = SceneManager::GetActiveScene();
    // UI helpers and the rig create objects in the active scene.
    SceneManager::SetActiveScene(&scene);

    GameObject* camera = nullptr;
    BuildCamera(scene, camera);

    GameObject* managers = GameObject::Create("Managers", scene);
    GameObject* gmObject = GameObject::Create("GameManager", &managers->transform());
    gmObject->AddComponent<GameManager>();
    GameObject* lmObject = GameObject::Create("LevelManager", &managers->transform());
    auto* levels = lmObject->AddComponent<LevelManager>();
    // A missing level design is logged and the build goes on with a null pointer, so the rest of
    // the scene can still be made.
    levels->levelDesign = Assets::Get<LevelDesign>("LevelDesign");
    if (!levels->levelDesign)
        Log::Error("main scene: the level design 'LevelDesign' could not be loaded");
    // A root of its own, not a child of Managers.
    levels->levelContainer = GameObject::Create("Level Container", scene);
    levels->bonusLevelInterval = kBonusLevelInterval;
    levels->floorTextures = Textures(ContentLibrary::FloorTextureNames());
    levels->wallsTextures = Textures(ContentLibrary::WallTextureNames());
    levels->ceilingTextures = Textures(ContentLibrary::CeilingTextureNames());
    // The character collection, read at creation like the other collections.
    GameObject* cmObject = GameObject::Create("CharacterManager", &managers->transform());
    // Switched off while the component is added and filled, so that its creation steps wait for
    // SetActive(true) and find the collection complete. Adding it to an active object could run
    // them on an empty one.
    cmObject->SetActive(false);
    CharacterCatalog::FillCollection(*cmObject->AddComponent<CharacterManager>());
    cmObject->SetActive(true);
    GameObject* uiObject = GameObject::Create("UIManager", &managers->transform());
    auto* ui = uiObject->AddComponent<UIManager>();

    BuildAudio(scene);
    BuildAds(scene);
    GameObject::Create("EasyRemoteConfig", scene)
        ->AddComponent<PellmarkTools::EasyRemoteConfigs::EasyRemoteConfig>();
    GameObject::Create("EasyReview", scene)->AddComponent<PellmarkTools::EasyReviews::EasyReview>();
    GameObject::Create("PellmarkSDK", scene)->AddComponent<PellmarkSDK::PellmarkSDKBehaviour>();

    // Comes after both manager objects exist, because the buttons' presses are bound to them by
    // component and method name.
    MainScreens::Parts parts = MainScreens::Build(*uiObject, *gmObject);
    WireUI(*ui, parts);
    ShopScreens::Wire(*ui, ShopScreens::Build(*uiObject));

    // Calling an empty std::function throws, hence the test. Without a builder the scene is simply
    // left without a rig.
    if (RigSlot()) {
        RigContext rig{scene,    *camera, *parts.inputCanvas, *parts.touchSurface, *parts.inputArea,
                       *managers};
        RigSlot()(rig);
    }
    if (previous) SceneManager::SetActiveScene(previous);
}
