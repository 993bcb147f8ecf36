#include "game/GameComponents.h"

namespace game {

void registerGameComponents() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
}

} // namespace game
