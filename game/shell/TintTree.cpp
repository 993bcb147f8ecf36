/*
 * Tints an object tree by walking it depth first and multiplying the colour into each sprite and
 * image it meets.
 */
#include "game/shell/TintTree.h"

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace game {
namespace {

engine::Color times(engine::Color a, engine::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace

void tintTree(engine::Object& object, engine::Color colour) {
    if (auto* sprite = object.getComponent<engine::SpriteRenderer>()) {
        // The product replaces the stored colour, so a second call tints again: 0.5 applied twice
        // leaves 0.25.
        sprite->color = times(sprite->color, colour);
    }
    if (auto* image = object.getComponent<engine::Image>()) {
        image->color = times(image->color, colour);
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        tintTree(*object.child(i), colour);
    }
}

} // namespace game
