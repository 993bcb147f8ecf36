// The match controller of the fight scene. For now it carries only the class-wide flags that
// pace the fight; the set-up, the fight clock, the end-of-fight flow and the button handlers
// arrive with the match controller itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <string>

namespace game {

class GameManager : public engine::Component {
  public:
    /// The fight is over: a hit took a fighter's health below zero. Class-wide, so it outlives
    /// the scene; the match set-up resets it at the start of every fight.
    static bool gameEnd;
    /// The fight is paused (the pause button toggles it).
    static bool pause;
    /// "none" while the fight runs, then "player" or "ai".
    static std::string winner;

    static void reflect(engine::TypeBuilder<GameManager> t);
};

} // namespace game
