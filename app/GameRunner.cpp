/*
 * Drives one run of the game from the options to the exit code. Run checks the script file if
 * there is one, lets Start bring up the window, engine, content and main scene in that order, and
 * hands over to one mode. The modes written here advance the game through Frame, directly or by
 * way of Wait and WaitUntil, so quit requests, run bounds and periodic pictures are handled in one
 * place. Frame sets _stopped when the run should end; the modes read it to tell a normal stop
 * (exit code 0) from a timeout (1).
 */
#include "app/GameRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/InputScript.h"
#include "app/MakerTools.h"
#include "app/ScriptRunner.h"
#include "content/src/main/GameContent.h"
#include "content/src/main/MainScene.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputModule.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/destruction/Breakable.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelDesign.h"
#include "game/flow/LevelManager.h"
#include "game/screens/Tutorial.h"
#include "game/screens/UIManager.h"
#include "game/throwing/Autoplayer.h"
#include "toolkit/core/Toolkit.h"

namespace {

// The level scene loaded now, or null.
Scene* LoadedLevelScene() {
    // Either link can be null while no level is loaded, so each one is tested before the next is
    // followed.
    LevelManager* lm = LevelManager::instance();
    Level* level = lm ? lm->loadedLevel() : nullptr;
    return level ? level->gameObject().GetScene() : nullptr;
}

// True once a level is loaded, the title shows and the black transition is over.
bool AtTitle() {
    GameManager* gm = GameManager::instance();
    UIManager* ui = UIManager::instance();
    // The loaded scene is part of this test, so right after a true result callers may use
    // LoadedLevelScene() without a null check of their own.
    if (!gm || !ui || !LoadedLevelScene() || gm->state != GameState::Title) return false;
    Image* black = ui->blackScreen.Get();
    // Without a black screen there is no transition to wait for; otherwise its object must have
    // been switched off.
    return !black || !black->gameObject().ActiveSelf();
}

// The progression as a whole percentage (the last break may pass 100 %: the target is a share).
std::string Percent(float progression) {
    // Rounds to the nearest whole number, then caps: 0.666 shows as 67%, 1.04 as 100%.
    return std::to_string(std::min(100, static_cast<int>(std::lround(progression * 100.0f)))) + "%";
}

}  // namespace

GameRunner::GameRunner(AppOptions options) : _options(std::move(options)) {}

GameRunner::~GameRunner() {
    if (_engine) {
        // The order matters: the toolkit hears of the quit while the engine still exists, and the
        // engine goes before the window it was drawing into. When Start failed before making the
        // engine, there is nothing to notify.
        PellmarkTools::Toolkit::NotifyApplicationQuit();
        _engine.reset();
    }
    KeyValueStore::ResetShared();
    _window.reset();
}

int GameRunner::Run() {
    // A script is read and checked whole before anything starts: a bad one never half-runs.
    if (!_options.script.empty()) {
        _script = std::make_unique<InputScript>(InputScript::Load(_options.script));
        std::vector<InputScript::Fault> faults = _script->faults();
        for (const InputScript::Fault& f : _script->CheckFrame(_options.width, _options.height))
            faults.push_back(f);
        // The frame faults were appended behind the parser's own. Sorting by line merges the two
        // lists into reading order, and a stable sort keeps the order of faults that share a line.
        std::stable_sort(faults.begin(), faults.end(),
                         [](const auto& a, const auto& b) { return a.line < b.line; });
        for (const InputScript::Fault& f : faults)
            std::fprintf(stderr, "%s\n", InputScript::FormatFault(_options.script, f).c_str());
        if (!faults.empty()) return 2;
    }
    // A start that fails because of an unknown --level counts as a bad command line, other failed
    // starts as a plain failure.
    if (!Start()) return _badCommandLine ? 2 : 1;
    if (_script) return RunScript();
    if (_options.demoFlow) return RunDemoFlow();
    if (_options.autoplay > 0) return RunAutoplay();
    // Without a display nobody can play: the built-in player shows three levels.
    if (_options.headless) {
        // Stored in the options because RunAutoplay takes both the level count and its time limit
        // from there. A run that OpenWindow turned headless also ends up here.
        _options.autoplay = 3;
        return RunAutoplay();
    }
    return RunPlay();
}

bool GameRunner::Start() {
    // The folder is set before the shared store is dropped, so that a store opened after this
    // point belongs to the new folder.
    if (!_options.dataDir.empty()) DataFolder::SetOverride(_options.dataDir);
    KeyValueStore::ResetShared();
    if (!_options.screenshotDir.empty()) {
        // The overload with an error code does not throw, and a folder that already exists is not
        // an error.
        std::error_code ec;
        std::filesystem::create_directories(_options.screenshotDir, ec);
        if (ec) {
            std::fprintf(stderr, "rubble: cannot create the screenshot folder '%s': %s\n",
                         _options.screenshotDir.c_str(), ec.message().c_str());
            return false;
        }
    }
    // Must come before the engine's settings are filled in: OpenWindow may turn _options.headless
    // on, and the settings, the choice of modules and the summary line below all read it.
    if (!OpenWindow()) return false;

    EngineConfig cfg;
    cfg.headless = _options.headless;
    // Headless frames take a fixed step of 1/60 s however long they take to compute, so "--seconds
    // 10" ends after about 600 frames.
    cfg.fixedFrameTime = _options.headless ? 1.0f / 60.0f : 0.0f;
    cfg.seed = _options.seed;
    _engine = std::make_unique<Engine>(cfg);
    // The engine's screen starts from the window's; a run without one has the asked-for size.
    if (_window)
        _renderer = &_engine->Module<Renderer>();
    else
        Screen::SetSize(_options.width, _options.height);
    // Scripts inject pointer events into the platform's queue, which the input module delivers.
    if (!_options.headless || _script) _engine->Module<InputModule>();
    MakerTools::Attach(_options, *_engine, _window.get());

    // Content, then the toolkit, then the level lists, then the main scene.
    GameContent::Register();
    MakerTools::Prepare(_options);
    std::shared_ptr<LevelDesign> design = Assets::Get<LevelDesign>("LevelDesign");
    if (!design) {
        std::fprintf(stderr, "rubble: the level design 'LevelDesign' could not be loaded\n");
        return false;
    }
    // Built while the design still holds its own lists; ApplyStartLevel may replace the long one
    // right after.
    SceneManager::SetBuildList(GameContent::BuildList(*design));
    // The start level is written to the store before the main scene loads, so that the scene's
    // managers find it there when they come to life.
    if (!ApplyStartLevel()) return false;
    if (!SceneManager::LoadSceneNow(MainScene::kName, LoadSceneMode::Single)) return false;

    std::printf("rubble: %s %dx%d, seed %u, data %s\n", _options.headless ? "headless" : "window",
                _options.width, _options.height, _options.seed,
                DataFolder::Path().string().c_str());
    // Flushed at once, since output that goes to a pipe or a file is otherwise held back in a
    // buffer.
    std::fflush(stdout);
    return true;
}

bool GameRunner::OpenWindow() {
    // A headless run draws only when it has to write pictures.
    bool draws = !_options.headless || !_options.screenshotDir.empty();
    if (!draws) return true;
    WindowConfig wc;
    wc.width = _options.width;
    wc.height = _options.height;
    wc.title = "Rubble";
    wc.headless = _options.headless;
    _window = std::make_unique<Window>(wc);
    if (_window->IsOpen()) return true;
    _window.reset();
    if (_options.headless) {
        std::fprintf(stderr, "rubble: no offscreen GL context could be made (see the log above)\n");
        return false;
    }
    // The display named by the environment cannot be used: the run goes on headless.
    std::fprintf(stderr,
                 "rubble: no window could be opened (see the log above); running headless\n");
    _options.headless = true;
    // Runs at most once more. With headless now on, the second call either succeeds without a
    // window, when no pictures are wanted, or tries an offscreen one and reports failure if that
    // cannot open.
    return OpenWindow();
}

bool GameRunner::ApplyStartLevel() {
    if (_options.level.empty()) return true;
    std::shared_ptr<LevelDesign> design = Assets::Get<LevelDesign>("LevelDesign");
    KeyValueStore& store = KeyValueStore::Shared();
    // The game plays the long list; bonus levels are reached through the bonus schedule. A
    // short level is played with the short list standing in for the long one, so makers can
    // run every level of every list.
    const auto& shortLevels = design->shortLevelNames;
    // A name found in both lists counts as a short level, because the replacement happens before
    // the long list is searched.
    if (std::find(shortLevels.begin(), shortLevels.end(), _options.level) != shortLevels.end())
        design->longLevelNames = shortLevels;
    const auto& levels = design->longLevelNames;
    const auto& bonus = design->bonusLevelNames;
    if (auto it = std::find(levels.begin(), levels.end(), _options.level); it != levels.end()) {
        int index = static_cast<int>(it - levels.begin());
        // For the third name in the list this stores LEVEL 2, counted from 0, and EVENT_LEVEL 3,
        // counted from 1. The bonus flag is cleared too, as an earlier run may have left it set in
        // the same data folder.
        store.Apply(KeyValueBatch()
                        .SetInt(LevelManager::LEVEL, index)
                        .SetInt(LevelManager::EVENT_LEVEL, index + 1)
                        .SetInt(LevelManager::IS_BONUS_LEVEL_ACTIVE, 0));
        return true;
    }
    if (auto it = std::find(bonus.begin(), bonus.end(), _options.level); it != bonus.end()) {
        // Only the bonus position and its flag are written; the stored place in the long list
        // stays as it was.
        store.Apply(KeyValueBatch()
                        .SetInt(LevelManager::BONUS_LEVEL, static_cast<int>(it - bonus.begin()))
                        .SetInt(LevelManager::IS_BONUS_LEVEL_ACTIVE, 1));
        return true;
    }
    std::string known;
    for (const auto* list : {&levels, &shortLevels, &bonus})
        for (const std::string& n : *list) known += (known.empty() ? "" : ", ") + n;
    std::fprintf(stderr, "rubble: unknown level '%s' (levels: %s)\n", _options.level.c_str(),
                 known.c_str());
    // Lets Run return 2 instead of 1.
    _badCommandLine = true;
    return false;
}

bool GameRunner::Frame() {
    // After a stop no further frame runs, however often a mode still calls this.
    if (_stopped) return false;
    _engine->Tick();
    ++_frames;
    // The counter has already gone up, so "--screenshot-every 30" writes frame_000030.png, then
    // frame_000060.png. This comes before the stop tests, so the frame that reaches a bound still
    // gets its picture.
    if (_renderer && !_options.screenshotDir.empty() && _options.screenshotEvery > 0 &&
        _frames % _options.screenshotEvery == 0) {
        char name[64];
        std::snprintf(name, sizeof(name), "frame_%06lld.png", static_cast<long long>(_frames));
        _renderer->Screenshot((std::filesystem::path(_options.screenshotDir) / name).string());
    }
    if (Input::QuitRequested()) {
        Say("quit", "the window was closed");
        _stopped = true;
    } else if (Bounded()) {
        Say("stop",
            Format("bound reached after {0} frames, {1} s of game time", _frames, Time::time()));
        _stopped = true;
    }
    return !_stopped;
}

bool GameRunner::Bounded() const {
    if (_options.frames > 0 && _frames >= _options.frames) return true;
    // Either bound ends the run, and a value of 0 switches that bound off. This one reads
    // Time::time(), whereas Wait and WaitUntil measure on the unscaled clock.
    return _options.seconds > 0.0 && static_cast<double>(Time::time()) >= _options.seconds;
}

bool GameRunner::WaitUntil(const std::function<bool()>& condition, float timeoutSeconds,
                           const std::string& what) {
    float until = Time::unscaledTime() + timeoutSeconds;
    // The condition is tested before the first frame, so one that already holds costs no frame.
    // After each frame the deadline comes first: a condition met only by a frame past the deadline
    // still counts as a timeout. _stopped stays false then, which is how callers tell a timeout
    // from a stop.
    while (!condition()) {
        if (!Frame()) return false;
        if (Time::unscaledTime() > until) {
            std::fprintf(stderr, "rubble: timed out after %.1f s waiting for %s\n", timeoutSeconds,
                         what.c_str());
            return false;
        }
    }
    return true;
}

bool GameRunner::Wait(float seconds) {
    float until = Time::unscaledTime() + seconds;
    // Whole frames only, so the wait can run over by part of a frame.
    while (Time::unscaledTime() < until)
        if (!Frame()) return false;
    return true;
}

bool GameRunner::Shot(const std::string& name) {
    if (!_renderer || _options.screenshotDir.empty()) return false;
    char file[128];
    // The counter puts the pictures in the order they were taken, such as 01_title.png and
    // 02_hud.png. It goes up even if the write then fails, which leaves a gap in the numbers.
    std::snprintf(file, sizeof(file), "%02d_%s.png", ++_shots, name.c_str());
    std::filesystem::path path = std::filesystem::path(_options.screenshotDir) / file;
    // A window's first events can resize it, which starts its frame over empty: draw the frame
    // again right before reading it, so the first picture is never black.
    _renderer->RenderFrame();
    if (!_renderer->Screenshot(path.string())) return false;
    Say("screenshot", path.string());
    return true;
}

void GameRunner::Say(const std::string& step, const std::string& text) const {
    std::string padded = step;
    if (padded.size() < 10) padded.resize(10, ' ');
    // At 1.5 s a step "play" prints as "[   1.50] play       level 1 started": the padded name
    // keeps the texts in one column.
    std::printf("[%7.2f] %s %s\n", Time::time(), padded.c_str(), text.c_str());
    std::fflush(stdout);
}

Button* GameRunner::FindButton(const std::string& objectName) {
    // Names need not be unique; the first match wins, and callers have to handle null.
    for (Button* b : Engine::FindObjectsOfType<Button>(true))
        if (b->gameObject().Name() == objectName) return b;
    return nullptr;
}

int GameRunner::RunPlay() {
    if (!WaitUntil(AtTitle, 30.0f, "the first level")) return _stopped ? 0 : 1;
    Shot("title");
    while (Frame()) {
    }
    return 0;
}

int GameRunner::RunDemoFlow() {
    GameManager* gm = GameManager::instance();
    LevelManager* lm = LevelManager::instance();
    if (!gm || !lm) {
        std::fprintf(stderr, "rubble: the main scene has no GameManager or LevelManager\n");
        return 1;
    }
    // A stop by a bound is a normal end of the run, a timeout is not.
    auto fail = [this] { return _stopped ? 0 : 1; };
    // Each round starts at the title of a loaded level and ends once the next one has loaded, so
    // even the last round waits for a level it does not play.
    for (int played = 0; played < _options.demoLevels; ++played) {
        if (!WaitUntil(AtTitle, 30.0f, "the level to load")) return fail();
        // The start-up cross-promotion and the fade settle before the title is shown.
        if (!Wait(played == 0 ? 1.5f : 0.5f)) return fail();
        Level* level = lm->loadedLevel();
        Scene* scene = LoadedLevelScene();
        // Copied as a number now, because the scene itself may be gone by the time the next level
        // is compared with it.
        const int sceneHandle = scene->Handle();
        // Props break whole, so a target of 11.2 takes 12 of them.
        int target = static_cast<int>(std::ceil(lm->Target()));
        Say("title", Format("level {0} ({1}): {2} props, {3} to break, pays {4}, wallet {5}",
                            lm->eventLevel(), scene->Name(), level->props().size(), target,
                            level->coins(), lm->coins));
        Tutorial* tutorial = Tutorial::instance();
        Shot(tutorial && tutorial->tuto() ? "tutorial" : "title");
        // A first run shows the tutorial instead of the title: it takes the drag, then the tap.
        if (tutorial && tutorial->tuto()) {
            tutorial->TutoSwipeDone();
            if (!Wait(0.4f)) return fail();
            tutorial->TutoTapDone();
            Say("tutorial", tutorial->tutoDone() ? "drag and tap done" : "still running");
        }

        gm->Play();
        Say("play", Format("level {0} started", lm->eventLevel()));
        int lastStep = 0;
        bool hudShot = false;
        size_t next = 0;
        bool cracked = false;
        while (gm->state == GameState::InGame) {
            // Each prop takes two hits a few frames apart: the first cracks it, the second breaks
            // it.
            const auto& props = level->props();
            // Skips props that are gone or already broken, also those that broke without a direct
            // hit. Moving on clears cracked, so each new prop starts with the first, weaker hit.
            while (next < props.size() && (!props[next] || props[next]->broke())) {
                ++next;
                cracked = false;
            }
            if (next >= props.size()) {
                std::fprintf(stderr, "rubble: every prop is broken but level %d is not complete\n",
                             lm->eventLevel());
                return 1;
            }
            Breakable* prop = props[next].Get();
            // With a maxHP of 10 the first hit deals 6. The second deals whatever hp is left plus
            // 1, so it exceeds the rest in any case.
            prop->TakeDamage(cracked ? prop->hp() + 1.0f : prop->maxHP() * 0.6f);
            cracked = !cracked;
            // Printed only when the step changes, which keeps the output to one line per step
            // rather than one per prop.
            if (lm->currentStep() != lastStep) {
                lastStep = lm->currentStep();
                Say("break", Format("{0}/{1} broken ({2}), step {3}", lm->brokenProps(), target,
                                    Percent(lm->levelProgression()), lastStep));
            }
            // These frames let the game react to the hit. The level may complete during them,
            // which the outer loop's test then sees.
            for (int i = 0; i < 4; ++i)
                if (!Frame()) return fail();
            // Taken once per level, at the first check with 70% of the target or more; the short
            // wait comes before the picture.
            if (!hudShot && lm->levelProgression() >= 0.7f) {
                hudShot = true;
                if (!Wait(0.3f)) return fail();
                Shot("hud");
            }
        }
        // Play can also end in another state, such as a lost level, and the demo treats that as a
        // failure.
        if (gm->state != GameState::LevelComplete) {
            std::fprintf(stderr, "rubble: level %d left play without completing\n",
                         lm->eventLevel());
            return 1;
        }
        Say("complete", Format("level paid {0} coins, wallet {1}", level->coins(), lm->coins));
        // The end-of-level screen fades in after 1.5 s and the pointer starts its swing.
        if (!Wait(2.9f)) return fail();
        Shot("reward");
        UIManager* ui = UIManager::instance();
        // The popup may be missing or closed, and then this step is passed over.
        if (GameObject* popup = ui->ratingPopup.Get(); popup && popup->ActiveSelf()) {
            Say("rating", "the rating popup is open");
            Shot("rating");
            if (Button* close = FindButton("Close Rating Button")) close->Press();
            if (!Wait(0.3f)) return fail();
        }
        Button* noThanks = FindButton("No Thanks Button");
        if (!noThanks) {
            std::fprintf(stderr, "rubble: the end-of-level screen has no 'No Thanks Button'\n");
            return 1;
        }
        // Pressed on the button itself rather than through a pointer event, so it also works in a
        // headless run, which has no input module here.
        noThanks->Press();
        Say("no-thanks", Format("left with the base reward, wallet {0}", lm->coins));
        if (!WaitUntil(
                [sceneHandle] { return AtTitle() && LoadedLevelScene()->Handle() != sceneHandle; },
                30.0f, "the next level"))
            return fail();
        Say("next", Format("level {0} ({1}) loaded, wallet {2}, stored level {3}", lm->eventLevel(),
                           LoadedLevelScene()->Name(), lm->coins,
                           KeyValueStore::Shared().GetInt(LevelManager::LEVEL, 0)));
    }
    Say("done", Format("{0} level(s) in {1} frames", _options.demoLevels, _frames));
    return 0;
}

int GameRunner::RunAutoplay() {
    if (!WaitUntil(AtTitle, 30.0f, "the first level")) return _stopped ? 0 : 1;
    Shot("title");
    GameObject* host = GameObject::Create("Autoplayer");
    Autoplayer* player = host->AddComponent<Autoplayer>();
    // The level count and the report handler are both set before another frame runs, so the player
    // sees the right number from its first update and no report is missed.
    player->levelsToPlay = _options.autoplay;
    player->onLevelReport.Subscribe([](const Autoplayer::LevelReport& report) {
        std::printf("%s\n", Autoplayer::Format(report).c_str());
        std::fflush(stdout);
    });
    // Generous: a level takes well under a minute of game time.
    if (!WaitUntil([player] { return player->finished(); },
                   300.0f * static_cast<float>(_options.autoplay), "the autoplayer to finish"))
        return _stopped ? 0 : 1;
    // The player can finish all its levels and the run still fail: one level that ran out of time
    // is enough for exit code 1.
    for (const Autoplayer::LevelReport& r : player->reports())
        if (r.timedOut) return 1;
    return 0;
}

int GameRunner::RunScript() {
    // The runner works on this object, so the game must be started and _script must be set; Run
    // sees to both before it calls this.
    ScriptRunner runner(*this, *_script, _options.script);
    return runner.Run();
}

bool GameRunner::LevelReady() {
    return AtTitle();
}
