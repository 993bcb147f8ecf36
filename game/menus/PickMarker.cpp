/*
 * Turns a selection screen's pick into colours. Every update asks picked for the current number
 * and recolours the portraits and the confirming button, so the screen need not announce a change,
 * and a withdrawn pick undoes the dimming.
 */
#include "game/menus/PickMarker.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/menus/CampaignFighterManager.h"
#include "game/menus/ChooseCharacter.h"
#include "game/menus/ChooseOponent.h"
#include "game/menus/VersusFighterPick.h"

namespace game {

int PickMarker::picked() const {
    const engine::Object* o = screen.get();
    if (!o) {
        return -1;
    }
    // The first of these components found on the object answers; the later ones are not asked.
    if (const auto* c = o->getComponent<ChooseCharacter>()) {
        return c->pressedFighter();
    }
    if (const auto* c = o->getComponent<ChooseOponent>()) {
        return c->pressedFighter();
    }
    if (const auto* c = o->getComponent<VersusFighterPick>()) {
        return c->pressedFighter();
    }
    if (const auto* c = o->getComponent<CampaignFighterManager>()) {
        return c->pressedButton();
    }
    return -1;
}

void PickMarker::update() {
    const int pick = picked();
    for (std::size_t i = 0; i < portraits.size(); ++i) {
        if (engine::Image* image = portraits[i].get()) {
            // With no pick all portraits stay lit; with pick 2 of four, 0, 1 and 3 are dimmed.
            const bool lit = pick < 0 || static_cast<int>(i) == pick;
            image->color = lit ? engine::Color{} : dimmed;
        }
    }
    if (engine::Image* image = confirm.get()) {
        image->color = pick < 0 ? greyed : engine::Color{};
    }
}

void PickMarker::reflect(engine::TypeBuilder<PickMarker> t) {
    t.field("screen", &PickMarker::screen)
        .field("portraits", &PickMarker::portraits)
        .field("confirm", &PickMarker::confirm)
        .field("dimmed", &PickMarker::dimmed)
        .field("greyed", &PickMarker::greyed);
}

} // namespace game
