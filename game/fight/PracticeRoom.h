// The practice room: the player's fighter against a dummy that stands, blocks, walks or fights
// as the computer does at a chosen campaign fight. It sits dormant in the fight scene; the
// match set-up wakes it when the practice options asked for a practice fight. Then both
// fighters' health comes back (a moment after the last blow, at once before a blow could knock
// one out), the player's special is ready again at once when the option says so, and the
// blows on the dummy are counted from the fight's hit announcements. Nothing of the fight is
// stored; only the options, which the options screen writes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"
#include "game/fight/HitEvent.h"

namespace engine {
class Text;
}

namespace game {

class PracticeRoom : public engine::Component, public HitListener {
  public:
    /// What the dummy does, as the option stores it.
    enum Dummy { Stands = 0, Blocks = 1, Walks = 2, Fights = 3 };

    engine::Link<engine::Text> counts;     ///< blows on the dummy: landed, blocked, damage
    engine::Link<engine::Text> lastBlow;   ///< the last blow's damage, or "BLOCKED"
    engine::Link<engine::Text> dummyLabel; ///< what the dummy does, for the player
    /// Seconds after a fighter's last blow before its health is full again.
    float refillAfter = 1.0f;
    /// Health at or below which it is full again at once, above the largest blow's damage.
    float refillBelow = 20.0f;

    /// The next fight scene is a practice fight: set by the options screen, taken (and
    /// cleared) by the match set-up, so every other way into the fight stays as it was.
    static bool requested;

    void start() override;
    void update() override;
    void onHit(const HitEvent& hit) override;

    int landed() const { return landed_; }
    int blocked() const { return blocked_; }
    float damage() const { return damage_; }

    static void reflect(engine::TypeBuilder<PracticeRoom> t);

  private:
    void dressDummy();
    void refill(float& health, float& sinceHit) const;
    void showCounts();

    int dummy_ = Stands;
    int level_ = 0;
    bool specialAtOnce_ = false;
    int landed_ = 0;
    int blocked_ = 0;
    float damage_ = 0.0f;
    float playerSinceHit_ = 0.0f;
    float dummySinceHit_ = 0.0f;
    bool countsChanged_ = true;
};

} // namespace game
