#pragma once

#include "content/src/props/PropModel.h"

struct PropStyle;

// Appliances and electronics: screens break into glass shards, casings into their parts.
class ApplianceProps {
public:
    // A flat TV: four frame bars, the back, three screen shards, the neck and the foot (10).
    static PropModel TV(const PropStyle& s);
    // A desk monitor: four frame bars, the back, two screen shards, neck and foot (9).
    static PropModel Monitor(const PropStyle& s);
    // The casing in two parts, the door frame and its window in two shards (5).
    static PropModel Microwave(const PropStyle& s);
    // A rounded retro fridge: upper and lower body, two doors, the kick plate (5).
    static PropModel Fridge(const PropStyle& s);
    // A floor lamp: base, the pole in two, the shade in three shards (6).
    static PropModel Lamp(const PropStyle& s);
    // A twin-bell alarm clock: body halves, two face shards, two bells (6).
    static PropModel Clock(const PropStyle& s);
};
