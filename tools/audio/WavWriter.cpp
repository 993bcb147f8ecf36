/*
 * Builds a complete WAV file in memory, header first and then the samples, and writes it out in
 * one go. The sizes in the header are computed from the buffer beforehand, so nothing has to be
 * patched afterwards.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace bb::audio {
namespace {

// WAV stores numbers low byte first, whatever the machine's own order: 0x1234 becomes 34 12.
void put16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::vector<char>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Copies exactly four characters, without the terminating zero, so a tag must have at least four.
void putTag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

void WavWriter::write(const std::string& path, const AudioBuffer& buffer, int sampleRate) {
    const auto channels = static_cast<std::uint16_t>(buffer.channels());
    const auto dataBytes = static_cast<std::uint32_t>(buffer.frames() * channels * 2);
    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    putTag(bytes, "RIFF");
    // Counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's header, then the samples.
    put32(bytes, 36 + dataBytes);
    putTag(bytes, "WAVE");
    putTag(bytes, "fmt ");
    put32(bytes, 16);
    put16(bytes, 1); // integer PCM
    put16(bytes, channels);
    put32(bytes, static_cast<std::uint32_t>(sampleRate));
    put32(bytes, static_cast<std::uint32_t>(sampleRate) * channels * 2);
    put16(bytes, static_cast<std::uint16_t>(channels * 2));
    put16(bytes, 16);
    putTag(bytes, "data");
    put32(bytes, dataBytes);
    for (std::size_t f = 0; f < buffer.frames(); ++f) {
        for (int c = 0; c < channels; ++c) {
            // Without the clamp, 1.2 would become 39320 and wrap round to -26216, a loud click.
            // Channels are interleaved within each frame.
            const double v = std::clamp(buffer.at(f, c), -1.0, 1.0);
            put16(bytes,
                  static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767.0))));
        }
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        throw std::runtime_error("cannot open " + path + " for writing");
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace bb::audio
