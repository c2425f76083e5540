// generate_content: (re)writes the generated level content and renders it for a look.
//
//   generate_content [--out DIR]      write every generated file under DIR (default: the
//                                     build's content folder)
//   generate_content --check [DIR]    list the files that differ from a fresh generation;
//                                     exit code 1 when any does
//   generate_content --info           print every prop kind: pieces, size, vertices, tuning
//   generate_content --shots DIR      render PNGs: each level from the player's camera and
//                                     from above, every prop close up, a few props broken
//                                     apart (pieces resting on the floor) and exploded
//                                     and every throwable at its three tiers side by side,
//                                     with contact sheets of all of them
//   generate_content --only NAME      with --shots: only levels, props and throwables whose
//                                     name has NAME
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/src/characters/CharacterCatalog.h"
#include "content/src/levels/ContentGenerator.h"
#include "content/src/levels/ContentLibrary.h"
#include "content/src/levels/LevelLayouts.h"
#include "content/src/main/GameContent.h"
#include "content/src/main/MainScene.h"
#include "content/src/props/PropCatalog.h"
#include "content/src/props/PropStyle.h"
#include "content/src/rooms/RoomKit.h"
#include "content/src/rooms/RoomStyle.h"
#include "content/src/throwables/ThrowableCatalog.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/destruction/Breakable.h"
#include "game/destruction/BreakableParent.h"
#include "game/flow/Level.h"

namespace fs = std::filesystem;

namespace {

// One set of options serves four modes: `out` is the folder that gets written, but also the one
// --check compares and the one each engine loads its content from. An empty `shots` means no
// pictures, and an empty `only` means no filter.
struct Options {
    std::string out = RUBBLE_CONTENT_DIR;
    std::string shots;
    std::string only;
    bool check = false;
    bool info = false;
};

// The filter is a case-sensitive substring test, so "Barrel" also lets "ExplosiveBarrel" through.
// An empty filter accepts every name.
bool Wanted(const Options& o, const std::string& name) {
    return o.only.empty() || name.find(o.only) != std::string::npos;
}

// The main scene's file as the builder makes it now, from a headless engine over the folder's
// content (the level design written beside it).
std::string MainSceneText(const std::string& contentDir) {
    // No Renderer module is requested here, because the result is only text. The engine lives
    // until the return, so the document is built while the registered content still has an engine
    // to work in.
    EngineConfig cfg;
    cfg.headless = true;
    cfg.contentDir = contentDir;
    Engine engine(cfg);
    GameContent::Register();
    return MainScene::Document();
}

// Each picture setup asks for its own engine, so nothing left over from one scene shows up in the
// next. The fixed frame time and seed keep runs comparable: at 1/60 s a frame, RunFrames(90)
// stands for 1.5 s whatever the machine's speed. The caller has to hold the returned pointer for
// as long as it uses the scene.
std::unique_ptr<Engine> MakeEngine(const std::string& contentDir) {
    EngineConfig cfg;
    cfg.fixedFrameTime = 1.0f / 60.0f;
    cfg.headless = true;
    cfg.seed = 5;
    cfg.contentDir = contentDir;
    auto engine = std::make_unique<Engine>(cfg);
    engine->Module<Renderer>();
    CharacterCatalog::RegisterTemplates();
    return engine;
}

// The position is set before LookAt, since the direction to the target depends on where the camera
// stands. The MainCamera tag matters too: PropShots fetches the camera again through
// Camera::Main().
Camera* MakeCamera(const Vector3& position, const Vector3& target, float fov) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition(position);
    go->transform().LookAt(target);
    Camera* c = go->AddComponent<Camera>();
    c->fieldOfView = fov;
    c->backgroundColor = Color::FromHex("#9ED8F5");
    c->farClipPlane = 120.0f;
    return c;
}

// The check of Active() comes first, so that without a renderer the screenshot call is skipped and
// the picture is reported as FAILED.
bool Shoot(const fs::path& path) {
    bool ok = Renderer::Active() && Renderer::Active()->Screenshot(path.string());
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.string().c_str());
    return ok;
}

// Every level from the player's camera (after the props settled) and from above.
void LevelShots(const Options& o, Window& window) {
    for (const LevelPlan& plan : LevelLayouts::All()) {
        if (!Wanted(o, plan.name())) continue;
        window.Resize(540, 960);
        // The engine belongs to this turn of the loop and goes away at its end, together with the
        // level's objects and the pointers collected below.
        auto engine = MakeEngine(o.out);
        SceneManager::LoadSceneNow(plan.name(), LoadSceneMode::Single);
        const RoomStyle& room = plan.room();
        Camera* cam = MakeCamera(RoomKit::CameraPosition(room), RoomKit::CameraTarget(room), 60.0f);
        // Starting positions are taken before any frame runs, so that the comparison after
        // settling shows which props the layout placed badly enough to slide or fall.
        std::vector<std::pair<Breakable*, Vector3>> start;
        for (Breakable* b : Engine::FindObjectsOfType<Breakable>())
            start.push_back({b, b->transform().Position()});
        engine->RunFrames(90);
        // A prop is listed only when it moved more than 0.02 in total, which hides the tiny shifts
        // of ordinary settling. A move of (0.01, -0.01, 0) has length 0.014 and stays silent,
        // while (0, -0.03, 0) is printed.
        for (auto& [b, p] : start) {
            Vector3 d = b->transform().Position() - p;
            if (d.Magnitude() > 0.02f)
                std::printf("  %s at (%.2f, %.2f, %.2f) moved by (%.3f, %.3f, %.3f)\n",
                            b->gameObject().Name().c_str(), p.x, p.y, p.z, d.x, d.y, d.z);
        }
        // Each prop is counted once, with broken taking precedence over cracked. The damage lines
        // are separate from these counts: a prop that lost hitpoints without cracking is still
        // printed.
        int broken = 0, cracked = 0, total = 0;
        for (Breakable* b : Engine::FindObjectsOfType<Breakable>()) {
            ++total;
            if (b->broke())
                ++broken;
            else if (b->cracked())
                ++cracked;
            if (b->hp() < b->maxHP())
                std::printf("  %s at (%.2f, %.2f, %.2f) took %.2f of %.0f\n",
                            b->gameObject().Name().c_str(), b->transform().Position().x,
                            b->transform().Position().y, b->transform().Position().z,
                            b->maxHP() - b->hp(), b->maxHP());
        }
        std::printf("%s: %d props, %d broke and %d cracked while settling\n", plan.name().c_str(),
                    total, broken, cracked);
        Shoot(fs::path(o.shots) / ("level_" + plan.name() + ".png"));
        // The view from above needs the ceilings out of the way. The loop walks a copy of the
        // list, so it stays valid even if deactivating an object changes the live one.
        for (Renderable* r : std::vector<Renderable*>(Renderable::All()))
            if (r->gameObject().Name() == "Ceiling") r->gameObject().SetActive(false);
        // The camera goes 4.5 above the room's height and a little in front of it, aimed at the
        // floor just past the middle: with a depth of 6 the target is at z = 3.3.
        cam->transform().SetPosition({0.0f, room.height + 4.5f, -2.5f});
        cam->transform().LookAt({0.0f, 0.0f, room.depth * 0.55f});
        // One more frame runs after the ceiling and camera changes, before the second picture is
        // taken.
        engine->Tick();
        Shoot(fs::path(o.shots) / ("level_" + plan.name() + "_above.png"));
    }
}

// A plain studio: a pale floor and back wall, the default warm light.
void Studio() {
    // The floor slab is 0.1 thick and centred at y = -0.05, so its top lies exactly at y = 0, the
    // height on which the shots stand their objects. The wall is 6 high and centred at y = 3, so
    // it rises from that same level.
    MeshBuilder b;
    b.SetColor(Color::FromHex("#EFE6DA"))
        .PushTransform({0, -0.05f, 2})
        .Box({12, 0.1f, 12})
        .PopTransform();
    b.SetColor(Color::FromHex("#F7F0E6"))
        .PushTransform({0, 3, 3})
        .Box({12, 6, 0.1f})
        .PopTransform();
    GameObject* go = GameObject::Create("Studio");
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(b.Build());
    r->SetSharedMaterial(Material::Create("Standard"));
    // The collider repeats the size and centre of the drawn floor, so pieces of a broken prop come
    // to rest on the visible surface. Change both together. The back wall has no collider.
    go->AddComponent<BoxCollider>()->SetSize({12, 0.1f, 12});
    go->GetComponent<BoxCollider>()->SetCenter({0, -0.05f, 2});
    GameObject* light = GameObject::Create("Key Light");
    light->transform().SetEulerAngles({50, -35, 0});
    light->AddComponent<Light>();
    RenderSettings::SetFog(false);
}

// A camera framing a box of the world from the front and a little above.
Camera* Frame(const Bounds& b, float fov) {
    // The radius is half the box's diagonal, so the box fits whichever way it is turned. The lower
    // limit of 0.1 keeps the camera from ending up in the centre of an empty box.
    float radius = std::max(b.extents.Magnitude(), 0.1f);
    // Half the field of view, converted to radians, gives the distance at which the radius just
    // fills the view, and 1.15 adds a margin. With a radius of 1 and 35 degrees, tan(17.5°) is
    // about 0.315, so the distance is about 3.17 * 1.15 = 3.65.
    float distance = radius / std::tan(fov * 0.5f * 3.14159265f / 180.0f) * 1.15f;
    Vector3 dir = Vector3(0.35f, 0.45f, -1.0f).Normalized();
    return MakeCamera(b.center + dir * distance, b.center, fov);
}

// Returns null when no template has that name. A null parent leaves the new object at the top of
// the scene, as the exploded shot does.
GameObject* Spawn(const std::string& templateName, Transform* parent) {
    GameObject* proto = Templates::Prototype(templateName);
    if (!proto) return nullptr;
    return GameObject::Instantiate(*proto, parent);
}

void PropShots(const Options& o, Window& window) {
    // Only these kinds get the third picture, in which the prop really breaks and its pieces fall.
    // The other kinds stop after the exploded one.
    const std::vector<std::string> breakables{"Chair",     "Vase",   "TV",
                                              "Bookshelf", "Barrel", "Plant"};
    for (const std::string& kind : PropCatalog::Kinds()) {
        if (!Wanted(o, kind)) continue;
        // The model supplies the bounds for the framing and the piece centres for the exploded
        // view, while the object in the scene comes from the template "props/" + kind. The two
        // have to describe the same shape for the pictures to fit.
        const PropModel* m = PropCatalog::Model(kind, PropStyle::Living());
        window.Resize(512, 512);
        {
            // The braces around each shot end its engine before the next one is created, so two
            // engines never exist side by side here.
            auto engine = MakeEngine(o.out);
            Studio();
            GameObject* group = GameObject::Create("Group");
            group->AddComponent<BreakableParent>();
            Spawn("props/" + kind, &group->transform());
            Frame(m->bounds, 35.0f);
            engine->Tick();
            Shoot(fs::path(o.shots) / ("prop_" + kind + ".png"));
        }
        {
            // The pieces pushed apart from the middle, to see their shapes and broken faces.
            auto engine = MakeEngine(o.out);
            Studio();
            GameObject* prop = Spawn("props/" + kind, nullptr);
            engine->Tick();
            // A kinematic body is not moved by gravity or contacts, so the prop stays put while
            // its pieces are posed. The intact mesh is hidden as well, or it would cover the
            // pieces.
            prop->GetComponent<Rigidbody>()->SetIsKinematic(true);
            prop->GetComponent<MeshRenderer>()->SetEnabled(false);
            Vector3 mid = m->bounds.center;
            for (size_t i = 0; i < m->pieces.size(); ++i) {
                Transform* piece =
                    prop->transform().Find(PropCatalog::PieceName(kind, static_cast<int>(i)));
                if (!piece) continue;
                piece->gameObject().SetActive(true);
                Vector3 c = m->pieces[i].center;
                // Each piece moves away from the middle by 45% of its distance to it, plus 0.02
                // upwards. With the middle at x = 0, a piece at x = 0.4 ends at 0.58, while one
                // exactly in the middle is only lifted.
                piece->SetLocalPosition(c + (c - mid) * 0.45f + Vector3(0, 0.02f, 0));
            }
            // The framed box grows by 1.5, slightly more than the 1.45 by which the piece centres
            // spread, so the outer pieces stay in the picture.
            Bounds view = m->bounds;
            view.extents = view.extents * 1.5f;
            // Frame aims from its own angle, which is replaced here by a steeper one. Turning the
            // camera alone would lose the target, so the next statement moves it back from the
            // centre along its new forward direction. The 17.5 there is half of the 35 degrees
            // passed here, and the two must change together.
            Frame(view, 35.0f)->transform().SetEulerAngles({28, -25, 0});
            Camera::Main()->transform().SetPosition(
                view.center -
                Camera::Main()->transform().Forward() *
                    (view.extents.Magnitude() / std::tan(17.5f * 3.14159265f / 180.0f) * 1.1f));
            engine->Tick();
            Shoot(fs::path(o.shots) / ("exploded_" + kind + ".png"));
        }
        if (std::find(breakables.begin(), breakables.end(), kind) == breakables.end()) continue;
        {
            auto engine = MakeEngine(o.out);
            Studio();
            GameObject* group = GameObject::Create("Group");
            group->AddComponent<BreakableParent>();
            GameObject* prop = Spawn("props/" + kind, &group->transform());
            engine->Tick();
            // The break happens after one frame in the scene, and the 150 frames that follow give
            // the pieces 2.5 s to fall and come to rest before the picture.
            prop->GetComponent<Breakable>()->Break();
            engine->RunFrames(150);
            // The fallen pieces lie wider and lower than the whole prop, so the view is widened
            // and its centre brought down. For a prop 1 high, extents.y is 0.5 and the view's
            // centre sits at y = 0.3.
            Bounds view = m->bounds;
            view.extents = view.extents * 1.8f + Vector3(0.3f, 0.0f, 0.3f);
            view.center.y = m->bounds.extents.y * 0.6f;
            Frame(view, 35.0f);
            engine->Tick();
            Shoot(fs::path(o.shots) / ("broken_" + kind + ".png"));
        }
    }
}

// Every throwable at its three tiers side by side on the studio floor, lowest on the left,
// each turned a little towards the light; one picture per kind.
void ThrowableShots(const Options& o, Window& window) {
    for (const ThrowableCatalog::Kind& k : ThrowableCatalog::Kinds()) {
        const std::string kind = ProjectileTypeNames::Name(k.type);
        if (!Wanted(o, kind)) continue;
        window.Resize(768, 320);
        auto engine = MakeEngine(o.out);
        // Registered after the engine is made and before the loop asks Assets for the meshes and
        // materials by name.
        ThrowableCatalog::RegisterAssets();
        Studio();
        float top = 0.0f;
        for (int tier = 0; tier < ThrowableCatalog::kTiers; ++tier) {
            auto mesh = Assets::Get<Mesh>(ThrowableCatalog::MeshName(k.type, tier));
            // A tier without a mesh is left out and its place stays empty, since positions depend
            // on the tier number and not on how many were placed.
            if (!mesh) continue;
            GameObject* go = GameObject::Create(ThrowableCatalog::ObjectName(k.type, tier));
            auto* r = go->AddComponent<MeshRenderer>();
            r->SetMesh(mesh);
            r->SetSharedMaterials({Assets::Get<Material>("mat/throwables/matte"),
                                   Assets::Get<Material>("mat/throwables/metal"),
                                   Assets::Get<Material>("mat/throwables/glow")});
            const Bounds& b = mesh->GetBounds();
            // Tiers 0, 1 and 2 land at x = -0.62, 0 and 0.62. Raising the object by half its
            // height plus 0.01 puts a mesh centred on its origin just clear of the floor.
            go->transform().SetPosition(
                {(static_cast<float>(tier) - 1.0f) * 0.62f, b.extents.y + 0.01f, 0.0f});
            go->transform().SetEulerAngles({0.0f, -25.0f, 0.0f});
            top = std::max(top, b.Size().y);
        }
        // Camera and target rise together with the tallest tier, so the viewing angle stays the
        // same for low and high objects. With a top of 0.5 the camera is at y = 0.75 and looks at
        // y = 0.2.
        Camera* cam =
            MakeCamera({0.0f, 0.55f + top * 0.4f, -1.55f}, {0.0f, top * 0.4f, 0.0f}, 40.0f);
        cam->backgroundColor = Color::FromHex("#F7F0E6");
        engine->Tick();
        Shoot(fs::path(o.shots) / ("throwable_" + kind + ".png"));
    }
}

// A grid of images (each shrunk to half size), for looking at many shots at once.
void ContactSheet(const std::vector<fs::path>& images, const fs::path& out, int columns) {
    std::vector<std::vector<uint8_t>> pixels;
    int w = 0, h = 0;
    for (const fs::path& p : images) {
        std::vector<uint8_t> bytes, rgba;
        std::string error;
        int iw = 0, ih = 0;
        if (!ImageIO::ReadFile(p.string(), bytes) ||
            !ImageIO::Decode(bytes.data(), bytes.size(), rgba, iw, ih, error))
            continue;
        // The first image that can be decoded sets the cell size for the whole sheet. Unreadable
        // images and those of another size are left out, and the later ones move up without a gap.
        if (w == 0) w = iw, h = ih;
        if (iw != w || ih != h) continue;
        pixels.push_back(std::move(rgba));
    }
    if (pixels.empty()) return;
    // Whole-number halving: 540x960 becomes a cell of 270x480, and with an odd size the last
    // column or row of pixels is dropped. That also keeps the 2x2 reads below inside the image.
    int cw = w / 2, ch = h / 2;
    // Rounds up so that a partly filled last row gets its space: 11 images in 5 columns give (11 +
    // 4) / 5 = 3 rows. `columns` must be above zero.
    int rows = (static_cast<int>(pixels.size()) + columns - 1) / columns;
    // Filling all four channels with 255 makes the cells left over in the last row opaque white.
    std::vector<uint8_t> sheet(
        static_cast<size_t>(cw * columns) * static_cast<size_t>(ch * rows) * 4, 255);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // The top left corner of the image's cell. With 5 columns and cells of 270x480, image 7 is
        // in column 2 of row 1, at (540, 480).
        int ox = static_cast<int>(i % columns) * cw, oy = static_cast<int>(i / columns) * ch;
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                for (int c = 0; c < 4; ++c) {
                    // Each output pixel is the mean of a 2x2 block, channel by channel, alpha
                    // included. The sum reaches at most 4 * 255 = 1020, so it is kept in an int
                    // and narrowed only after the division.
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            sum += pixels[i][(static_cast<size_t>(2 * y + dy) * w +
                                              static_cast<size_t>(2 * x + dx)) *
                                                 4 +
                                             c];
                    sheet[(static_cast<size_t>(oy + y) * (cw * columns) +
                           static_cast<size_t>(ox + x)) *
                              4 +
                          c] = static_cast<uint8_t>(sum / 4);
                }
    }
    ImageIO::WritePng(out.string(), cw * columns, ch * rows, sheet);
    std::printf("wrote %s\n", out.string().c_str());
}

// Works from the PNG files on disk and not from the shots just taken, so pictures an earlier run
// left in the folder are included, even those that --only skipped this time. The file names must
// match the ones the shot functions write.
void Sheets(const Options& o) {
    std::vector<fs::path> levels;
    for (const LevelPlan& plan : LevelLayouts::All()) {
        fs::path p = fs::path(o.shots) / ("level_" + plan.name() + ".png");
        if (fs::exists(p)) levels.push_back(p);
    }
    ContactSheet(levels, fs::path(o.shots) / "sheet_levels.png", 5);
    for (const char* kind : {"prop_", "exploded_", "broken_"}) {
        // With --only set, the sheets of exploded and broken props are not made, only the one of
        // whole props.
        if (!o.only.empty() && std::string(kind) != "prop_") continue;
        std::vector<fs::path> images;
        for (const std::string& k : PropCatalog::Kinds()) {
            fs::path p = fs::path(o.shots) / (std::string(kind) + k + ".png");
            if (fs::exists(p)) images.push_back(p);
        }
        ContactSheet(images, fs::path(o.shots) / ("sheet_" + std::string(kind) + "all.png"), 5);
    }
    std::vector<fs::path> throwables;
    for (const ThrowableCatalog::Kind& k : ThrowableCatalog::Kinds()) {
        fs::path p =
            fs::path(o.shots) / ("throwable_" + ProjectileTypeNames::Name(k.type) + ".png");
        if (fs::exists(p)) throwables.push_back(p);
    }
    ContactSheet(throwables, fs::path(o.shots) / "sheet_throwables.png", 3);
}

// Needs the registered content but neither a window nor an engine of its own. Prop figures are
// those of the Living style.
void Info() {
    for (const std::string& kind : PropCatalog::Kinds()) {
        const PropModel* m = PropCatalog::Model(kind, PropStyle::Living());
        Vector3 s = m->bounds.Size();
        int verts = m->intact->VertexCount();
        std::printf(
            "%-12s pieces %2zu  size %.2f x %.2f x %.2f  verts %5d  tris %5d  hp %4.0f  mass %5.1f "
            " surfaces %zu\n",
            kind.c_str(), m->pieces.size(), s.x, s.y, s.z, verts, m->intact->TriangleCount(),
            m->hitpoints, m->mass, m->surfaces.size());
    }
    // Tiers 0 and 2 give the two ends of each printed range. The timer is printed for tier 0
    // alone.
    for (const ThrowableCatalog::Kind& k : ThrowableCatalog::Kinds()) {
        std::printf("%-16s mass %.2f-%.2f kg  %-6s", ProjectileTypeNames::Name(k.type).c_str(),
                    ThrowableCatalog::Mass(k, 0), ThrowableCatalog::Mass(k, 2),
                    k.heaviness == ThrowHeaviness::Heavy
                        ? "heavy"
                        : (k.heaviness == ThrowHeaviness::Medium ? "medium" : "light"));
        if (k.explosive) {
            ThrowableCatalog::Blast b0 = ThrowableCatalog::BlastOf(k, 0);
            ThrowableCatalog::Blast b2 = ThrowableCatalog::BlastOf(k, 2);
            std::printf("  blast %.1f-%.1f dmg, %.1f-%.1f m, %.0f-%.0f force, %.1f s", b0.damage,
                        b2.damage, b0.radius, b2.radius, b0.force, b2.force, b0.timer);
        }
        std::printf("\n");
    }
    for (const LevelPlan& level : LevelLayouts::All()) {
        // A set counts each kind once, so a level with four chairs and one vase shows 5 props and
        // 2 kinds.
        std::set<std::string> kinds;
        int bombs = 0, important = 0;
        for (const PlacedProp& prop : level.props()) {
            kinds.insert(prop.kind);
            if (prop.kind == "ExplosiveBarrel") ++bombs;
            if (prop.important) ++important;
        }
        std::printf(
            "%-18s room %-11s props %3zu  kinds %2zu  groups %2zu  important %2d  bombs %d  "
            "break %2.0f%%  coins %3d\n",
            level.name().c_str(), level.room().name.c_str(), level.props().size(), kinds.size(),
            level.groups().size(), important, bombs, level.breakPercentage(), level.Coins());
    }
    // The same list that a normal run logs as warnings. Here it is printed with the tables and
    // does not change the exit code.
    for (const std::string& p : ContentGenerator::Problems())
        std::printf("problem: %s\n", p.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An argument starting with '-' is not taken as a value. In "--check --info" the check
        // therefore keeps the default folder and --info is read as its own option, whereas "--out
        // --info" ends in the usage text.
        bool hasValue = i + 1 < argc && argv[i + 1][0] != '-';
        if (a == "--out" && hasValue)
            o.out = argv[++i];
        else if (a == "--check") {
            o.check = true;
            // Sets the same field as --out, so when both name a folder the later one on the
            // command line wins.
            if (hasValue) o.out = argv[++i];
        } else if (a == "--shots" && hasValue)
            o.shots = argv[++i];
        else if (a == "--only" && hasValue)
            o.only = argv[++i];
        else if (a == "--info")
            o.info = true;
        else {
            std::fprintf(stderr,
                         "usage: generate_content [--out DIR] [--check [DIR]] [--info] [--shots "
                         "DIR [--only NAME]]\n");
            return 2;
        }
    }
    // Comes before all the modes, since each of them reads the registered content. When several
    // modes are given, --info wins over --check, and --check over --shots; writing files is what
    // remains when none is given.
    ContentLibrary::RegisterAll();
    if (o.info) {
        Info();
        return 0;
    }
    if (o.check) {
        std::vector<std::string> diffs = ContentGenerator::Differences(o.out);
        {
            // Opened as binary so that the comparison is byte for byte, without line ending
            // conversion on platforms that do it.
            std::ifstream in(fs::path(o.out) / MainScene::kFile, std::ios::binary);
            std::stringstream committed;
            committed << in.rdbuf();
            // A file that cannot be opened is settled by the first test, without building an
            // engine for the comparison text. The state of the stream then also picks the label.
            if (!in || committed.str() != MainSceneText(o.out))
                diffs.push_back(std::string(MainScene::kFile) + (in ? " (changed)" : " (missing)"));
        }
        for (const std::string& d : diffs) std::printf("%s\n", d.c_str());
        std::printf("%zu file(s) differ from a fresh generation\n", diffs.size());
        return diffs.empty() ? 0 : 1;
    }
    if (!o.shots.empty()) {
        std::error_code ec;
        fs::create_directories(o.shots, ec);
        WindowConfig wc;
        wc.width = 540;
        wc.height = 960;
        wc.headless = true;
        wc.samples = 4;
        // The window is created once, before any engine, and outlives them all; the shot functions
        // only resize it.
        Window window(wc);
        if (!window.IsOpen()) {
            std::fprintf(stderr, "no offscreen GL context\n");
            return 1;
        }
        LevelShots(o, window);
        PropShots(o, window);
        ThrowableShots(o, window);
        // Has to come last, because it assembles the files that the three calls above have
        // written.
        Sheets(o);
        return 0;
    }
    // Problems are only logged and do not stop the writing. A failed write does, with exit code 1.
    for (const std::string& p : ContentGenerator::Problems()) Log::Warning(p);
    if (!ContentGenerator::Write(o.out)) return 1;
    // The main scene is built live (it names the level design just written) and saved as the
    // serializer writes scenes.
    {
        EngineConfig cfg;
        cfg.headless = true;
        cfg.contentDir = o.out;
        Engine engine(cfg);
        GameContent::Register();
        if (!MainScene::WriteFile(o.out)) return 1;
    }
    // The extra one is the main scene, which is written separately from the generator's own list
    // of files.
    std::printf("wrote %zu files under %s\n", ContentGenerator::Files().size() + 1, o.out.c_str());
    return 0;
}
