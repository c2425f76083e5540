/*
 * Plays levels unattended by injecting taps and drags, and records a report for each level
 * completed. Update is a small state machine over the game state: it aims and taps during play,
 * leaves the end screen, and resets after a game over, with _nextAction spacing the actions out.
 * OnPlay opens the current report and OnLevelComplete closes and publishes it, both driven by
 * GameManager events subscribed in Start. Aiming works backwards from the wanted throw direction
 * to the screen pixel that produces it.
 */
#include "game/throwing/Autoplayer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "game/destruction/Breakable.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/screens/Tutorial.h"
#include "game/screens/UIManager.h"
#include "game/throwing/CustomCamera.h"
#include "game/throwing/InputManager.h"
#include "game/throwing/Player.h"
#include "game/throwing/Projectile.h"

RUBBLE_REGISTER_COMPONENT(Autoplayer, Component, [](TypeInfo& t) {
    t.Field("levelsToPlay", &Autoplayer::levelsToPlay)
        .Field("tapDelay", &Autoplayer::tapDelay)
        .Field("maxSecondsPerLevel", &Autoplayer::maxSecondsPerLevel);
})

namespace {

// Downward acceleration in the aiming formula; it has to match what pulls on the thrown
// projectile, or shots land high or low.
constexpr float kGravity = 9.81f;

Camera* MainCamera() {
    if (CustomCamera* rig = CustomCamera::instance())
        if (Camera* cam = rig->mainCam.Get()) return cam;
    return Camera::Main();
}

// The direction (low arc) that takes a throw at speed v from `from` through `to`; false when
// the point is out of reach.
bool BallisticDirection(const Vector3& from, const Vector3& to, float v, Vector3& dir) {
    Vector3 d = to - from;
    Vector3 flat{d.x, 0.0f, d.z};
    float h = flat.Magnitude();
    // A point almost straight above or below has no usable horizontal direction, and h is a
    // divisor further down.
    if (h < 1e-3f) return false;
    float v2 = v * v;
    // The discriminant of the projectile equation solved for the tangent of the launch angle. At v
    // = 10 and a level target 5 away it is about 7594, whose root 87.1 gives a tangent of 0.262,
    // roughly 14.7 degrees. At 11 away it is negative: that speed cannot get there. Taking the
    // minus sign before the root selects the flatter of the two arcs.
    float disc = v2 * v2 - kGravity * (kGravity * h * h + 2.0f * d.y * v2);
    if (disc < 0.0f) return false;
    float angle = PortableMath::Atan((v2 - std::sqrt(disc)) / (kGravity * h));
    dir = flat / h * std::cos(angle) + Vector3::Up() * std::sin(angle);
    return true;
}

bool OnScreen(const Vector2& pixel) {
    // Leaves a one-pixel border out: on a screen 1080 wide, x may run from 1 up to but not
    // including 1079.
    return pixel.x >= 1.0f && pixel.y >= 1.0f &&
           pixel.x < static_cast<float>(Screen::Width()) - 1.0f &&
           pixel.y < static_cast<float>(Screen::Height()) - 1.0f;
}

// True when a tap at the pixel reaches the touch surface (no button or joystick above it).
bool ReachesSurface(const Vector2& pixel) {
    UIEventSystem* ui = UIEventSystem::Current();
    InputManager* input = InputManager::instance();
    // With no UI or input manager there is nothing to test against, so the pixel is accepted.
    if (!ui || !input) return true;
    GameObject* hit = ui->Raycast(pixel);
    EventTrigger* surface = input->touchSurface.Get();
    // Without a touch surface, a tap counts as free only when the raycast hits no UI at all.
    return surface ? hit == &surface->gameObject() : hit == nullptr;
}

// Goes through the UI event system when there is one, so buttons and the touch surface receive the
// tap; otherwise a raw press and release are injected.
void Tap(const Vector2& pixel) {
    if (UIEventSystem* ui = UIEventSystem::Current()) {
        ui->InjectTap(pixel);
        return;
    }
    Input::InjectPointer(PointerPhase::Down, pixel);
    Input::InjectPointer(PointerPhase::Up, pixel);
}

}  // namespace

std::string Autoplayer::Format(const LevelReport& r) {
    char text[160];
    // snprintf cuts the line at the buffer size rather than overrunning it. A timed-out bonus
    // level reads "level 5 (bonus): 3 throws, 0 misses, 8.2 s, 50 coins (timed out)".
    std::snprintf(text, sizeof(text), "level %d%s: %d throws, %d misses, %.1f s, %d coins%s",
                  r.number, r.bonus ? " (bonus)" : "", r.throws, r.misses,
                  static_cast<double>(r.seconds), r.coins, r.timedOut ? " (timed out)" : "");
    return text;
}

bool Autoplayer::AimPixel(const Vector3& pTarget, Vector2& pPixel) const {
    Player* player = Player::instance();
    Camera* cam = MainCamera();
    if (!player || !cam) return false;
    Vector3 origin;
    // The arc starts at the resting projectile when it can be thrown, else where projectiles are
    // held, else at the player itself.
    if (Projectile* p = player->currentProjectile(); p && player->canShoot())
        origin = p->transform().Position();
    else if (Transform* c = player->projectileContainer.Get())
        origin = c->Position();
    else
        origin = player->transform().Position();
    Vector3 dir;
    if (!BallisticDirection(origin, pTarget, player->throwForce, dir)) return false;
    // The throw leaves towards the camera ray's hit (raised by 0.1 m): look for the screen
    // point whose hit lies on the wanted line, starting from the target's distance.
    Vector3 onLine = origin + dir * Vector3::Distance(origin, pTarget);
    // The camera and the throw start from different places, so the pixel over a point on the line
    // may have its ray hit something nearer or farther, off that line. Each pass measures the
    // distance to the actual hit and moves the point on the line to that distance, until the two
    // directions agree within 0.15 degrees. After six passes the last pixel is accepted as it is.
    for (int i = 0; i < 6; ++i) {
        Vector3 screen = cam->WorldToScreenPoint(onLine);
        // A point behind the camera has no meaningful pixel.
        if (screen.z <= 0.0f) return false;
        pPixel = {screen.x, screen.y};
        if (!OnScreen(pPixel)) return false;
        Ray ray = cam->ScreenPointToRay(pPixel);
        RaycastHit hit;
        // The ray uses the player's own target mask, so it should meet the same surfaces as a real
        // aim.
        if (!Physics::Raycast(ray.origin, ray.direction, 100.0f, player->targetLayerMask, hit))
            return false;
        Vector3 aim = hit.point + Vector3::Up() * 0.1f;
        if (Vector3::Angle(aim - origin, dir) < 0.15f) return true;
        onLine = origin + dir * Vector3::Distance(origin, aim);
    }
    return true;
}

void Autoplayer::Start() {
    if (GameManager* gm = GameManager::instance()) {
        gm->onPlay.Subscribe(this, &Autoplayer::OnPlay);
        gm->onLevelComplete.Subscribe(this, &Autoplayer::OnLevelComplete);
    }
}

void Autoplayer::Update() {
    if (_finished) return;
    GameManager* gm = GameManager::instance();
    LevelManager* lm = LevelManager::instance();
    Player* player = Player::instance();
    if (!gm || !lm || !player) return;
    const float now = Time::time();
    const bool allPlayed = levelsToPlay > 0 && static_cast<int>(_reports.size()) >= levelsToPlay;
    // The run ends only after the last end screen is left, so the game is not stopped in the
    // middle of its level-complete state.
    if (allPlayed && gm->state != GameState::LevelComplete) {
        _finished = true;
        return;
    }
    // Checked before the action delay, so a pending wait cannot postpone the time limit.
    if (gm->state == GameState::InGame && _playing && now - _levelStart > maxSecondsPerLevel) {
        Log::Warning("Autoplayer: level " + std::to_string(_current.number) + " ran out of time");
        // Set before completing the level, because OnLevelComplete copies _current into the
        // reports.
        _current.timedOut = true;
        lm->CompleteCurrentLevel();
        return;
    }
    if (now < _nextAction) return;
    // The rating popup sits above every screen and takes the taps: close it first, as its
    // close control does.
    if (UIManager* ui = UIManager::instance()) {
        GameObject* popup = ui->ratingPopup.Get();
        if (popup && popup->ActiveInHierarchy()) {
            ui->CloseRatingPopup();
            _nextAction = now + 0.5f;
            return;
        }
    }
    switch (gm->state) {
        case GameState::Title:
        case GameState::InGame:
            // Back in play, so the end-screen bookkeeping is cleared for the next level's
            // LeaveEndScreen.
            _completeTime = -1.0f;
            _leaveRequested = false;
            // Waits without setting a delay, so the check repeats each frame until a level is
            // loaded, a throw is ready and no tween moves the player.
            if (!lm->loadedLevel() || !player->canShoot() ||
                Tweens::IsTweening(&player->transform()))
                return;
            if (Tutorial* tuto = Tutorial::instance();
                tuto && tuto->tuto() && tuto->tutoStep() == 0) {
                // The first-run tutorial waits for a drag before its tap step.
                DragAcross(UIEventSystem::Current()
                               ? UIEventSystem::Current()->DragThresholdPixels() * 1.5f
                               : 12.0f);
                _nextAction = now + 0.7f;
                return;
            }
            if (!TapAtProp()) TurnTowardsProps();
            break;
        case GameState::LevelComplete:
            LeaveEndScreen();
            break;
        case GameState::Gameover:
            gm->Reset();
            _nextAction = now + 2.0f;
            break;
        case GameState::Loading:
            break;
    }
}

void Autoplayer::OnPlay() {
    LevelManager* lm = LevelManager::instance();
    _current = {};
    _current.number = lm ? lm->eventLevel() : 0;
    _current.bonus = lm && lm->isBonusLevelActive();
    _levelStart = Time::time();
    _playing = true;
}

void Autoplayer::OnLevelComplete() {
    // A completion without a preceding OnPlay, or a second one for the same level, adds no report.
    if (!_playing) return;
    _playing = false;
    LevelManager* lm = LevelManager::instance();
    if (lm) {
        _current.throws = lm->thrownProjectiles();
        _current.misses = lm->missedThrows();
        if (Level* level = lm->loadedLevel()) _current.coins = level->coins();
    }
    _current.seconds = Time::time() - _levelStart;
    _reports.push_back(_current);
    Log::Info("Autoplayer: " + Format(_current));
    onLevelReport.Invoke(_reports.back());
}

bool Autoplayer::TapAtProp() {
    Camera* cam = MainCamera();
    Player* player = Player::instance();
    if (!cam || !player) return false;
    std::vector<Vector2> pixels;
    // Collects a pixel for each prop that can be hit from here, then picks one at random, so a
    // prop whose computed shot keeps missing does not hold up the level. When the list stays empty
    // nothing is tapped and no delay is set, which lets Update turn the view in the same frame.
    for (const auto& [prop, centre] : IntactProps()) {
        Vector3 vp = cam->WorldToViewportPoint(centre);
        // Keep clear of the HUD at the top and the joystick at the bottom.
        if (vp.z <= 0.0f || vp.x < 0.04f || vp.x > 0.96f || vp.y < 0.16f || vp.y > 0.9f) continue;
        Vector2 pixel;
        if (AimPixel(centre, pixel) && ReachesSurface(pixel)) pixels.push_back(pixel);
    }
    if (pixels.empty()) return false;
    Tap(pixels[static_cast<size_t>(Random::Range(0, static_cast<int>(pixels.size())))]);
    // Waits out the player's own shoot interval first, as an earlier tap could not throw.
    _nextAction = Time::time() + player->shootInterval + tapDelay;
    return true;
}

void Autoplayer::TurnTowardsProps() {
    Player* player = Player::instance();
    if (!player) return;
    const Vector3 eye = player->transform().Position();
    const float yaw = player->Yaw();
    // Larger than any angle, so the first prop always replaces it. With no props, wanted stays at
    // the current yaw.
    float best = 1e9f;
    float wanted = yaw;
    for (const auto& [prop, centre] : IntactProps()) {
        Vector3 d = centre - eye;
        // Heading measured from the forward z axis: a prop at equal x and z offsets is at 45
        // degrees.
        float y = PortableMath::Atan2(d.x, d.z) * Mathf::Rad2Deg;
        if (std::abs(Mathf::DeltaAngle(yaw, y)) < std::abs(best)) {
            best = Mathf::DeltaAngle(yaw, y);
            wanted = y;
        }
    }
    const float limit = player->maxHorizontalAngle;
    // Clamped to what the player can turn to; a prop beyond the limit is approached as far as the
    // limit allows.
    wanted = Mathf::Clamp(wanted, -limit, limit);
    // The nearest prop is already straight ahead but out of reach: look somewhere else.
    if (std::abs(wanted - yaw) < 3.0f) wanted = Random::Range(-limit, limit);
    // Deflection from -1 to 1: a wanted yaw of 30 with a limit of 60 gives 0.5, a tap halfway from
    // the joystick's centre to its right edge.
    const float ratio = limit > 0.0f ? wanted / limit : 0.0f;
    InputManager* input = InputManager::instance();
    Joystick* stick = input ? input->joystick.Get() : nullptr;
    RectTransform* rt =
        stick ? (stick->background ? stick->background.Get()
                                   : stick->gameObject().GetComponent<RectTransform>())
              : nullptr;
    if (rt) {
        // A tap on the joystick sets the aim to its horizontal deflection.
        Vector2 centre = rt->ScreenPivot();
        // Half the width, scaled from canvas units to screen pixels because taps are given in
        // pixels.
        float radius = rt->Size().x * 0.5f * rt->ScaleFactor();
        Tap({centre.x + ratio * radius, centre.y});
    } else {
        // Without a joystick, a drag: 750 degrees per screen width, the scene dragged.
        DragAcross(-(wanted - yaw) / 750.0f * static_cast<float>(Screen::Width()));
    }
    _nextAction = Time::time() + 0.9f;
}

void Autoplayer::DragAcross(float pPixels) {
    UIEventSystem* ui = UIEventSystem::Current();
    if (!ui) return;
    // Starts at mid-width and slightly off mid-height; the whole gesture is injected in one call,
    // with the release at the end point.
    const Vector2 from{static_cast<float>(Screen::Width()) * 0.5f,
                       static_cast<float>(Screen::Height()) * 0.55f};
    const Vector2 to{from.x + pPixels, from.y};
    ui->Inject(PointerPhase::Down, from);
    ui->Inject(PointerPhase::Move, to);
    ui->Inject(PointerPhase::Up, to);
}

void Autoplayer::LeaveEndScreen() {
    UIManager* ui = UIManager::instance();
    GameManager* gm = GameManager::instance();
    const float now = Time::time();
    // A negative value means this end screen has not been seen yet; the first visit starts the
    // clock.
    if (_completeTime < 0.0f) _completeTime = now;
    CanvasGroup* screen = ui ? ui->levelCompleteScreen.Get() : nullptr;
    GameObject* button = ui ? ui->noThxBtn.Get() : nullptr;
    RectTransform* rt = button ? button->GetComponent<RectTransform>() : nullptr;
    // The screen takes taps once it has faded in.
    const bool ready =
        !screen || (screen->interactable && screen->gameObject().ActiveInHierarchy());
    // Waits at most six seconds for the fade. For a screen that never becomes interactable after
    // completion at 10 s, the button is tapped at 16 s and, if the state has not changed, Reset
    // follows at 19 s.
    if (!ready && now - _completeTime < 6.0f) return;
    if (rt && !_leaveRequested) {
        Tap(rt->ScreenPivot());
        _leaveRequested = true;
    } else if (gm) {
        // No button to press, or it did not answer: leave as the button would.
        gm->Reset();
    }
    _nextAction = now + 3.0f;
}

std::vector<std::pair<Ref<Breakable>, Vector3>> Autoplayer::IntactProps() const {
    std::vector<std::pair<Ref<Breakable>, Vector3>> out;
    LevelManager* lm = LevelManager::instance();
    Level* level = lm ? lm->loadedLevel() : nullptr;
    if (!level) return out;
    for (const Ref<Breakable>& ref : level->props()) {
        Breakable* b = ref.Get();
        if (!b || b->broke() || !b->gameObject().ActiveInHierarchy()) continue;
        Vector3 centre = b->transform().Position();
        // The bounds centre is preferred because a prop's origin may lie at its edge; without a
        // mesh the transform position has to do.
        if (MeshRenderer* mr = b->gameObject().GetComponent<MeshRenderer>(); mr && mr->mesh())
            centre = mr->WorldBounds().center;
        out.emplace_back(ref, centre);
    }
    return out;
}
