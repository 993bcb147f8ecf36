/*
 * Moves each shown overlay to one of its own slots so that it covers as little as possible of the
 * heads and of the overlays placed before it. place() does the work: heads() projects both
 * fighters' head pictures into screen rectangles, each slot is tried by really moving the overlay
 * there and measuring the overlap, and the final rectangle joins the taken ones for the next
 * overlay. The order of `overlays` is therefore their priority. `chosen_` carries each overlay's
 * slot from one placing to the next, matched by index.
 */
#include "game/fight/OverlayPlacer.h"

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/fight/CharacterMovement.h"
#include "game/fight/HealthManager.h"
#include "game/fight/OverlaySlots.h"

#include <algorithm>
#include <limits>

namespace game {
namespace {

// Walks down one child name per step: "Torso/Head" looks up "Torso", then "Head" under it. Empty
// names are skipped, so an empty path gives `root` itself and a doubled or trailing slash does no
// harm. A name that isn't found ends the walk with null.
engine::Object* childAt(engine::Object& root, const std::string& path) {
    engine::Object* at = &root;
    std::size_t from = 0;
    while (at && from <= path.size()) {
        const std::size_t slash = path.find('/', from);
        const std::string name =
            path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        at = name.empty() ? at : at->findChild(name);
        if (slash == std::string::npos) {
            break;
        }
        from = slash + 1;
    }
    return at;
}

/// The screen rectangle a shown picture of the world is drawn in; empty when none is drawn.
bool drawnRect(const engine::Camera& camera, const engine::Screen& screen,
               engine::SpriteRenderer* sprite, engine::ScreenRect& out) {
    // `out` is left untouched when this returns false, so read it only after true.
    if (!sprite || !sprite->object().activeInHierarchy() || !sprite->sprite) {
        return false;
    }
    const engine::LocalBounds b = sprite->localBounds();
    const engine::Placement place = sprite->object().placement();
    // Start from the far ends so that the first corner replaces all four. lowest() is needed for
    // the maxima: min() of a float is the smallest positive value, not the most negative.
    float left = std::numeric_limits<float>::max(), top = left;
    float right = std::numeric_limits<float>::lowest(), bottom = right;
    // All four corners are projected because a turned or mirrored placement can make any of them
    // the outermost; the result is the upright box around them.
    for (engine::Vec2 corner : {engine::Vec2{b.left, b.bottom}, engine::Vec2{b.right, b.bottom},
                                engine::Vec2{b.left, b.top}, engine::Vec2{b.right, b.top}}) {
        const engine::Vec2 world = place.apply(corner);
        const engine::Vec2 px = camera.worldToScreen({world.x, world.y, 0.0f}, screen);
        left = std::min(left, px.x);
        right = std::max(right, px.x);
        top = std::min(top, px.y);
        bottom = std::max(bottom, px.y);
    }
    out = {left, top, right - left, bottom - top};
    return true;
}

/// The area two rectangles share, in square pixels.
float shared(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    // Both sides must be positive before multiplying: rectangles apart on both axes give two
    // negative lengths, whose product would look like an overlap. Spans 0 to 100 and 80 to 180
    // share 20; rectangles that merely touch share 0 and count as clear.
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

} // namespace

void OverlayPlacer::start() {
    chosen_.assign(overlays.size(), -1);
    place();
    routine_ = world().startRoutine(*this, [this](engine::Routine&) {
        place();
        return true;
    });
}

// Walks the path again when the slot holds another fighter or its picture link is empty, so a head
// that isn't found is searched for on each call. While the picture link holds, a changed
// `headPath` goes unnoticed.
engine::SpriteRenderer* OverlayPlacer::headOf(Head& head, engine::Object& fighter) const {
    if (head.fighter.get() != &fighter || !head.picture) {
        engine::Object* found = childAt(fighter, headPath);
        head.fighter = &fighter;
        head.picture = found ? found->getComponent<engine::SpriteRenderer>() : nullptr;
    }
    return head.picture.get();
}

std::vector<engine::ScreenRect> OverlayPlacer::heads() {
    std::vector<engine::ScreenRect> found;
    const engine::Camera* camera = engine::Camera::main(world());
    const engine::Screen& screen = engine::screenOf(engine());
    // With no usable camera the list is empty, and the overlays then keep clear only of each
    // other.
    if (!camera || !camera->canProject(screen)) {
        return found;
    }
    CharacterMovement* fighters[2] = {HealthManager::Player.get(), HealthManager::Ai.get()};
    for (int i = 0; i < 2; ++i) {
        engine::ScreenRect r;
        if (fighters[i] &&
            drawnRect(*camera, screen, headOf(heads_[i], fighters[i]->object()), r)) {
            // The margin goes on all four sides, hence twice in the sizes: with 12, a head at 100,
            // 50 of 40 by 40 becomes 88, 38 of 64 by 64.
            found.push_back({r.x - headMargin, r.y - headMargin, r.width + 2.0f * headMargin,
                             r.height + 2.0f * headMargin});
        }
    }
    return found;
}

void OverlayPlacer::place() {
    // `overlays` may have changed length since the last placing; new entries start at -1, the
    // others keep their slot.
    chosen_.resize(overlays.size(), -1);
    std::vector<engine::ScreenRect> taken;
    bool headsTaken = false;
    for (std::size_t i = 0; i < overlays.size(); ++i) {
        engine::Object* overlay = overlays[i].get();
        // `chosen_` is kept while hidden, so on its return the overlay tries its former slot
        // first.
        if (!overlay || !overlay->activeInHierarchy()) {
            continue; // a hidden overlay takes no room
        }
        auto* rect = overlay->getComponent<engine::RectTransform>();
        auto* places = overlay->getComponent<OverlaySlots>();
        if (!rect || !places || places->slots.empty()) {
            continue;
        }
        // The heads are found only when something is shown to keep off them: most frames
        // show no caption, banner or notice.
        if (!headsTaken) {
            taken = heads();
            headsTaken = true;
        }
        const std::vector<engine::Vec2>& slots = places->slots;
        // Measuring moves the overlay: the rectangle is left on the last slot tried, so the final
        // position must be set again afterwards. Overlaps are added up per taken rectangle, so an
        // area shared with two of them counts twice.
        auto coverAt = [&](std::size_t slot) {
            rect->anchoredPosition = slots[slot];
            const engine::ScreenRect r = rect->screenRect();
            float covered = 0.0f;
            for (const engine::ScreenRect& t : taken) {
                covered += shared(r, t);
            }
            return covered;
        };
        // The place it stands on while that stays clear, else the first clear one in order of
        // preference, else the one that covers the least.
        int best = -1;
        float least = std::numeric_limits<float>::max();
        const int current = chosen_[i];
        // The remembered slot is checked against the list's present length, as the list may have
        // become shorter.
        if (current >= 0 && static_cast<std::size_t>(current) < slots.size() &&
            coverAt(static_cast<std::size_t>(current)) <= 0.0f) {
            best = current;
        }
        // Skipped when the current slot is clear. Otherwise `chosen_` follows the least covered
        // slot so far, and `best` is set only by a clear one, which ends the search. Covers of
        // 300, 120 and 200 leave `best` at -1 and `chosen_` at 1; equal covers keep the earlier
        // slot.
        for (std::size_t s = 0; best < 0 && s < slots.size(); ++s) {
            const float covered = coverAt(s);
            if (covered <= 0.0f) {
                best = static_cast<int>(s);
            } else if (covered < least) {
                least = covered;
                chosen_[i] = static_cast<int>(s);
            }
        }
        if (best >= 0) {
            chosen_[i] = best;
        }
        // Undoes the trial moves. This has to come before the rectangle is recorded, or later
        // overlays would avoid the wrong area.
        rect->anchoredPosition = slots[static_cast<std::size_t>(std::max(0, chosen_[i]))];
        taken.push_back(rect->screenRect());
    }
}

void OverlayPlacer::reflect(engine::TypeBuilder<OverlayPlacer> t) {
    t.field("overlays", &OverlayPlacer::overlays)
        .field("headPath", &OverlayPlacer::headPath)
        .field("headMargin", &OverlayPlacer::headMargin)
        .method("place", &OverlayPlacer::place);
}

} // namespace game
