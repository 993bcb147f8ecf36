/*
 * Finds the samples of a WAV by walking its chunks, then loads them. readWavFormat checks the
 * format chunk and records where the samples start and how many frames are there; readWavSamples
 * later seeks to that place. The WavFormat carries everything the second step needs, so the two
 * may be called at different times.
 */
#include "engine/core/WavFile.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

std::uint32_t readLittle32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

std::uint16_t readLittle16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

/// The stream's length in bytes; the read position is put back at the start.
std::uint64_t lengthOf(std::istream& in) {
    // Needs a stream that has not failed: otherwise seekg does nothing, tellg gives -1 and the
    // length comes out as 0.
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    in.seekg(0, std::ios::beg);
    return end > 0 ? static_cast<std::uint64_t>(end) : 0;
}

bool checkFormat(const unsigned char* fmt, WavFormat& out, std::string& why) {
    const std::uint16_t format = readLittle16(fmt);
    const std::uint16_t channels = readLittle16(fmt + 2);
    const std::uint32_t rate = readLittle32(fmt + 4);
    const std::uint16_t blockAlign = readLittle16(fmt + 12);
    const std::uint16_t bits = readLittle16(fmt + 14);
    if (format != 1 || bits != 16) {
        why = "not 16-bit PCM (format " + std::to_string(format) + ", " + std::to_string(bits) +
              " bits)";
        return false;
    }
    // With 2 bytes per sample a block must be 2 bytes for mono or 4 for stereo; padded frames
    // would not match the tightly packed layout readWavSamples expects.
    if (channels < 1 || channels > 2 || blockAlign != 2 * channels) {
        why = std::to_string(channels) + " channels in blocks of " + std::to_string(blockAlign) +
              " bytes (mono or stereo only)";
        return false;
    }
    if (rate < static_cast<std::uint32_t>(kMinWavSampleRate) ||
        rate > static_cast<std::uint32_t>(kMaxWavSampleRate)) {
        why = "a sample rate of " + std::to_string(rate) + " Hz (" +
              std::to_string(kMinWavSampleRate) + " to " + std::to_string(kMaxWavSampleRate) +
              " only)";
        return false;
    }
    out.channels = channels;
    out.sampleRate = static_cast<int>(rate);
    return true;
}

} // namespace

// After false, `out` may already hold a rate and channels, so it must not be used.
bool readWavFormat(std::istream& in, WavFormat& out, std::string& why) {
    out = WavFormat{};
    const std::uint64_t length = lengthOf(in);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        why = "not a WAV file";
        return false;
    }
    std::uint64_t at = 12; // where the next chunk starts
    bool haveFormat = false;
    unsigned char chunk[8];
    while (at + 8 <= length && in.seekg(static_cast<std::streamoff>(at)) &&
           in.read(reinterpret_cast<char*>(chunk), 8)) {
        const std::uint64_t size = readLittle32(chunk + 4);
        const std::uint64_t body = at + 8;
        // The loop condition keeps body at or below length, so the subtraction cannot wrap. A data
        // chunk that claims 1000 stereo bytes with 403 left in the file yields 403 / 4 = 100
        // frames.
        const std::uint64_t held = std::min(size, length - body); // what is really there
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || held < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) {
                why = "a format chunk too short";
                return false;
            }
            if (!checkFormat(fmt, out, why)) {
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The frame count below divides by out.channels, which is 0 until checkFormat has
            // accepted a format.
            if (!haveFormat) {
                why = "samples before the format";
                return false;
            }
            const std::uint64_t frames = held / (2u * static_cast<std::uint64_t>(out.channels));
            out.frames = static_cast<std::uint32_t>(std::min<std::uint64_t>(frames, UINT32_MAX));
            out.dataOffset = body;
            return true;
        }
        // Chunks are padded to an even length: a 5-byte chunk at 36 puts the next at 44 + 5 + 1 =
        // 50. The sum is 64-bit, so a huge claimed size ends the loop instead of wrapping back.
        at = body + size + (size & 1);
    }
    why = haveFormat ? "no samples" : "no format chunk";
    return false;
}

bool readWavSamples(std::istream& in, const WavFormat& format, std::vector<std::int16_t>& out) {
    // The product sizes the buffer, so `format` should come from readWavFormat, which limits
    // frames to what the file holds.
    const std::size_t count = static_cast<std::size_t>(format.frames) *
                              static_cast<std::size_t>(std::max(format.channels, 0));
    out.clear();
    if (!in.seekg(static_cast<std::streamoff>(format.dataOffset))) {
        return false;
    }
    // Read straight into the samples and turn the bytes round in place, so a clip never needs
    // twice its size in memory.
    out.resize(count);
    if (!in.read(reinterpret_cast<char*>(out.data()),
                 static_cast<std::streamsize>(count * sizeof(std::int16_t)))) {
        out.clear();
        out.shrink_to_fit();
        return false;
    }
    auto* bytes = reinterpret_cast<const unsigned char*>(out.data());
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = static_cast<std::int16_t>(readLittle16(bytes + 2 * i));
    }
    return true;
}

} // namespace engine
