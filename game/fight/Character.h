// A fighter component with no data and no behaviour of its own; fighter templates may carry
// it, and nothing refers to it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace game {

class Character : public engine::Component {
  public:
    void start() override {}
    void update() override {}

    static void reflect(engine::TypeBuilder<Character>) {}
};

} // namespace game
