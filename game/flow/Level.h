#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Breakable;
class Room;
class Texture;

// The root component of a level scene (its object carries the tag "Level"): gathers the
// level's props at creation, works out the coin reward and finds the room.
class Level : public Component {
    RUBBLE_COMPONENT(Level)

public:
    // The percentage (0-100) of the level's props that must break to complete it.
    float breakPercentage = 75.0f;
    Ref<GameObject> propsContainer;

    // The coin reward: the sum over the props of hitpoints / 6 rounded half to even.
    int coins() const { return _coins; }
    // The props that count toward the level, in hierarchy order.
    const std::vector<Ref<Breakable>>& props() const { return _props; }
    Room* currentRoom() const;

    // Sets up the room with the three textures.
    void SetupRoom(std::shared_ptr<Texture> pFloor, std::shared_ptr<Texture> pWalls,
                   std::shared_ptr<Texture> pCeiling);
    // Outlines every prop of the level in red.
    void OutlineProps();
    // The coin value of one prop: hitpoints / 6 in single precision, rounded half to even.
    static int CoinsFor(float hitpoints);

protected:
    void Awake() override;

private:
    int _coins = 0;
    std::vector<Ref<Breakable>> _props;
    Ref<Room> _currentRoom;
};
