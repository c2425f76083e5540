/*
 * Averages the normals or the points of a collision's contacts.
 */
#include "toolkit/extensions/CollisionX.h"

#include <stdexcept>

#include "engine/physics/Collision.h"

namespace PellmarkTools::Core::Extensions {

Vector3 CollisionX::GetAverageNormal(const Collision& collision) {
    Vector3 sum;
    for (const ContactPoint& c : collision.contacts) sum = sum + c.normal;
    // Dividing first makes the threshold below apply to the mean, whatever the number of contacts.
    if (!collision.contacts.empty()) sum = sum / static_cast<float>(collision.contacts.size());
    // Opposite normals such as (0,1,0) and (0,-1,0) cancel out and leave no direction to
    // normalize.
    if (sum.Magnitude() <= 0.00001f) return Vector3::Zero();
    return sum.Normalized();
}

Vector3 CollisionX::GetAverageCenter(const Collision& collision) {
    // Without points the mean would divide by zero.
    if (collision.contacts.empty())
        throw std::out_of_range("GetAverageCenter of a contact without points");
    Vector3 sum;
    for (const ContactPoint& c : collision.contacts) sum = sum + c.point;
    return sum / static_cast<float>(collision.contacts.size());
}

}  // namespace PellmarkTools::Core::Extensions
