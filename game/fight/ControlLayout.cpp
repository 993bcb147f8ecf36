/*
 * Places the fight's controls for the chosen hand and size, and fades them as they are pressed,
 * released or hidden. start() records each control's scene layout, and relayout() works from that
 * record, never from the current rectangles, so repeated changes do not add up. update() then runs
 * each frame: it lays out again only when an option changed, lets noticeWhoPlays() decide whether
 * the controls are hidden, and moves each control's opacity towards its target.
 */
#include "game/fight/ControlLayout.h"

#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/fight/KeyboardControls.h"
#include "game/shell/PlayerOptions.h"

#include <algorithm>

namespace game {
namespace {

// Walks the control and its children, filling both lists in step: `alphas[i]` is the scene opacity
// of `images[i]`. update() relies on the matching indices.
void collectImages(engine::Object& object, std::vector<engine::Link<engine::Image>>& images,
                   std::vector<float>& alphas) {
    if (auto* image = object.getComponent<engine::Image>()) {
        images.emplace_back(image);
        alphas.push_back(image->color.a);
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        collectImages(*object.child(i), images, alphas);
    }
}

// Flips a fraction of the width and leaves the height: 0.25 becomes 0.75, and the left edge at 0
// becomes the right edge at 1.
engine::Vec2 mirrored(engine::Vec2 fraction) {
    return {1.0f - fraction.x, fraction.y};
}

} // namespace

void ControlLayout::start() {
    placed_.clear();
    for (const auto& link : controls) {
        engine::Object* control = link.get();
        auto* rect = control ? control->getComponent<engine::RectTransform>() : nullptr;
        if (!rect) {
            continue;
        }
        Placed p;
        p.object = control;
        p.rect = rect;
        p.anchorMin = rect->anchorMin;
        p.anchorMax = rect->anchorMax;
        p.pivot = rect->pivot;
        p.anchoredPosition = rect->anchoredPosition;
        p.scale = control->localScale();
        collectImages(*control, p.images, p.imageAlphas);
        placed_.push_back(std::move(p));
    }
    // Forces the first layout even if the options equal the members' initial values. Calling
    // update() at once puts the controls in place without waiting for the next frame.
    laidOut_ = false;
    update();
}

float ControlLayout::sizeScale(int size) const {
    // A size outside the list, as well as an empty list, leaves the controls at their scene size.
    if (size >= 0 && static_cast<std::size_t>(size) < sizeSteps.size()) {
        return sizeSteps[static_cast<std::size_t>(size)];
    }
    return 1.0f;
}

void ControlLayout::relayout(bool leftHanded, int size) {
    const float s = sizeScale(size);
    for (Placed& p : placed_) {
        engine::RectTransform* rect = p.rect.get();
        engine::Object* object = p.object.get();
        if (!rect || !object) {
            continue;
        }
        // Scaling the offset from the corner with the control keeps the band's shape: the
        // gaps between controls and their distance from the screen's edges scale alike.
        engine::Vec2 at = p.anchoredPosition * s;
        // The right-handed values are put back first, so switching from left to right undoes the
        // mirroring.
        rect->anchorMin = p.anchorMin;
        rect->anchorMax = p.anchorMax;
        rect->pivot = p.pivot;
        if (leftHanded && followHandedness) {
            rect->anchorMin = mirrored(p.anchorMin);
            rect->anchorMax = mirrored(p.anchorMax);
            rect->pivot = mirrored(p.pivot);
            // The offset is measured from the anchor, so it must turn with it. At scale 1.5, an
            // offset of 100 from the left edge becomes 150, and mirrored it is -150 from the right
            // edge.
            at.x = -at.x;
        }
        rect->anchoredPosition = at;
        object->setLocalScale({p.scale.x * s, p.scale.y * s, p.scale.z});
    }
    leftHanded_ = leftHanded;
    size_ = size;
    laidOut_ = true;
}

// A touch wins over keys or pad in the same frame, because the loop returns before they are looked
// at. With no input at all, the last state stays.
void ControlLayout::noticeWhoPlays(bool hideWithPad) {
    if (!hideWithPad) {
        hidden_ = false;
        return;
    }
    const engine::Input& input = engine().input();
    for (const engine::PointerRecord& event : input.pointerEvents()) {
        // The keys' own presses carry ids from KeyboardControls::kJumpPointer up; anything
        // below is a finger or the mouse.
        if (event.type == engine::InputEvent::Type::PointerDown &&
            event.pointerId < KeyboardControls::kJumpPointer) {
            hidden_ = false;
            return;
        }
    }
    if (input.keysOrPadActive()) {
        hidden_ = true;
    }
}

void ControlLayout::update() {
    const PlayerOptions& options = options_.get(engine().store());
    if (!laidOut_ || options.leftHanded != leftHanded_ || options.controlSize != size_) {
        relayout(options.leftHanded, options.controlSize);
    }
    noticeWhoPlays(options.hideWithPad);

    const auto* ui = engine().system<engine::UiSystem>();
    // The share of the full fade covered this frame: 0.03 s of a 0.15 s fade is 0.2, so five such
    // frames go from 0 to 1. A fade time of 0 gives 1, which reaches any target at once.
    const float step = fadeSeconds > 0.0f ? engine().time().deltaTime / fadeSeconds : 1.0f;
    for (Placed& p : placed_) {
        engine::Object* object = p.object.get();
        if (!object) {
            continue;
        }
        // A key's tap lights its control for a moment (KeyboardControls): it looks held then,
        // opaque as under a finger, not just tinted at rest's opacity.
        const auto* button = p.button.of(object);
        const bool held = (ui && ui->holds(*object)) || (button && button->lit());
        // Hidden comes before held: a control pressed by a key stays faded out while the pad or
        // keyboard is in use.
        const float target = hidden_ ? 0.0f : held ? 1.0f : options.controlOpacity;
        // A press shows at once; fading back to rest and hiding take a moment.
        if (held && !hidden_) {
            p.alpha = target;
        } else if (p.alpha < target) {
            // Clamped to the target so the fade does not overshoot and swing around it: from 0.9
            // with a step of 0.2 it stops at 1.
            p.alpha = std::min(target, p.alpha + step);
        } else {
            p.alpha = std::max(target, p.alpha - step);
        }
        for (std::size_t i = 0; i < p.images.size(); ++i) {
            if (engine::Image* image = p.images[i].get()) {
                // Multiplies the recorded scene opacity, not the current one, which would shrink
                // frame by frame. An image drawn at 0.5 in the scene shows at 0.3 when the fade is
                // 0.6.
                image->color.a = p.imageAlphas[i] * p.alpha;
            }
        }
    }
}

void ControlLayout::reflect(engine::TypeBuilder<ControlLayout> t) {
    t.field("controls", &ControlLayout::controls)
        .field("sizeSteps", &ControlLayout::sizeSteps)
        .field("fadeSeconds", &ControlLayout::fadeSeconds)
        .field("followHandedness", &ControlLayout::followHandedness);
}

} // namespace game
