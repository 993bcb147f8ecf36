// The sums behind the sound device: follows the voice list the audio system hands over each
// frame and mixes those voices into interleaved stereo float samples at the output rate. It
// keeps one read cursor per play id, resamples clips of any rate with linear interpolation,
// places mono clips in the middle with a constant-power pan law, applies volume (gliding to
// a changed one rather than stepping) and looping and soft-clips the sum. No device, no locking and
// no allocation while mixing: the device backend owns the thread and the lock, so this class can be
// tested on plain buffers.
#pragma once

#include "engine/audio/AudioMixer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class SoftwareMixer {
  public:
    /// How far (seconds) a cursor may stray from the position game time tells before it is put
    /// back there. Game time and the device clock drift apart slowly; jumping at every small
    /// difference would make the sound stutter, never jumping would let it drift for good.
    static constexpr double kResyncSeconds = 0.05;

    /// Below this level a sum passes unchanged; above it the curve bends towards 1. The
    /// game's sounds are levelled so that a fight stays under it.
    static constexpr float kKnee = 0.75f;

    /// What a mono clip is scaled by in each of the two channels: -3 dB, so that it is as
    /// loud heard from two speakers as the clip measures on its own (the channels' powers
    /// add up to the clip's). Copied at full gain it would play 3 LU hotter than levelled.
    static constexpr float kMonoGain = 0.70710678f;

    /// How long a voice takes to glide from one volume to another (a slider moved, the music
    /// dipping under a voice line), in seconds for a change of the whole range; a step in
    /// gain would click. A voice starts at its volume at once.
    static constexpr double kGlideSeconds = 0.01;

    explicit SoftwareMixer(int outputRate) : outputRate_(outputRate) {}

    /// Takes this frame's voices: a play id not seen before starts at its position, a known
    /// one keeps its own cursor (unless it strayed past kResyncSeconds), a missing one ends.
    /// Every clip's samples must already be loaded.
    void follow(const AudioFrame& frame);

    /// Writes `frames` stereo frames (left, right) into `out` and moves every cursor on.
    /// While muted the output is silence and the cursors still move, so unmuting resumes
    /// each voice where it is by then.
    void mix(float* out, int frames);

    /// Leaves quiet sums untouched and bends loud ones smoothly towards ±1, so several loud
    /// voices together distort softly instead of clipping hard.
    static float softClip(float x);

    int outputRate() const { return outputRate_; }
    std::size_t voiceCount() const { return voices_.size(); }
    /// Where a voice reads, in seconds into its clip; negative if the id is not followed.
    double cursorSeconds(std::uint64_t playId) const;

  private:
    struct Voice {
        std::uint64_t playId = 0;
        const AudioClip* clip = nullptr;
        double cursor = 0.0; ///< in clip frames
        /// Frames of the clip decoded when the voice list was last taken; a long clip is
        /// decoded as it plays, and what lies beyond is read as silence, never touched.
        std::uint32_t ready = 0;
        float volume = 1.0f; ///< what the game asks for
        float gain = 1.0f;   ///< what is heard now, gliding towards `volume`
        bool loop = false;
        bool ended = false;
    };

    /// Frames of the clip that have room in its samples (decoded or not yet): its length.
    static std::uint32_t usableFrames(const AudioClip& clip);
    /// Puts the cursor on `seconds`, wrapped for a loop.
    static void place(Voice& voice, double seconds);
    /// How far the cursor is from `seconds`, the shorter way round for a loop.
    static double distance(const Voice& voice, double seconds);
    void mixVoice(Voice& voice, float* out, int frames) const;
    void skip(Voice& voice, int frames) const;

    int outputRate_;
    bool muted_ = false;
    std::vector<Voice> voices_;
    std::vector<Voice> next_; ///< kept to reuse its storage
};

} // namespace engine
