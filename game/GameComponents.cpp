#include "game/GameComponents.h"

#include "engine/core/Reflection.h"
#include "game/services/PlayServices.h"
#include "game/shell/BackGroundMusic.h"
#include "game/shell/Sounds.h"

namespace game {

// Every game component is registered here by its class name, the name scene data uses.
void registerGameComponents() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    auto& registry = engine::TypeRegistry::instance();
    Sounds::reflect(registry.add<Sounds>("Sounds"));
    BackGroundMusic::reflect(registry.add<BackGroundMusic>("BackGroundMusic"));
    PlayServices::reflect(registry.add<PlayServices>("PlayServices"));
}

} // namespace game
