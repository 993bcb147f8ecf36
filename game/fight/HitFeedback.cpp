/*
 * Turns announced hits into screen effects: a tint on the struck fighter, a camera shake, health
 * trails that lag behind the bars, and a knock-out banner with a camera push-in. Hits arrive
 * during the physics step and are only noted as flags; the frame step then takes the flags, starts
 * the effects and advances their timers. With reduced motion, the trails follow the bars directly,
 * the banner appears at full size and the camera stays at its home position.
 */
#include "game/fight/HitFeedback.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "game/fight/CharacterMovement.h"
#include "game/fight/HealthManager.h"
#include "game/fight/HitEvents.h"
#include "game/shell/PlayerOptions.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Gathers the renderers of the object and, by recursion, of its whole subtree, since a fighter may
// be built from several sprites.
void collectSprites(engine::Object& object,
                    std::vector<engine::Link<engine::SpriteRenderer>>& sprites) {
    if (auto* sprite = object.getComponent<engine::SpriteRenderer>()) {
        sprites.emplace_back(sprite);
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        collectSprites(*object.child(i), sprites);
    }
}

// Rises fast and settles slowly: 0.5 gives 0.75. Input outside 0 to 1 is clamped, so clocks may
// run past their duration and the result stays at 1.
float easeOut(float x) {
    const float c = std::clamp(x, 0.0f, 1.0f);
    return 1.0f - (1.0f - c) * (1.0f - c);
}

} // namespace

void HitFeedback::start() {
    HitEvents::listen(*this, *this);
    if (engine::Camera* cam = camera.get()) {
        // The resting view is taken once; each frame's view is computed from it afresh, so shake
        // offsets never add up.
        cameraHome_ = cam->object().localPosition();
        halfHeightHome_ = cam->halfHeight;
    }
    if (engine::Object* banner = knockOutBanner.get()) {
        banner->setActive(false);
    }
}

void HitFeedback::flash(CharacterMovement& fighter, Watched& watched) {
    // Colours are saved only when no flash is running. A second hit during a flash just restarts
    // its time; saving again would record the tinted colours as the originals and leave the
    // fighter tinted.
    if (watched.flashLeft <= 0.0f) {
        watched.tinted.clear();
        watched.colours.clear();
        collectSprites(fighter.object(), watched.tinted);
        for (const auto& link : watched.tinted) {
            watched.colours.push_back(link->color);
            engine::Color c = link->color;
            link->color = {c.r * flashColor.r, c.g * flashColor.g, c.b * flashColor.b,
                           c.a * flashColor.a};
        }
    }
    watched.flashLeft = flashSeconds;
}

void HitFeedback::endFlash(Watched& watched) {
    for (std::size_t i = 0; i < watched.tinted.size(); ++i) {
        // A sprite may have gone during the flash, so each link is checked; the two lists share
        // their indices.
        if (engine::SpriteRenderer* sprite = watched.tinted[i].get()) {
            sprite->color = watched.colours[i];
        }
    }
    watched.tinted.clear();
    watched.colours.clear();
    watched.flashLeft = 0.0f;
}

void HitFeedback::onHit(const HitEvent& hit) {
    // Noted before the filter below, so the knock-out does not depend on the damage reported.
    if (hit.knockOut) {
        knockOutHeard_ = true;
    }
    if (!hit.landed() || hit.damage <= 0.0f) {
        return;
    }
    Watched* watched = hit.fighter == HealthManager::Player.get() ? &player_
                       : hit.fighter == HealthManager::Ai.get()   ? &ai_
                                                                  : nullptr;
    if (watched) {
        watched->hit = true;
        // Several hits can arrive before the next frame step; one weapon among them makes the
        // whole batch count as a weapon hit.
        watched->weaponHit = watched->weaponHit || hit.what == HitEvent::What::Weapon;
    }
}

void HitFeedback::playHits(CharacterMovement* fighter, Watched& watched, bool motion) {
    const bool hit = watched.hit;
    const bool weapon = watched.weaponHit;
    // The flags are cleared before any early return, so a hit is played once at most and never
    // surfaces in a later frame.
    watched.hit = false;
    watched.weaponHit = false;
    if (!hit || !fighter) {
        return;
    }
    // Every new hit restarts the hold, so during a quick series the trail stays put and shows the
    // total loss.
    watched.trailWait = trailHoldSeconds;
    if (!motion) {
        return;
    }
    const float strength = weapon ? weaponShake : blowShake;
    // A second blow during a shake keeps the stronger one going from the start.
    if (shakeLeft_ <= 0.0f || strength >= shakeStrength_) {
        shakeStrength_ = strength;
    }
    shakeLeft_ = shakeSeconds;
    flash(*fighter, watched);
}

void HitFeedback::updateTrail(engine::Image* trail, engine::Image* bar, Watched& watched,
                              bool motion, float dt) {
    if (!trail || !bar) {
        return;
    }
    const float shown = bar->fillAmount();
    // The trail never sits below the bar: without motion, or once the bar has caught up with it,
    // it simply takes the bar's value.
    if (!motion || trail->fillAmount() <= shown) {
        trail->setFillAmount(shown);
        return;
    }
    if (watched.trailWait > 0.0f) {
        watched.trailWait -= dt;
        return;
    }
    // The drain is per second and stops at the bar. With a rate of 0.5 and a frame of 0.02 s, a
    // trail at 0.80 goes to 0.79.
    trail->setFillAmount(std::max(shown, trail->fillAmount() - trailDrainRate * dt));
}

void HitFeedback::updateCamera(bool motion, float dt) {
    engine::Camera* cam = camera.get();
    if (!cam) {
        return;
    }
    engine::Vec3 at = cameraHome_;
    float halfHeight = halfHeightHome_;
    if (motion && knockOutClock_ >= 0.0f) {
        // A push-in time of zero or less counts as finished at once, which also avoids dividing by
        // zero.
        const float k = easeOut(pushInSeconds > 0.0f ? knockOutClock_ / pushInSeconds : 1.0f);
        engine::Object* a = HealthManager::Player ? &HealthManager::Player->object() : nullptr;
        engine::Object* b = HealthManager::Ai ? &HealthManager::Ai->object() : nullptr;
        if (a && b) {
            const float between = (a->worldPosition().x + b->worldPosition().x) * 0.5f;
            // Towards the fighters, but the floor line keeps its place on the screen: the
            // view closes in from above and from the sides.
            halfHeight = halfHeightHome_ * (1.0f + (pushInZoom - 1.0f) * k);
            at.x += (between - cameraHome_.x) * k;
            // The lower edge is the centre minus the half height, so the centre drops by as much
            // as the half height shrinks. From 5 to 4 with the centre at 0, the centre moves to -1
            // and the edge stays at -5.
            at.y -= (halfHeightHome_ - halfHeight);
        }
    }
    if (motion && shakeLeft_ > 0.0f) {
        shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
        shakeClock_ += dt;
        // Two unrelated frequencies give a rattle that never repeats a straight line; it dies
        // away with the time left.
        const float fade = shakeSeconds > 0.0f ? shakeLeft_ / shakeSeconds : 0.0f;
        // Squaring the fade makes the shake drop quickly: with half the time left, a quarter of
        // the strength remains.
        const float amount = shakeStrength_ * fade * fade;
        at.x += amount * std::sin(shakeClock_ * 71.0f);
        at.y += amount * std::cos(shakeClock_ * 53.0f);
    }
    // Written every frame, even with no effect running, which brings the camera back home after a
    // shake; anything else that moves this camera is overwritten.
    cam->object().setLocalPosition(at);
    cam->halfHeight = halfHeight;
}

void HitFeedback::updateBanner(bool motion, float dt) {
    engine::Object* banner = knockOutBanner.get();
    // A negative clock means no knock-out yet. The first frame starts it at 0 without adding the
    // frame time, so the pop begins at its exact starting scale.
    if (knockOutClock_ < 0.0f && knockOutHeard_) {
        knockOutClock_ = 0.0f;
        if (banner) {
            banner->setActive(true);
        }
    } else if (knockOutClock_ >= 0.0f) {
        knockOutClock_ += dt;
    }
    if (!banner || knockOutClock_ < 0.0f) {
        return;
    }
    float scale = 1.0f;
    if (motion && bannerPopSeconds > 0.0f) {
        // Goes from the pop scale to 1. With a pop scale of 2, halfway through the time the eased
        // value is 0.75 and the scale is 2 - 0.75 = 1.25.
        scale =
            bannerPopScale + (1.0f - bannerPopScale) * easeOut(knockOutClock_ / bannerPopSeconds);
    }
    banner->setLocalScale({scale, scale, 1.0f});
}

void HitFeedback::update() {
    const bool motion = !options_.get(engine().store()).reduceMotion;
    const float dt = engine().time().deltaTime;
    playHits(HealthManager::Player.get(), player_, motion);
    playHits(HealthManager::Ai.get(), ai_, motion);
    for (Watched* w : {&player_, &ai_}) {
        if (w->flashLeft > 0.0f) {
            w->flashLeft -= dt;
            // Switching to reduced motion during a flash ends it at once and restores the colours.
            if (w->flashLeft <= 0.0f || !motion) {
                endFlash(*w);
            }
        }
    }
    updateTrail(playerTrail.get(), playerBar.get(), player_, motion, dt);
    updateTrail(aiTrail.get(), aiBar.get(), ai_, motion, dt);
    // The banner step runs before the camera step because it advances the knock-out clock that the
    // push-in reads.
    updateBanner(motion, dt);
    updateCamera(motion, dt);
}

void HitFeedback::reflect(engine::TypeBuilder<HitFeedback> t) {
    t.field("camera", &HitFeedback::camera)
        .field("blowShake", &HitFeedback::blowShake)
        .field("weaponShake", &HitFeedback::weaponShake)
        .field("shakeSeconds", &HitFeedback::shakeSeconds)
        .field("flashColor", &HitFeedback::flashColor)
        .field("flashSeconds", &HitFeedback::flashSeconds)
        .field("playerTrail", &HitFeedback::playerTrail)
        .field("aiTrail", &HitFeedback::aiTrail)
        .field("playerBar", &HitFeedback::playerBar)
        .field("aiBar", &HitFeedback::aiBar)
        .field("trailHoldSeconds", &HitFeedback::trailHoldSeconds)
        .field("trailDrainRate", &HitFeedback::trailDrainRate)
        .field("knockOutBanner", &HitFeedback::knockOutBanner)
        .field("bannerPopScale", &HitFeedback::bannerPopScale)
        .field("bannerPopSeconds", &HitFeedback::bannerPopSeconds)
        .field("pushInZoom", &HitFeedback::pushInZoom)
        .field("pushInSeconds", &HitFeedback::pushInSeconds);
}

} // namespace game
