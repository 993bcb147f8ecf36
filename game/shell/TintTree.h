// Multiplies one colour into every picture of an object and its children, world sprites and screen
// images alike: a versus fight's second player wears another colour when both players picked
// the same fighter, on the fighter choice, the arena choice and in the fight.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace game {

/// Multiplies `colour` into the colour of every sprite and image of the tree (white leaves a
/// picture as it is).
void tintTree(engine::Object& object, engine::Color colour);

} // namespace game
