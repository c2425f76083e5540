/*
 * Turns prop names into models, meshes and scene documents. A template or mesh name is split at
 * its slashes, resolved to a style and a kind, and handed to Model, which runs the matching
 * builder once and keeps the result in a shared cache. TemplateDocument refers to meshes by name
 * alone, and FindMesh later resolves such names back to the cached model, building it if needed.
 * The piece numbering and the "/piece" ending therefore have to agree in Model, TemplateDocument
 * and FindMesh.
 */
#include "content/src/props/PropCatalog.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "content/src/levels/ContentLayers.h"
#include "content/src/props/ApplianceProps.h"
#include "content/src/props/FurnitureProps.h"
#include "content/src/props/PropStyle.h"
#include "content/src/props/SmallProps.h"
#include "engine/render/Mesh.h"

namespace {

using Json = SceneJson::Json;
using Builder = PropModel (*)(const PropStyle&);

// A new prop becomes known by a row here, and the row order is the order of Kinds. The key must
// equal the name the model carries: TemplateDocument writes mesh names from m.name, while FindMesh
// looks the kind up by this key.
const std::vector<std::pair<std::string, Builder>>& Builders() {
    static const std::vector<std::pair<std::string, Builder>> list{
        {"Chair", &FurnitureProps::Chair},
        {"Table", &FurnitureProps::Table},
        {"Sofa", &FurnitureProps::Sofa},
        {"Armchair", &FurnitureProps::Armchair},
        {"CoffeeTable", &FurnitureProps::CoffeeTable},
        {"Bookshelf", &FurnitureProps::Bookshelf},
        {"Wardrobe", &FurnitureProps::Wardrobe},
        {"Stool", &FurnitureProps::Stool},
        {"Cabinet", &FurnitureProps::Cabinet},
        {"Desk", &FurnitureProps::Desk},
        {"OfficeChair", &FurnitureProps::OfficeChair},
        {"Bed", &FurnitureProps::Bed},
        {"Bathtub", &FurnitureProps::Bathtub},
        {"TV", &ApplianceProps::TV},
        {"Monitor", &ApplianceProps::Monitor},
        {"Microwave", &ApplianceProps::Microwave},
        {"Fridge", &ApplianceProps::Fridge},
        {"Lamp", &ApplianceProps::Lamp},
        {"Clock", &ApplianceProps::Clock},
        {"Vase", &SmallProps::Vase},
        {"Urn", &SmallProps::Urn},
        {"FruitBowl", &SmallProps::FruitBowl},
        {"Plant", &SmallProps::Plant},
        {"Bottle", &SmallProps::Bottle},
        {"Cup", &SmallProps::Cup},
        {"PlateStack", &SmallProps::PlateStack},
        {"Crate", &SmallProps::Crate},
        {"Barrel", &SmallProps::Barrel},
        {"Bin", &SmallProps::Bin},
        {"ExplosiveBarrel", &SmallProps::ExplosiveBarrel},
    };
    return list;
}

std::map<std::string, std::unique_ptr<PropModel>>& Cache() {
    static std::map<std::string, std::unique_ptr<PropModel>> cache;
    return cache;
}

// Empty parts are kept, so the result has at least one entry: "props/Chair" gives two parts,
// "props/" gives "props" and an empty one, and empty text gives a single empty part.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t slash = text.find('/', start);
        if (slash == std::string::npos) slash = text.size();
        parts.push_back(text.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// "[<Scheme>/]<Kind>" split into the scheme and the kind; null scheme when it is unknown.
const PropStyle* ParseStyled(const std::vector<std::string>& parts, std::string& kind) {
    if (parts.size() == 1) {
        kind = parts[0];
        return &PropStyle::Living();
    }
    // The kind is filled in even if the scheme is then rejected. A default scheme is refused when
    // spelled out, so its props are reached only by the short form without a scheme.
    if (parts.size() == 2) {
        kind = parts[1];
        const PropStyle* s = PropStyle::Find(parts[0]);
        return s && !s->IsDefault() ? s : nullptr;
    }
    return nullptr;
}

// A soft burst of dust in the prop's colours, sized to the prop, played by the break. A
// bigger burst (a blast) flies faster and farther, swells and darkens into smoke.
Json DustObject(const PropModel& m) {
    Vector3 size = m.bounds.Size();
    float reach = std::clamp(std::max({size.x, size.y, size.z}), 0.15f, 2.0f);
    float burst = m.dustBurst;
    // Exact comparison is enough, as it asks whether the burst is exactly 1 and the fade exactly
    // white. Changing either one switches the whole effect from dust to smoke.
    bool plain = burst == 1.0f && m.dustFade == Color::White();
    Json o = SceneJson::Object("BreakDust");
    o["layer"] = ContentLayers::kProps;
    o["position"] = SceneJson::Vec(m.bounds.center);
    Json ps = SceneJson::Component("ParticleSystem");
    ps["duration"] = 1.0;
    ps["playOnAwake"] = false;
    ps["startLifetime"] = plain ? SceneJson::Range(0.45f, 0.9f) : SceneJson::Range(0.6f, 1.3f);
    ps["startSpeed"] = SceneJson::Range(0.5f * reach * burst, 1.4f * reach * burst);
    // The square root lets particles grow more slowly than speed and count: a burst of 4 doubles
    // their size.
    float grow = std::sqrt(burst);
    ps["startSize"] =
        SceneJson::Range((0.1f + 0.08f * reach) * grow, (0.2f + 0.14f * reach) * grow);
    ps["startColor"] = SceneJson::Hex(m.dust);
    ps["startColor2"] = SceneJson::Hex(m.dust2);
    // Smoke drifts up; dust settles.
    ps["gravityModifier"] = plain ? 0.12 : -0.06;
    ps["drag"] = plain ? 2.0 : 2.6;
    // A prop 1 unit across with burst 1 gives (10 + 14) * 1 = 24, so 24 to 30 particles under the
    // limit of 64. With burst 4 it is 96, and the limit rises to 102 to hold the largest burst.
    int count = static_cast<int>(std::lround((10.0f + 14.0f * reach) * burst));
    ps["maxParticles"] = std::max(64, count + 6);
    ps["bursts"] = SceneJson::Burst(0.0f, count, count + 6);
    ps["shape"] = "Box";
    ps["boxSize"] = SceneJson::Vec(size * 0.8f);
    if (plain) {
        ps["sizeOverLifetime"] = SceneJson::Curve({{0.0f, 0.6f}, {1.0f, 1.6f}});
        ps["colorOverLifetime"] =
            SceneJson::Gradient({{0.0f, Color(1, 1, 1, 0.9f)}, {1.0f, Color(1, 1, 1, 0)}});
    } else {
        Color smoke = m.dustFade;
        ps["sizeOverLifetime"] = SceneJson::Curve({{0.0f, 0.5f}, {0.3f, 1.4f}, {1.0f, 2.2f}});
        ps["colorOverLifetime"] =
            SceneJson::Gradient({{0.0f, Color::White()},
                                 {0.2f, Color::White()},
                                 {0.55f, Color(smoke.r, smoke.g, smoke.b, 0.85f)},
                                 {1.0f, Color(smoke.r, smoke.g, smoke.b, 0.0f)}});
    }
    SceneJson::AddComponent(o, std::move(ps));
    return o;
}

Json RendererComponent(const std::string& mesh, const std::string& material) {
    Json r = SceneJson::Component("MeshRenderer");
    r["mesh"] = mesh;
    r["materials"] = Json::array({material});
    return r;
}

}  // namespace

const std::vector<std::string>& PropCatalog::Kinds() {
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> k;
        for (const auto& [name, builder] : Builders()) k.push_back(name);
        return k;
    }();
    return kinds;
}

// Returns null for an unknown kind. The cache owns the model, so the pointer holds until
// ClearCache. The style name is part of the key, which keeps the same kind in two schemes apart.
const PropModel* PropCatalog::Model(const std::string& kind, const PropStyle& style) {
    std::string key = style.name + "/" + kind;
    auto& cache = Cache();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second.get();
    for (const auto& [name, builder] : Builders()) {
        if (name != kind) continue;
        auto model = std::make_unique<PropModel>(builder(style));
        std::string base = style.MeshName(kind);
        model->intact->SetAssetName(base);
        for (size_t i = 0; i < model->pieces.size(); ++i)
            model->pieces[i].mesh->SetAssetName(base + "/piece" + std::to_string(i));
        // Taken before the move, which leaves model empty.
        PropModel* raw = model.get();
        cache[key] = std::move(model);
        return raw;
    }
    return nullptr;
}

// StyleForTemplate has already checked the prefix and the scheme, so the first part can be dropped
// and ParseStyled is called again just for the kind. The flag is left untouched if no style is
// found, but is written even when the kind turns out to be unknown.
const PropModel* PropCatalog::ModelForTemplate(const std::string& templateName, bool* important) {
    const PropStyle* style = StyleForTemplate(templateName);
    if (!style) return nullptr;
    std::vector<std::string> parts = Split(templateName);
    std::string kind;
    parts.erase(parts.begin());
    ParseStyled(parts, kind);
    const std::string suffix = "-Important";
    // The kind must be longer than the suffix, so a bare "-Important" is not cut down to nothing.
    // "Chair-Important" has 15 characters and the suffix 10, so the match starts at 5 and "Chair"
    // remains.
    bool marked = kind.size() > suffix.size() &&
                  kind.compare(kind.size() - suffix.size(), suffix.size(), suffix) == 0;
    if (marked) kind.resize(kind.size() - suffix.size());
    if (important) *important = marked;
    return Model(kind, *style);
}

// Checks the prefix and scheme but not the kind, so a style can come back for a prop that does not
// exist.
const PropStyle* PropCatalog::StyleForTemplate(const std::string& templateName) {
    std::vector<std::string> parts = Split(templateName);
    if (parts.size() < 2 || parts[0] != "props") return nullptr;
    parts.erase(parts.begin());
    std::string kind;
    return ParseStyled(parts, kind);
}

std::shared_ptr<Mesh> PropCatalog::FindMesh(const std::string& assetName) {
    std::vector<std::string> parts = Split(assetName);
    if (parts.size() < 3 || parts[0] != "mesh" || parts[1] != "props") return nullptr;
    parts.erase(parts.begin(), parts.begin() + 2);
    int piece = -1;
    const std::string& last = parts.back();
    // One to three digits must follow "piece", which keeps stoi from failing or overflowing. The
    // number is read before pop_back, because last refers to the entry being removed.
    if (last.rfind("piece", 0) == 0 && last.size() > 5 && last.size() < 9 &&
        std::all_of(last.begin() + 5, last.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        piece = std::stoi(last.substr(5));
        parts.pop_back();
    }
    if (parts.empty()) return nullptr;
    std::string kind;
    const PropStyle* style = ParseStyled(parts, kind);
    const PropModel* m = style ? Model(kind, *style) : nullptr;
    if (!m) return nullptr;
    if (piece < 0) return m->intact;
    if (piece >= static_cast<int>(m->pieces.size())) return nullptr;
    return m->pieces[static_cast<size_t>(piece)].mesh;
}

// The root holds the body, the prop's colliders, the whole mesh and the breakable. Below it come
// the dust and, for each piece, a visual object with a physical one nested inside, both drawing
// the same mesh.
SceneJson::Json PropCatalog::TemplateDocument(const PropModel& m, const PropStyle& style,
                                              bool important) {
    const std::string meshBase = style.MeshName(m.name);
    Json prop = SceneJson::Object(m.name, 1);
    prop["layer"] = ContentLayers::kProps;
    Json body = SceneJson::Component("Rigidbody");
    body["mass"] = SceneJson::Number(m.mass);
    body["centerOfMass"] = SceneJson::Vec(m.centerOfMass);
    SceneJson::AddComponent(prop, std::move(body));
    for (const PropBox& box : m.colliders) {
        Json c = SceneJson::Component("BoxCollider");
        c["center"] = SceneJson::Vec(box.center);
        c["size"] = SceneJson::Vec(box.size);
        SceneJson::AddComponent(prop, std::move(c));
    }
    SceneJson::AddComponent(prop, RendererComponent(meshBase, m.material));
    // A prop that blasts is a SuperBomb: a Breakable in every field, plus its blast.
    const bool bomb = m.superBomb.Explodes();
    Json breakable = SceneJson::Component(bomb ? "SuperBomb" : "Breakable");
    breakable["hitpoints"] = SceneJson::Number(m.hitpoints);
    if (important) breakable["important"] = true;
    if (bomb) {
        breakable["explosionForce"] = SceneJson::Number(m.superBomb.force);
        breakable["explosionRadius"] = SceneJson::Number(m.superBomb.radius);
        breakable["damage"] = SceneJson::Number(m.superBomb.damage);
    }
    SceneJson::AddComponent(prop, std::move(breakable));
    SceneJson::AddChild(prop, DustObject(m));
    for (size_t i = 0; i < m.pieces.size(); ++i) {
        const PropPiece& p = m.pieces[i];
        const std::string mesh = meshBase + "/piece" + std::to_string(i);
        Json visual = SceneJson::Object(PieceName(m.name, static_cast<int>(i)));
        visual["layer"] = ContentLayers::kProps;
        // Piece and body both start inactive, so the intact prop shows and collides as a whole.
        // The body has no position of its own and therefore sits at the piece's centre.
        visual["active"] = false;
        visual["position"] = SceneJson::Vec(p.center);
        SceneJson::AddComponent(visual, RendererComponent(mesh, m.material));
        Json physical = SceneJson::Object(BodyName(m.name, static_cast<int>(i)));
        physical["layer"] = ContentLayers::kProps;
        physical["active"] = false;
        Json rb = SceneJson::Component("Rigidbody");
        rb["mass"] = SceneJson::Number(p.mass);
        // Round shards and fruit would otherwise roll across the room for ever; pieces are
        // meant to come to rest and pile up.
        rb["angularDrag"] = 0.8;
        SceneJson::AddComponent(physical, std::move(rb));
        if (p.box) {
            Json box = SceneJson::Component("BoxCollider");
            box["size"] = SceneJson::Vec(p.size);
            SceneJson::AddComponent(physical, std::move(box));
        } else {
            Json hull = SceneJson::Component("MeshCollider");
            hull["convex"] = true;
            Json points = Json::array();
            // The points are read in the body's own space, so they must be relative to the piece's
            // centre, not to the prop.
            for (const Vector3& v : p.hull) points.push_back(SceneJson::Vec(v));
            hull["vertices"] = std::move(points);
            SceneJson::AddComponent(physical, std::move(hull));
        }
        SceneJson::AddComponent(physical, RendererComponent(mesh, m.material));
        SceneJson::AddChild(visual, std::move(physical));
        SceneJson::AddChild(prop, std::move(visual));
    }
    Json doc = Json::object();
    doc["objects"] = Json::array({prop});
    return doc;
}

// Pointers handed out by Model and ModelForTemplate dangle after this. Meshes from FindMesh are
// shared and live on with their holders.
void PropCatalog::ClearCache() {
    Cache().clear();
}

std::string PropCatalog::PieceName(const std::string& kind, int index) {
    return kind + "_Piece" + std::to_string(index);
}

std::string PropCatalog::BodyName(const std::string& kind, int index) {
    return kind + "_Piece" + std::to_string(index) + "_Body";
}
