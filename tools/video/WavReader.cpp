/*
 * Loads the whole file into memory, then walks its chunks, converting the first data chunk to
 * floats and returning at once. The format chunk must come before it, because the sample check
 * relies on the values found there.
 */
#include "WavReader.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace bb::video {
namespace {

std::uint32_t le32(const unsigned char* p) {
    // The top byte is widened to unsigned first, as shifting a value of 128 or more by 24 would
    // overflow an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

PcmAudio WavReader::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error(path + " is not a WAV file");
    PcmAudio audio;
    int bits = 0;
    // Walk the chunks: "fmt " describes the samples, "data" holds them; others are skipped.
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::uint32_t size = le32(&bytes[pos + 4]);
        const std::size_t body = pos + 8;
        // Checked before the body is touched, so the reads below stay inside the buffer.
        if (body + size > bytes.size())
            throw std::runtime_error(path + " is truncated");
        if (std::memcmp(&bytes[pos], "fmt ", 4) == 0 && size >= 16) {
            if (le16(&bytes[body]) != 1)
                throw std::runtime_error(path + " is not integer PCM");
            audio.channels = le16(&bytes[body + 2]);
            audio.sampleRate = static_cast<int>(le32(&bytes[body + 4]));
            bits = le16(&bytes[body + 14]);
        } else if (std::memcmp(&bytes[pos], "data", 4) == 0) {
            if (bits != 16 || audio.channels < 1 || audio.channels > 2)
                throw std::runtime_error(path + ": only 16-bit mono or stereo is read");
            audio.samples.reserve(size / 2);
            // The i + 1 bound drops an odd trailing byte.
            for (std::size_t i = body; i + 1 < body + size; i += 2) {
                // The cast restores the sign: bytes 00 80 become -32768, then -1.0.
                const auto v = static_cast<std::int16_t>(le16(&bytes[i]));
                audio.samples.push_back(static_cast<float>(v) / 32768.0f);
            }
            return audio;
        }
        // A 5-byte chunk at 12 has its body at 20, so the next starts at 26.
        pos = body + size + (size & 1); // chunks are padded to even sizes
    }
    throw std::runtime_error(path + " has no sample data");
}

} // namespace bb::video
