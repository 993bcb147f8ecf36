/*
 * Switches one preview off and another on, then changes the card's picture.
 */
#include "game/menus/FighterPreview.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace game {

void showFighterPreview(const std::vector<engine::Link<engine::Object>>& previews,
                        const std::vector<const engine::Sprite*>& descriptions, engine::Image* card,
                        int shown, int index) {
    // Hiding comes before showing so that pressing the same fighter twice, with shown and index
    // both 3, leaves its preview visible.
    if (shown >= 0 && shown < static_cast<int>(previews.size()) && previews[shown]) {
        previews[shown]->setActive(false);
    }
    if (previews[index]) {
        previews[index]->setActive(true);
    }
    if (card) {
        card->sprite = descriptions[index];
    }
}

} // namespace game
