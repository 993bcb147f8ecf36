/*
 * Mixes mono signals additively into one interleaved sample array, from which the peak can be
 * measured and the level scaled afterwards. Nothing is clipped while mixing, so sums may pass 1.0
 * until the caller scales them.
 */
#include "AudioBuffer.h"

#include <cmath>
#include <stdexcept>

namespace bb::audio {

AudioBuffer::AudioBuffer(std::size_t frames, int channels, bool looping)
    : frames_(frames), channels_(channels), looping_(looping), data_(frames * channels, 0.0) {
    if (channels != 1 && channels != 2)
        throw std::runtime_error("buffers are mono or stereo");
    if (frames == 0)
        throw std::runtime_error("a buffer needs at least one frame");
}

// A start before zero or a signal running past the end is allowed: a looping buffer wraps those
// samples, any other drops them. A mono buffer uses only gainLeft.
void AudioBuffer::addMono(const std::vector<double>& source, long startFrame, double gainLeft,
                          double gainRight) {
    const long total = static_cast<long>(frames_);
    for (std::size_t i = 0; i < source.size(); ++i) {
        long frame = startFrame + static_cast<long>(i);
        if (looping_) {
            frame %= total;
            // The remainder keeps the sign of the dividend: with 100 frames, -3 stays -3 and
            // becomes 97 here.
            if (frame < 0)
                frame += total;
        } else if (frame < 0 || frame >= total) {
            continue;
        }
        const std::size_t base = static_cast<std::size_t>(frame) * channels_;
        if (channels_ == 1) {
            data_[base] += source[i] * gainLeft;
        } else {
            data_[base] += source[i] * gainLeft;
            data_[base + 1] += source[i] * gainRight;
        }
    }
}

double AudioBuffer::peak() const {
    double p = 0.0;
    for (double v : data_)
        p = std::max(p, std::abs(v));
    return p;
}

void AudioBuffer::scale(double factor) {
    for (double& v : data_)
        v *= factor;
}

} // namespace bb::audio
