#pragma once

#include <cstddef>
#include <vector>

namespace bb::audio {

/// Interleaved floating-point audio being mixed. A looping buffer wraps everything written
/// past its end back to its start, so the ring-out of the last notes of a song flows into the
/// first ones and the loop point cannot click.
class AudioBuffer {
  public:
    /// Silent buffer of `frames` frames with `channels` (1 or 2) channels.
    AudioBuffer(std::size_t frames, int channels, bool looping);

    /// Mixes a mono signal in at `startFrame`, scaled by a gain per channel (left, right).
    void addMono(const std::vector<double>& source, long startFrame, double gainLeft,
                 double gainRight);

    /// Sample of `channel` at `frame`.
    double at(std::size_t frame, int channel) const { return data_[frame * channels_ + channel]; }
    double& at(std::size_t frame, int channel) { return data_[frame * channels_ + channel]; }

    std::size_t frames() const { return frames_; }
    int channels() const { return channels_; }
    bool looping() const { return looping_; }

    /// Largest absolute sample value.
    double peak() const;

    /// Multiplies every sample by `factor`.
    void scale(double factor);

  private:
    std::size_t frames_;
    int channels_;
    bool looping_;
    std::vector<double> data_;
};

} // namespace bb::audio
