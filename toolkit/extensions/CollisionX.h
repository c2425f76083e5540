#pragma once

#include "engine/core/Vector3.h"

struct Collision;

namespace PellmarkTools::Core::Extensions {

// Helpers on physics contacts.
class CollisionX {
public:
    // The mean of the contact normals, normalized; zero when it is (nearly) zero or there are no
    // contacts.
    static Vector3 GetAverageNormal(const Collision& collision);
    // The mean of the contact points; a contact without points throws std::out_of_range.
    static Vector3 GetAverageCenter(const Collision& collision);
};

}  // namespace PellmarkTools::Core::Extensions
