/*
 * Collects a level's props and room once, in Awake, and then serves them to the level's users.
 * OutlineProps and SetupRoom look up their targets through references at each call and skip those
 * that are gone.
 */
#include "game/flow/Level.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "game/destruction/Breakable.h"
#include "game/flow/Room.h"

RUBBLE_REGISTER_COMPONENT(Level, Component, [](TypeInfo& t) {
    t.Field("breakPercentage", &Level::breakPercentage)
        .Field("propsContainer", &Level::propsContainer);
})

Room* Level::currentRoom() const {
    return _currentRoom.Get();
}

void Level::SetupRoom(std::shared_ptr<Texture> pFloor, std::shared_ptr<Texture> pWalls,
                      std::shared_ptr<Texture> pCeiling) {
    if (Room* r = _currentRoom.Get())
        r->Setup(std::move(pFloor), std::move(pWalls), std::move(pCeiling));
}

void Level::OutlineProps() {
    for (const Ref<Breakable>& p : _props)
        if (Breakable* b = p.Get()) b->RedOutline();
}

int Level::CoinsFor(float hitpoints) {
    // Halves go to the even neighbour: 15 hitpoints give 2.5 and pay 2, while 21 give 3.5 and pay
    // 4.
    float quotient = hitpoints / 6.0f;
    // std::nearbyint rounds half to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(static_cast<double>(quotient)));
}

void Level::Awake() {
    _props.clear();
    _coins = 0;
    for (Breakable* b : gameObject().GetComponentsInChildren<Breakable>(false)) {
        b->isInLevel = true;
        // Each prop is rounded before summing: two props of 9 hitpoints pay 2 + 2 = 4, not 18 / 6
        // = 3.
        _coins += CoinsFor(b->hitpoints);
        _props.emplace_back(b);
    }
    _currentRoom = gameObject().GetComponentInChildren<Room>(false);
}
