/*
 * Starts and stops clips on a given audio player, with both play calls sharing one helper that
 * differs only in looping.
 */
#include "game/shell/GameUtils.h"

#include "engine/audio/AudioSource.h"

namespace game {
namespace {

void start(const engine::AudioClip* clip, engine::AudioSource* audio, bool loop) {
    if (!audio) {
        return;
    }
    // Stopping and rewinding first means that asking for the clip already playing restarts it.
    audio->stop();
    audio->setClip(clip);
    audio->setLoop(loop);
    audio->setTime(0.0f);
    audio->play();
}

} // namespace

void GameUtils::playSound(const engine::AudioClip* clip, engine::AudioSource* audio) {
    start(clip, audio, false);
}

void GameUtils::playSoundBackGround(const engine::AudioClip* clip, engine::AudioSource* audio) {
    start(clip, audio, true);
}

void GameUtils::stopsound(engine::AudioSource* audio) {
    if (audio) {
        audio->stop();
    }
}

} // namespace game
