// Hands the player's music, effects and voice volumes to the audio system's groups, every
// frame, so a slider moved on the settings screen is heard at once. One sits in every scene
// that makes sound. The sound switch ("SoundOFFON") keeps its own meaning: with it off nothing
// plays, whatever the volumes say.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/shell/PlayerOptions.h"

namespace game {

class MixLevels : public engine::Component {
  public:
    static constexpr const char* kMusicBus = "music";
    static constexpr const char* kEffectsBus = "effects";
    static constexpr const char* kVoiceBus = "voice";

    void awake() override { apply(); }
    void update() override { apply(); }

    static void reflect(engine::TypeBuilder<MixLevels> t);

  private:
    StoredOptions options_;
    void apply();
};

} // namespace game
