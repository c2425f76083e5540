#include "game/destruction/SuperBomb.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "game/flow/GameManager.h"
#include "game/throwing/Explosive.h"
#include "toolkit/audio/AudioManager.h"
#include "toolkit/audio/Sounds.h"

RUBBLE_REGISTER_COMPONENT(SuperBomb, Breakable, [](TypeInfo& t) {
    t.Field("explosionForce", &SuperBomb::explosionForce)
        .Field("explosionRadius", &SuperBomb::explosionRadius)
        .Field("damage", &SuperBomb::damage);
})

void SuperBomb::Break() {
    // A bomb blasts once; a group cascade that comes back to it ends here.
    if (broke()) return;
    Breakable::Break();
    if (GameManager* gm = GameManager::instance()) gm->Vibrate(HapticType::HeavyImpact);
    using PellmarkTools::AudioManager::AudioManager;
    if (AudioManager* audio = AudioManager::Instance())
        audio->Play(PellmarkTools::AudioManager::SFX_Explosion::Explosion,
                    Explosive::ExplosionVolume(damage), AudioManager::kDefault);
    Transform* t = _transform.Get();
    Explosive::Blast(t ? t->Position() : transform().Position(), damage, explosionForce,
                     explosionRadius);
}

void SuperBomb::Awake() {
    Breakable::Awake();
    _transform = &transform();
}
