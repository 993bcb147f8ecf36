// The first-fight tutorial. For now it carries only its class-wide flag; the overlay itself
// arrives with the match.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace game {

class TutorialManager : public engine::Component {
  public:
    /// The tutorial is over or not needed: the opening voice lines may play.
    static bool tutorialCompleted;

    static void reflect(engine::TypeBuilder<TutorialManager> t);
};

} // namespace game
