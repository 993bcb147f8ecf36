#include "game/fight/Sounds.h"

namespace game {

engine::Link<Sounds> Sounds::instance;

void Sounds::awake() {
    // A bank left from an earlier fight has gone with its scene, so its link is empty.
    if (!instance) {
        instance = this;
    }
}

void Sounds::reflect(engine::TypeBuilder<Sounds> t) {
    t.field("background", &Sounds::background)
        .field("punch", &Sounds::punch)
        .field("broke", &Sounds::broke)
        .field("aplause", &Sounds::aplause)
        .field("block", &Sounds::block)
        .field("specialme", &Sounds::specialme)
        .field("specialai", &Sounds::specialai)
        .field("lose", &Sounds::lose)
        .staticField("instance", &Sounds::instance);
}

} // namespace game
