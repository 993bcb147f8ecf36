// The fighters' voice lines, and through two class-wide flags the pacing of the whole fight.
// Before the fight each fighter says its opening line, the player's first; when both have
// ended `gamestarts` lets the fight begin. After the knock-out each says a win or lose line,
// the player's first; when both have ended `showpop` lets the end panel appear. With the sound
// off nothing is said: the fight begins once the tutorial is out of the way, and the end panel
// does not wait.
//
// The lines play on this component's own audio player (the voice channel), never on the match
// controller's, which stops its own player every frame while the closing lines run.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace engine {
class AudioSource;
struct AudioClip;
} // namespace engine

namespace game {

class CharacterSounds : public engine::Component {
  public:
    std::vector<const engine::AudioClip*> charstart; ///< opening lines, by roster index
    std::vector<const engine::AudioClip*> charwin;   ///< win lines, by roster index
    std::vector<const engine::AudioClip*> charlose;  ///< lose lines, by roster index
    engine::Link<engine::AudioSource> player;        ///< the voice channel (start-up)
    int charfighter = 0;                             ///< roster index of the player's fighter
    int charoponent = 0;                             ///< roster index of the opponent
    bool startedloop = false; ///< the opponent's opening line has been started
    bool endloop = false;     ///< the player's fighter's closing line has been started
    bool finalloop = false;   ///< the opponent's closing line has been started
    /// Both closing lines are done: the match controller may show the end panel.
    static bool showpop;
    /// The opening lines are done: the fighters take input and decisions from now on.
    static bool gamestarts;
    std::string volumeoffon;        ///< copy of the sound setting
    bool tutorialCompleted = false; ///< copy of the tutorial's class-wide flag
    bool firstcharsound = false;    ///< the player's opening line is still to be started
    /// A versus fight: the lines are the two players' picks (scene data).
    bool versus = false;

    /// Clears the flags, reads the fighters and starts the first opening line if it may.
    void start() override;
    /// Starts each next line once the voice channel is idle.
    void update() override;

    static void reflect(engine::TypeBuilder<CharacterSounds> t);

  private:
    bool voiceIdle() const;
    /// Plays the line of a fighter from one of the lists; a missing line is skipped silently.
    void say(const std::vector<const engine::AudioClip*>& lines, int index);
};

} // namespace game
