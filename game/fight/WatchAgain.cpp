#include "game/fight/WatchAgain.h"

#include "engine/core/Object.h"
#include "engine/runtime/ReplayDesk.h"

namespace game {

void WatchAgain::start() {
    // Decided once, when the panel first shows: a fight watched again shows the panel as it
    // was played, the button with it.
    auto* desk = engine().service<engine::ReplayDesk>();
    if (!desk || !desk->canWatchAgain()) {
        object().setActive(false);
    }
}

void WatchAgain::watchAgainBtn() {
    if (auto* desk = engine().service<engine::ReplayDesk>()) {
        desk->watchAgain();
    }
}

void WatchAgain::reflect(engine::TypeBuilder<WatchAgain> t) {
    t.method("watchAgainBtn", &WatchAgain::watchAgainBtn);
}

} // namespace game
