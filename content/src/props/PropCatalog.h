#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/src/levels/SceneJson.h"
#include "content/src/props/PropModel.h"

class Mesh;
struct PropStyle;

// Every breakable prop kind, generated on demand per room scheme and kept for the run.
// Names:
//   template  "props/<Kind>" (living-room scheme) or "props/<Scheme>/<Kind>"; with the
//             suffix "-Important" the same prop with its Breakable marked important
//   meshes    "mesh/props/[<Scheme>/]<Kind>" (intact) and ".../<Kind>/piece<i>"
//   materials "mat/props/matte", "mat/props/glossy" (white; colours are vertex colours)
class PropCatalog {
public:
    // The prop kinds, in a fixed order.
    static const std::vector<std::string>& Kinds();
    // The generated prop of a kind in a scheme (built on first use); null for an unknown kind.
    static const PropModel* Model(const std::string& kind, const PropStyle& style);
    // The prop a template name stands for ("props/Kitchen/Chair-Important"); null when it
    // names none. important tells whether the name is the important variant.
    static const PropModel* ModelForTemplate(const std::string& templateName,
                                             bool* important = nullptr);
    // The scheme a prop template name is drawn in (null when it names none).
    static const PropStyle* StyleForTemplate(const std::string& templateName);
    // The mesh of an asset name ("mesh/props/Chair/piece3"); null when it names none.
    static std::shared_ptr<Mesh> FindMesh(const std::string& assetName);
    // The template document of a prop: the prop object (body, colliders, intact renderer,
    // Breakable), its break dust, and per piece a hidden visual piece whose first child is the
    // hidden physical piece (body, convex collider, renderer).
    static SceneJson::Json TemplateDocument(const PropModel& model, const PropStyle& style,
                                            bool important = false);
    // Forgets every generated prop (meshes already handed out stay valid); the next use
    // builds them again.
    static void ClearCache();
    // The name of a piece object of a prop ("Chair_Piece3"), and of its physical piece.
    static std::string PieceName(const std::string& kind, int index);
    static std::string BodyName(const std::string& kind, int index);
};
