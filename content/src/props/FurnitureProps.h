#pragma once

#include "content/src/props/PropModel.h"

struct PropStyle;

// The furniture props, drawn in code: each breaks where it is joined (legs, boards, doors,
// cushions). All stand on y = 0 with their front towards -Z.
class FurnitureProps {
public:
    // Four legs, a seat, two back posts and two back rails (9 pieces).
    static PropModel Chair(const PropStyle& s);
    // A top of two boards on four legs (6 pieces).
    static PropModel Table(const PropStyle& s);
    // Base, back and seat cushions in halves, two arms (8 pieces).
    static PropModel Sofa(const PropStyle& s);
    // Base, back, two arms and a cushion (5 pieces).
    static PropModel Armchair(const PropStyle& s);
    // A low top of two boards, four legs and a shelf (7 pieces).
    static PropModel CoffeeTable(const PropStyle& s);
    // Two sides, five shelf boards, the back and four rows of books (12 pieces).
    static PropModel Bookshelf(const PropStyle& s);
    // Plinth, two sides, top, back and two doors (7 pieces).
    static PropModel Wardrobe(const PropStyle& s);
    // A round seat, four legs and a foot ring (6 pieces).
    static PropModel Stool(const PropStyle& s);
    // A low sideboard: top, bottom, two sides, two doors and the back (7 pieces).
    static PropModel Cabinet(const PropStyle& s);
    // A top of two boards, a drawer pedestal with two drawers and a side panel (6 pieces).
    static PropModel Desk(const PropStyle& s);
    // A five-spoke base, the column, seat, back with its support and two arms (7 pieces).
    static PropModel OfficeChair(const PropStyle& s);
    // A single bed: frame, headboard, footboard, mattress, pillow and a folded blanket
    // (9 pieces).
    static PropModel Bed(const PropStyle& s);
    // A bathtub on four feet: two side panels, two end panels, the bottom, the tap and the
    // feet (8 pieces).
    static PropModel Bathtub(const PropStyle& s);
};
