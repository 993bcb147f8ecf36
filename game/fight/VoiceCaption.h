// The caption of the voice line being said: the speaker's name and the line's text, shown
// while the voice channel plays it and hidden between lines. The texts are the ones the voices
// were spoken from (data/voicelines.json), found by the clip's name.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"
#include "game/fight/VoiceLines.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace engine {
class AudioSource;
class Object;
class Text;
} // namespace engine

namespace game {

class VoiceCaption : public engine::Component {
  public:
    engine::Link<engine::AudioSource> voice; ///< the voice channel of the fight
    engine::Link<engine::Object> panel;      ///< shown while a line plays
    engine::Link<engine::Text> speaker;      ///< the fighter's name
    engine::Link<engine::Text> caption;      ///< the line
    /// The lines file, under the asset folder.
    std::string linesFile = "data/voicelines.json";

    /// Reads the lines file (a missing or bad file leaves every caption empty, logged once).
    void start() override;
    /// Shows the caption of the playing line, hides it when the channel is quiet.
    void update() override;

    /// The speaker and text of a clip, or empty strings for a clip the file does not list.
    std::pair<std::string, std::string> lineOf(const std::string& clip) const;

    static void reflect(engine::TypeBuilder<VoiceCaption> t);

  private:
    std::map<std::string, VoiceLines::Line> lines_;
    std::uint64_t shownRun_ = 0;
};

} // namespace game
