#pragma once

#include <string>

#include "game/characters/Character.h"
#include "game/characters/CharacterTypes.h"

class CharacterManager;
class GameObject;

// The people of the rooms as content: the skinned meshes of the 18 skins ("mesh/characters/
// <Kind>"), the five controllers, one character template per idle behaviour
// ("characters/<Behaviour>", a Character with both skeletons, ragdoll bodies, colliders and
// joints, the four effects and the skins' own effects) and the preview model the character shop
// copies ("characters/Skin", a CharacterSkin). Characters live on their own layer
// (ContentLayers::kCharacters).
class CharacterCatalog {
public:
    // The template of a behaviour ("characters/Sitting").
    static std::string TemplateName(Character::Actions pAction);
    // The mesh asset of a kind ("mesh/characters/Robber").
    static std::string MeshName(CharacterTypes pKind);
    // The preview model's template.
    static constexpr const char* kSkinTemplate = "characters/Skin";

    // Adds the mesh source and registers the controllers (once per engine; again is harmless).
    static void RegisterAssets();
    // Registers the six templates in the current engine (again replaces them).
    static void RegisterTemplates();
    // Fills a collection: every kind with a model, in kind order, the rewarded-only ones, the
    // base kinds, the prices and the preview model.
    static void FillCollection(CharacterManager& pCollection);

    // Hit points of a placed character and seconds it lies before getting up.
    static constexpr float kHitPoints = 100.0f;
    static constexpr float kGetupDelay = 1.6f;
};
