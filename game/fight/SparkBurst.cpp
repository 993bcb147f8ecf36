/*
 * Animates a spark and its direct children from a snapshot taken at the start. Each update
 * advances the clock and recomputes the pose from the recorded positions, scales and alphas, not
 * from the previous frame, so rounding does not build up and uneven frame times still end in the
 * same pose.
 */
#include "game/fight/SparkBurst.h"

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "game/shell/PlayerOptions.h"

#include <algorithm>

namespace game {

void SparkBurst::start() {
    still_ = PlayerOptions::read(engine().store()).reduceMotion;
    pieces_.clear();
    auto add = [this](engine::Object& o) {
        Piece p;
        p.object = &o;
        p.sprite = o.getComponent<engine::SpriteRenderer>();
        p.position = o.localPosition();
        p.scale = o.localScale();
        p.alpha = p.sprite ? p.sprite->color.a : 1.0f;
        pieces_.push_back(p);
    };
    // The spark must go in first: both the hiding loop below and the pose treat index 0 as the
    // spark and the rest as shards.
    add(object());
    for (std::size_t i = 0; i < object().childCount(); ++i) {
        add(*object().child(i));
    }
    if (still_) {
        // The still picture of old: the shards stay hidden.
        for (std::size_t i = 1; i < pieces_.size(); ++i) {
            pieces_[i].object->setActive(false);
        }
        return;
    }
    // Applies the small starting size at once, before the first update moves the clock.
    pose(0.0f);
}

void SparkBurst::update() {
    if (still_) {
        return;
    }
    clock_ += engine().time().deltaTime;
    // A length of zero or less goes straight to the end pose, which avoids the division and leaves
    // the pieces at alpha 0.
    pose(seconds > 0.0f ? std::min(1.0f, clock_ / seconds) : 1.0f);
}

void SparkBurst::pose(float progress) {
    // Fast at first, then slowing: progress 0.5 already gives 0.75. With a startScale of 0.4 the
    // spark is then at 0.85 of its full size.
    const float grow = 1.0f - (1.0f - progress) * (1.0f - progress);
    // Fully there for the first half, then gone by the end.
    const float fade = std::clamp(2.0f * (1.0f - progress), 0.0f, 1.0f);
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        Piece& p = pieces_[i];
        engine::Object* o = p.object.get();
        if (!o) {
            continue;
        }
        if (i == 0) {
            const float s = startScale + (1.0f - startScale) * grow;
            o->setLocalScale({p.scale.x * s, p.scale.y * s, p.scale.z});
            engine::Vec3 euler = o->localRotation();
            // The z angle is set, not added to, so it replaces whatever turn about z the spark
            // had.
            euler.z = turnDegrees * grow;
            o->setLocalRotation(euler);
        } else {
            // Offsets are in the spark's own units, which grow with it.
            o->setLocalPosition(p.position * (1.0f + spread * grow));
        }
        if (engine::SpriteRenderer* sprite = p.sprite.get()) {
            sprite->color.a = p.alpha * fade;
        }
    }
}

void SparkBurst::reflect(engine::TypeBuilder<SparkBurst> t) {
    t.field("seconds", &SparkBurst::seconds)
        .field("startScale", &SparkBurst::startScale)
        .field("turnDegrees", &SparkBurst::turnDegrees)
        .field("spread", &SparkBurst::spread);
}

} // namespace game
