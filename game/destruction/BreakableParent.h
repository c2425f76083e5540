#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/destruction/BreakableTypes.h"

class Breakable;

// A group of props: keeps a count of its important members and breaks every member once all
// of them are broken. Its type picks the break sound of its members.
class BreakableParent : public Component {
    RUBBLE_COMPONENT(BreakableParent)

public:
    BreakableTypes breakableType = BreakableTypes::SmallObject;

    // Lowers the shared count by one; at 0 or less every member breaks.
    void TakeDamage();
    // Breaks every member in list order (broken members ignore it).
    void BreakChildrens();
    int hp() const { return _hp; }
    const std::vector<Ref<Breakable>>& members() const { return _breakables; }

protected:
    void Awake() override;

private:
    int32_t _hp = 0;
    std::vector<Ref<Breakable>> _breakables;
};
