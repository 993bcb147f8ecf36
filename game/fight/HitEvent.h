// One judged contact on a fighter's body, announced by the fighter that judged it: a punch, a
// kick or a weapon that landed, or one that the block held, and whether it knocked the fighter
// out. The fight's own rules (damage, reactions, sparks, sounds) stay in the fighter's hit
// judgement; everything that only reacts to a hit (the shake and flash, the health trails,
// the knock-out banner, the results' counts) listens here instead of watching health or
// looking for sparks every frame.
//
// Listeners are told in the order they started listening, inside the physics step that judged
// the contact, after the fighter has taken the damage and shown its spark. A listener only
// notes what it needs: it must not change the fight (its own effects run in its frame step).
#pragma once

#include "engine/core/Link.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {
class Object;
}

namespace game {

class CharacterMovement;

struct HitEvent {
    enum class What { Punch, Kick, Weapon };

    /// Who was hit (or blocked), and by whom (its opponent; null outside a match).
    CharacterMovement* fighter = nullptr;
    CharacterMovement* by = nullptr;
    What what = What::Punch;
    /// The touching object's name: the weapon ("ZorbatunWep(Clone)") or the hit box.
    std::string source;
    /// Where the contact was: the weapon's or the hit box's position, where the spark shows.
    engine::Vec3 at;
    /// The spark shown for it (hit or block effect), while it lasts.
    engine::Link<engine::Object> spark;
    /// Held by the block: nothing was taken.
    bool blocked = false;
    /// Health taken by this hit, and what is left.
    float damage = 0.0f;
    float healthAfter = 0.0f;
    /// This hit took the fighter below 0: the knock-out. Told once per fighter and fight;
    /// hits on a fighter already down are still told, without it.
    bool knockOut = false;

    bool landed() const { return !blocked; }
};

class HitListener {
  public:
    virtual void onHit(const HitEvent& hit) = 0;

  protected:
    ~HitListener() = default;
};

} // namespace game
