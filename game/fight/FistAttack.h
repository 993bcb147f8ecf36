// Marks a hit box with the fighter it belongs to. It has no behaviour: the fighter that is hit
// judges the contact, never the hit box.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"

namespace engine {
class Object;
}

namespace game {

class FistAttack : public engine::Component {
  public:
    /// The fighter the hit box belongs to (set in the template).
    engine::Link<engine::Object> owner;

    void start() override {}
    void update() override {}

    static void reflect(engine::TypeBuilder<FistAttack> t) { t.field("owner", &FistAttack::owner); }
};

} // namespace game
