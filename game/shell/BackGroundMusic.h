// The menu music: plays its clip in a loop on the menu screens, lives on across scene loads,
// ends itself when the fight, the campaign map or the intro screen is entered, and follows
// the sound setting while it runs.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"

namespace engine {
class AudioSource;
struct AudioClip;
} // namespace engine

namespace game {

class BackGroundMusic : public engine::Component {
  public:
    const engine::AudioClip* menu = nullptr;

    void awake() override;
    void update() override;

    static void reflect(engine::TypeBuilder<BackGroundMusic> t);

  private:
    engine::AudioSource* audio() const;

    /// The music object alive now; one at a time.
    static engine::Link<BackGroundMusic> instance;
};

} // namespace game
