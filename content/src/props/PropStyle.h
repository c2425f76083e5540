#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"

// The colours props are drawn in for one room scheme: four accents that contrast with the
// room's walls, and the shared materials (woods, metal, dark and light trims). Each prop kind
// is generated once per scheme; the living-room scheme is the default.
struct PropStyle {
    std::string name;
    Color accent[4];
    Color wood;
    Color woodDark;
    Color metal;
    Color dark;
    Color light;
    Color leaf;
    Color clay;
    Color screen;

    // The schemes: living room (the default), kitchen, office, garden.
    static const PropStyle& Living();
    static const PropStyle& Kitchen();
    static const PropStyle& Office();
    static const PropStyle& Garden();
    // Every scheme, the default first.
    static const std::vector<const PropStyle*>& All();
    // The scheme of that name, or null.
    static const PropStyle* Find(const std::string& name);
    // The template name of a prop kind in this scheme: "props/Chair" for the default scheme,
    // "props/Kitchen/Chair" for the others.
    std::string TemplateName(const std::string& kind) const;
    // The mesh asset name prefix of a prop kind in this scheme ("mesh/props/Kitchen/Chair").
    std::string MeshName(const std::string& kind) const;
    bool IsDefault() const { return name == "Living"; }
};
