#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class Rigidbody;

// A physical piece of a broken prop, added to each piece at the prop's creation; later
// explosions push it.
class BreakableShatter : public Component {
    RUBBLE_COMPONENT(BreakableShatter)

public:
    // Changes the piece's velocity by the vector at once, whatever its mass.
    void AddForce(const Vector3& pForce);
    // Applies an explosion force: centre, strength, radius, upward modifier 5, as a force.
    void Explode(const Vector3& pPosition, float pForce, float pRadius);
    Rigidbody* body() const { return _rb.Get(); }

protected:
    void Awake() override;

private:
    Ref<Rigidbody> _rb;
};
