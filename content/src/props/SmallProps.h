#pragma once

#include "content/src/props/PropModel.h"

struct PropStyle;

// Small objects: turned china and glass that breaks into shards with darker broken faces,
// and wooden or metal containers that come apart in staves, planks and lids.
class SmallProps {
public:
    // A vase with a neck, in eight staggered shards.
    static PropModel Vase(const PropStyle& s);
    // A round lidded urn: eight shards and the lid (9).
    static PropModel Urn(const PropStyle& s);
    // A fruit bowl: four shards and three fruits (7).
    static PropModel FruitBowl(const PropStyle& s);
    // A potted bush: six pot shards, the soil and three leaf clumps (10).
    static PropModel Plant(const PropStyle& s);
    // A glass bottle with a label: six body shards and the neck (7).
    static PropModel Bottle(const PropStyle& s);
    // A mug: four shards and the handle (5).
    static PropModel Cup(const PropStyle& s);
    // Five plates, the top two broken in halves (7).
    static PropModel PlateStack(const PropStyle& s);
    // A wooden crate: four side panels, the lid and the bottom (6).
    static PropModel Crate(const PropStyle& s);
    // A hooped barrel: eight staves and two lids (10).
    static PropModel Barrel(const PropStyle& s);
    // A red steel drum with yellow hazard bands and warning marks that blasts when it breaks:
    // eight shell pieces and the lid (9). The same colours in every scheme: a hazard always
    // reads as one.
    static PropModel ExplosiveBarrel(const PropStyle& s);
    // A pedal bin: four shell shards and the lid (5).
    static PropModel Bin(const PropStyle& s);
};
