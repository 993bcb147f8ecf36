// What makes a blow felt, drawn on top of the fight without touching it: the camera shakes
// with every hit (harder for a weapon or a special than for a punch or a kick), the fighter
// hit flashes red for a moment, each health bar shows the part just lost as a pale trail that
// drains away behind the bar, and a knock-out brings a banner and a short push-in of the
// camera towards the two fighters.
//
// It only looks: it hears of each hit from the fight's announcements (HitEvents) and plays
// its effects in its next frame step, the camera moves after the walls were placed from it,
// and nothing here draws from the game's random numbers, so the fight's course, clock and
// stored values are the same with every effect switched off ("ReduceMotion"), which is what
// that option does.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "game/fight/HitEvent.h"
#include "game/shell/PlayerOptions.h"

#include <vector>

namespace engine {
class Camera;
class Image;
class Object;
class SpriteRenderer;
} // namespace engine

namespace game {

class CharacterMovement;

class HitFeedback : public engine::Component, public HitListener {
  public:
    engine::Link<engine::Camera> camera;
    /// Shake amplitude in world units for a punch or kick, and for a weapon or special.
    float blowShake = 0.07f;
    float weaponShake = 0.2f;
    float shakeSeconds = 0.25f;
    /// The tint a hit fighter is drawn in, and for how long.
    engine::Color flashColor{1.0f, 0.4f, 0.4f, 1.0f};
    float flashSeconds = 0.12f;
    /// The lost-health trails behind the player's and the opponent's bars, and their bars.
    engine::Link<engine::Image> playerTrail;
    engine::Link<engine::Image> aiTrail;
    engine::Link<engine::Image> playerBar;
    engine::Link<engine::Image> aiBar;
    /// A trail waits this long after the last drop, then drains at this rate (fill per second).
    float trailHoldSeconds = 0.45f;
    float trailDrainRate = 0.5f;
    /// The knock-out banner, shown at the knock-out; it pops in from `bannerPopScale`.
    engine::Link<engine::Object> knockOutBanner;
    float bannerPopScale = 1.8f;
    float bannerPopSeconds = 0.25f;
    /// The push-in: the view's half height shrinks by this factor over `pushInSeconds`,
    /// centred between the fighters.
    float pushInZoom = 0.8f;
    float pushInSeconds = 0.6f;

    void start() override;
    void update() override;
    void onHit(const HitEvent& hit) override;

    static void reflect(engine::TypeBuilder<HitFeedback> t);

  private:
    StoredOptions options_;
    struct Watched {
        /// Hits heard since the last frame step: any, and whether one was a weapon.
        bool hit = false;
        bool weaponHit = false;
        float flashLeft = 0.0f;
        std::vector<engine::Link<engine::SpriteRenderer>> tinted;
        std::vector<engine::Color> colours;
        float trailWait = 0.0f;
    };

    void playHits(CharacterMovement* fighter, Watched& watched, bool motion);
    void flash(CharacterMovement& fighter, Watched& watched);
    void endFlash(Watched& watched);
    void updateTrail(engine::Image* trail, engine::Image* bar, Watched& watched, bool motion,
                     float dt);
    void updateCamera(bool motion, float dt);
    void updateBanner(bool motion, float dt);

    Watched player_;
    Watched ai_;
    engine::Vec3 cameraHome_;
    float halfHeightHome_ = 0.0f;
    float shakeLeft_ = 0.0f;
    float shakeStrength_ = 0.0f;
    float shakeClock_ = 0.0f;
    bool knockOutHeard_ = false;
    float knockOutClock_ = -1.0f; ///< seconds since the knock-out; negative before it
};

} // namespace game
