// Hands the player's music, effects and voice volumes to the audio system's groups, looked
// at every frame, so a slider moved on the settings screen is heard at once. One sits in every
// scene that makes sound. The sound switch ("SoundOFFON") keeps its own meaning: with it off
// nothing plays, whatever the volumes say. It also sets how the music and the effects dip while a
// voice line is heard, so every line is understood and a line starting over a blow does not
// sum past the device's limiter (docs/audio.md, "The mix").
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/shell/PlayerOptions.h"

namespace engine {
class AudioSystem;
}

namespace game {

class MixLevels : public engine::Component {
  public:
    static constexpr const char* kMusicBus = "music";
    static constexpr const char* kEffectsBus = "effects";
    static constexpr const char* kVoiceBus = "voice";

    void awake() override;
    void update() override { apply(); }

    /// How far the music dips under a voice line, in dB (negative).
    float musicUnderVoice = -6.0f;
    /// How far the effects dip under a voice line, in dB (negative).
    float effectsUnderVoice = -3.0f;
    /// Seconds over which a dip lifts after the last line.
    float duckRelease = 0.3f;

    static void reflect(engine::TypeBuilder<MixLevels> t);

  private:
    struct Levels {
        float music = 0.0f;
        float effects = 0.0f;
        float voice = 0.0f;
    };

    StoredOptions options_;
    /// The audio system and the volumes last handed to it.
    engine::AudioSystem* appliedTo_ = nullptr;
    Levels applied_;
    void apply();
};

} // namespace game
