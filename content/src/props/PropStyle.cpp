/*
 * Defines the four fixed colour schemes props are drawn in, and the asset names that go with them.
 * Each scheme is built on first use and then lives until the program ends, so callers can hold on
 * to references and pointers. Lookup by name walks the same list that All returns.
 */
#include "content/src/props/PropStyle.h"

namespace {

// Takes the colours that differ in each scheme; the rest start from shared values, which a scheme
// may replace afterwards.
PropStyle Make(const char* name, const char* a0, const char* a1, const char* a2, const char* a3,
               const char* wood, const char* woodDark) {
    PropStyle s;
    s.name = name;
    s.accent[0] = Color::FromHex(a0);
    s.accent[1] = Color::FromHex(a1);
    s.accent[2] = Color::FromHex(a2);
    s.accent[3] = Color::FromHex(a3);
    s.wood = Color::FromHex(wood);
    s.woodDark = Color::FromHex(woodDark);
    s.metal = Color::FromHex("#C3CAD3");
    s.dark = Color::FromHex("#3B3B4A");
    s.light = Color::FromHex("#FFF9F0");
    s.leaf = Color::FromHex("#5DB54A");
    s.clay = Color::FromHex("#D9774B");
    s.screen = Color::FromHex("#24304A");
    return s;
}

}  // namespace

const PropStyle& PropStyle::Living() {
    static const PropStyle s =
        Make("Living", "#E4572E", "#29335C", "#F3A712", "#669BBC", "#C98B55", "#7A4A2A");
    return s;
}

const PropStyle& PropStyle::Kitchen() {
    // The lambda allows the shared light colour to be replaced before the scheme becomes const.
    static const PropStyle s = [] {
        PropStyle k =
            Make("Kitchen", "#1B98E0", "#FF6F59", "#7BC950", "#F4D35E", "#D9A56B", "#9C6B3C");
        k.light = Color::FromHex("#FFFFFF");
        return k;
    }();
    return s;
}

const PropStyle& PropStyle::Office() {
    static const PropStyle s = [] {
        PropStyle o =
            Make("Office", "#3A86FF", "#FFBE0B", "#FB5607", "#8338EC", "#CFA77C", "#8A6442");
        o.dark = Color::FromHex("#343A46");
        return o;
    }();
    return s;
}

const PropStyle& PropStyle::Garden() {
    static const PropStyle s = [] {
        PropStyle g =
            Make("Garden", "#E5989B", "#6D6875", "#FFB4A2", "#FFCDB2", "#C98B55", "#8A5A36");
        g.leaf = Color::FromHex("#4FA83D");
        return g;
    }();
    return s;
}

const std::vector<const PropStyle*>& PropStyle::All() {
    // A new scheme must be listed here, or Find will not know it.
    static const std::vector<const PropStyle*> all{&Living(), &Kitchen(), &Office(), &Garden()};
    return all;
}

const PropStyle* PropStyle::Find(const std::string& name) {
    // The match is exact, so "kitchen" finds nothing and gives null.
    for (const PropStyle* s : All())
        if (s->name == name) return s;
    return nullptr;
}

std::string PropStyle::TemplateName(const std::string& kind) const {
    // The default scheme leaves its name out: a chair is "props/Chair" there and
    // "props/Kitchen/Chair" in the kitchen.
    return IsDefault() ? "props/" + kind : "props/" + name + "/" + kind;
}

std::string PropStyle::MeshName(const std::string& kind) const {
    return IsDefault() ? "mesh/props/" + kind : "mesh/props/" + name + "/" + kind;
}
