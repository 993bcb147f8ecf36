#pragma once

#include "AudioBuffer.h"

#include <string>

namespace bb::audio {

/// How hard a kind of clip is compressed: libvorbis's quality scale, -0.1 (smallest) to 1.0.
/// Measured on our own clips (docs/audio.md has the figures): songs are the bulk of the sound
/// a phone downloads and stay clean at 0.3; effects are tiny, and a higher quality keeps the
/// attack of a punch crisp; the speech synthesiser's voices carry little above 5 kHz and stay
/// clear at 0.1.
constexpr float kMusicQuality = 0.3f;
constexpr float kEffectQuality = 0.5f;
constexpr float kVoiceQuality = 0.2f;

/// A clip's level: see levelTo.
struct ClipLevel {
    double lufs = 0.0;
    double truePeakCap = 0.89;
    bool saturate = false;
};

/// Writes audio as an Ogg Vorbis file, the form the game's clips take.
class OggWriter {
  public:
    /// Encodes `buffer` at `sampleRate` to `path` at `quality` (see above); samples are
    /// clamped to [-1, 1]. The same buffer always gives the same bytes. Written to
    /// "<path>.part" and renamed when complete, so an interrupted build leaves no cut-off clip.
    /// Throws std::runtime_error when the file cannot be written.
    static void write(const std::string& path, const AudioBuffer& buffer, int sampleRate,
                      float quality);

    /// Levels `buffer` to `level` (levelTo) and writes it as above, so that the level holds
    /// for the clip as the game decodes it. Coding noise lifts a clip's true peak, by up to
    /// 2.5 dB on the saturated voices, so each encoding is decoded and measured, and the clip
    /// is levelled again under a lower cap until its decoded true peak sits just under
    /// `level.truePeakCap`. A saturated clip keeps its loudness; the others end a little
    /// quieter, as any clip stopped by its cap does.
    static void writeLevelled(const std::string& path, const AudioBuffer& buffer, int sampleRate,
                              float quality, const ClipLevel& level);
};

} // namespace bb::audio
