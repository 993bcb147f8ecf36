// The fight scene's sound bank: the shared clips of the fight, reachable through a class-wide
// link while the fight scene is loaded.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"

#include <vector>

namespace engine {
struct AudioClip;
}

namespace game {

class Sounds : public engine::Component {
  public:
    /// The current sound bank; empty once the fight scene is gone.
    static engine::Link<Sounds> instance;

    const engine::AudioClip* background = nullptr; ///< fight music, also the tutorial's
    std::vector<const engine::AudioClip*> punch;   ///< punch and kick sounds; three are used
    const engine::AudioClip* broke = nullptr;      ///< a weapon hit
    const engine::AudioClip* aplause = nullptr;    ///< result sound of a won fight
    const engine::AudioClip* block = nullptr;      ///< a blocked hit
    const engine::AudioClip* specialme = nullptr;  ///< the player's special attack
    const engine::AudioClip* specialai = nullptr;  ///< the computer's special attack
    const engine::AudioClip* lose = nullptr;       ///< result sound of a lost fight

    void awake() override;

    static void reflect(engine::TypeBuilder<Sounds> t);
};

} // namespace game
