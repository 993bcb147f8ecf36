// The play operations every sounding part of the game goes through, so that starting a sound
// always cuts off what the same audio player was playing and starts the new clip from the top.
#pragma once

namespace engine {
class AudioSource;
struct AudioClip;
} // namespace engine

namespace game {

class GameUtils {
  public:
    /// Plays `clip` once on `audio` from its start, cutting off whatever was playing.
    static void playSound(const engine::AudioClip* clip, engine::AudioSource* audio);
    /// The same, looping until stopped.
    static void playSoundBackGround(const engine::AudioClip* clip, engine::AudioSource* audio);
    static void stopsound(engine::AudioSource* audio);
};

} // namespace game
