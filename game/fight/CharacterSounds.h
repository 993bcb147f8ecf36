// The fighters' voice lines. For now it carries only the two class-wide flags through which
// the voice lines pace the fight; the voice lines themselves arrive with the match.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace game {

class CharacterSounds : public engine::Component {
  public:
    /// The opening lines are done: the fighters take input and decisions from now on.
    static bool gamestarts;
    /// Both closing lines are done: the match controller may show the end panel.
    static bool showpop;

    static void reflect(engine::TypeBuilder<CharacterSounds> t);
};

} // namespace game
