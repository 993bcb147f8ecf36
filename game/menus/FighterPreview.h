// The preview-and-card swap the three fighter selection screens share: hide the fighter shown
// before, show the one pressed, and put its description card up.
#pragma once

#include "engine/core/Link.h"

#include <vector>

namespace engine {
class Image;
class Object;
struct Sprite;
} // namespace engine

namespace game {

/// Hides `previews[shown]` (when `shown` is a position of the list), shows `previews[index]`
/// and puts `descriptions[index]` on `card`. The caller has checked that `index` is a position
/// of both lists; empty links and a null card are skipped.
void showFighterPreview(const std::vector<engine::Link<engine::Object>>& previews,
                        const std::vector<const engine::Sprite*>& descriptions, engine::Image* card,
                        int shown, int index);

} // namespace game
