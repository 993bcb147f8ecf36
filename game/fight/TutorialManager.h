// The four-screen tutorial over the first campaign fight, until the player has once gone
// through it. A tap anywhere fades the current screen out and brings the next one 0.3 s
// later; the fourth tap ends the tutorial 0.2 s later and remembers it in the store. While it
// is open the fight music plays on the tutorial's own player and the fight waits: the voice
// lines start only once `tutorialCompleted` is set.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"

#include <string>

namespace engine {
class AudioSource;
class Object;
} // namespace engine

namespace game {

class TutorialManager : public engine::Component {
  public:
    engine::Link<engine::Object> screen1;     ///< first screen, with its fade-out animator
    engine::Link<engine::Object> screen2;     ///< second screen
    engine::Link<engine::Object> screen3;     ///< third screen
    engine::Link<engine::Object> screen4;     ///< fourth screen
    engine::Link<engine::AudioSource> audioS; ///< own player: the tutorial's music
    std::string volume;                       ///< copy of the sound setting
    /// The tutorial is over or not needed: the opening voice lines may play. Decided afresh
    /// each time the component is created.
    static bool tutorialCompleted;
    /// The fight scene of a mode that never teaches (two players on one device): the
    /// tutorial counts as done whatever the store says.
    bool neverTeaches = false;
    bool anim1 = false; ///< screen 1 has been tapped away
    bool anim2 = false; ///< screen 2 has been tapped away
    bool anim3 = false; ///< screen 3 has been tapped away
    bool anim4 = false; ///< screen 4 has been tapped away

    /// Decides whether the tutorial is needed and opens its first screen. Runs before any
    /// start step of the scene, so the voice lines already see the decision.
    void awake() override;
    /// One tap (or Enter), one step.
    void update() override;

    /// Show the next screen (called by name 0.3 s after a tap).
    void screenTwoEnable();
    void screenThreeEnable();
    void screenFourEnable();
    /// Ends the tutorial and remembers it (called by name 0.2 s after the fourth tap).
    void finishTutorial();

    static void reflect(engine::TypeBuilder<TutorialManager> t);

  private:
    bool enterPressed() const;
    void hideScreens();
    void fadeOut(const engine::Link<engine::Object>& screen, const char* trigger);
};

} // namespace game
