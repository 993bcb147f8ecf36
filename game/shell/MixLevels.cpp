/*
 * Passes the stored volumes and the ducking under voice lines to the audio system. Ducking is set
 * once in `awake`, while `apply` runs there and on every update, and does nothing without an audio
 * system.
 */
#include "game/shell/MixLevels.h"

#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Engine.h"
#include "game/shell/PlayerOptions.h"

#include <algorithm>
#include <cmath>

namespace game {

void MixLevels::awake() {
    if (auto* audio = engine().system<engine::AudioSystem>()) {
        // Turns decibels into a linear factor: -6 gives about 0.5. Values above 0 count as 0, a
        // factor of 1, so a dip can never become a boost.
        const auto gain = [](float db) { return std::pow(10.0f, std::min(db, 0.0f) / 20.0f); };
        audio->setDucking(kMusicBus, kVoiceBus, gain(musicUnderVoice), duckRelease);
        audio->setDucking(kEffectsBus, kVoiceBus, gain(effectsUnderVoice), duckRelease);
    }
    apply();
}

void MixLevels::apply() {
    auto* audio = engine().system<engine::AudioSystem>();
    if (!audio) {
        return;
    }
    const PlayerOptions& options = options_.get(engine().store());
    // Handed over when they change: no one else sets the groups' volumes, and naming three
    // groups every frame was a few per cent of a fight frame.
    const Levels levels{options.musicVolume, options.effectsVolume, options.voiceVolume};
    // The system's address is compared too, so a different audio system gets the volumes even when
    // they haven't changed.
    if (audio == appliedTo_ && levels.music == applied_.music &&
        levels.effects == applied_.effects && levels.voice == applied_.voice) {
        return;
    }
    audio->setBusGain(kMusicBus, levels.music);
    audio->setBusGain(kEffectsBus, levels.effects);
    audio->setBusGain(kVoiceBus, levels.voice);
    appliedTo_ = audio;
    applied_ = levels;
}

void MixLevels::reflect(engine::TypeBuilder<MixLevels> t) {
    t.field("musicUnderVoice", &MixLevels::musicUnderVoice)
        .field("effectsUnderVoice", &MixLevels::effectsUnderVoice)
        .field("duckRelease", &MixLevels::duckRelease);
}

} // namespace game
