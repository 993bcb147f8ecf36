/*
 * Copies the stored volumes to three audio buses, once on waking and again each frame.
 */
#include "game/shell/MixLevels.h"

#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Engine.h"
#include "game/shell/PlayerOptions.h"

namespace game {

void MixLevels::apply() {
    auto* audio = engine().system<engine::AudioSystem>();
    if (!audio) {
        return;
    }
    // options_ rereads the store only after a change, while the gains are set on every call.
    const PlayerOptions& options = options_.get(engine().store());
    audio->setBusGain(kMusicBus, options.musicVolume);
    audio->setBusGain(kEffectsBus, options.effectsVolume);
    audio->setBusGain(kVoiceBus, options.voiceVolume);
}

void MixLevels::reflect(engine::TypeBuilder<MixLevels>) {}

} // namespace game
