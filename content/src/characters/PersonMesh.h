#pragma once

#include <memory>

struct CharacterLook;
class Mesh;

// The skinned mesh of one skin: a rounded, big-headed figure built on PersonSkeleton's rest
// pose (capsule limbs, a soft box torso, a round head with hair and face), each part following
// one bone rigidly, plus the skin's signature shapes. Vertex-coloured, for the prop material.
class PersonMesh {
public:
    // Builds the mesh with bone weights and bind poses (indexed like PersonSkeleton::Bones).
    static std::shared_ptr<Mesh> Build(const CharacterLook& pLook);
};
