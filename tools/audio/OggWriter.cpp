#include "OggWriter.h"

#include "Level.h"
#include "engine/audio/LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vorbis/vorbisenc.h>

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace bb::audio {
namespace {

/// Frames handed to the encoder at a time.
constexpr std::size_t kChunkFrames = 4096;

/// How many times a clip is levelled and encoded at most to bring its decoded true peak just
/// under the cap; two or three passes are the rule.
constexpr int kPeakPasses = 6;
/// A decoded true peak at least this fraction of the cap (-0.25 dB) is close enough.
constexpr double kNearCap = 0.972;

/// Every clip is one stream, so its id only has to be fixed for the bytes to be reproducible.
constexpr int kStreamSerial = 0x42426131;

/// libvorbis's state for one stream, released whatever happens.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    bool analysing = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (analysing) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

void writePage(std::ostream& out, const ogg_page& page) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

/// Takes every packet the encoder has ready into the stream and writes the full pages.
void drain(Encoder& e, std::ostream& out) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
            ogg_stream_packetin(&e.stream, &packet);
            while (ogg_stream_pageout(&e.stream, &page)) {
                writePage(out, page);
            }
        }
    }
}

/// The Ogg Vorbis bytes of `buffer`.
std::string encode(const AudioBuffer& buffer, int sampleRate, float quality) {
    const int channels = buffer.channels();
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, channels, sampleRate, quality) != 0)
        throw std::runtime_error("the Vorbis encoder refuses " + std::to_string(channels) +
                                 " channels at " + std::to_string(sampleRate) + " Hz");
    vorbis_comment_add_tag(&e.comment, "ENCODER", "bb_soundgen");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, kStreamSerial);
    e.analysing = true;

    std::ostringstream out;
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &id);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    // The headers get pages of their own, so the first sound starts on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page)) {
        writePage(out, page);
    }
    for (std::size_t start = 0; start < buffer.frames(); start += kChunkFrames) {
        const std::size_t count = std::min(kChunkFrames, buffer.frames() - start);
        float** planes = vorbis_analysis_buffer(&e.dsp, static_cast<int>(count));
        for (int c = 0; c < channels; ++c) {
            for (std::size_t f = 0; f < count; ++f) {
                planes[c][f] = static_cast<float>(std::clamp(buffer.at(start + f, c), -1.0, 1.0));
            }
        }
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(count));
        drain(e, out);
    }
    vorbis_analysis_wrote(&e.dsp, 0); // the end: the last page carries the exact length
    drain(e, out);
    while (ogg_stream_flush(&e.stream, &page)) {
        writePage(out, page);
    }
    return out.str();
}

/// The true peak of the clip as the game decodes it.
double decodedTruePeak(const std::string& bytes) {
    int channels = 0;
    int rate = 0;
    short* decoded = nullptr;
    const int frames =
        stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                 static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    if (frames < 0 || !decoded)
        throw std::runtime_error("the encoded clip does not decode");
    std::vector<float> samples(static_cast<std::size_t>(frames) * channels);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(decoded[i]) / 32768.0f;
    std::free(decoded);
    return engine::LoudnessMeter::truePeak(samples, channels);
}

void writeFile(const std::string& path, const std::string& bytes) {
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out)
            throw std::runtime_error("cannot open " + part + " for writing");
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + part);
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec)
        throw std::runtime_error("cannot rename " + part + ": " + ec.message());
}

} // namespace

void OggWriter::write(const std::string& path, const AudioBuffer& buffer, int sampleRate,
                      float quality) {
    writeFile(path, encode(buffer, sampleRate, quality));
}

void OggWriter::writeLevelled(const std::string& path, const AudioBuffer& buffer, int sampleRate,
                              float quality, const ClipLevel& level) {
    const double cap = level.truePeakCap;
    // The cap the clip is levelled under before encoding, searched for between one known to
    // keep the decoded peak under the cap (`under`) and one known to let it pass (`over`).
    double aim = cap;
    double under = 0.0;
    double over = 0.0;
    std::string best;
    for (int pass = 0; pass < kPeakPasses; ++pass) {
        AudioBuffer levelled = buffer;
        levelTo(levelled, level.lufs, aim, sampleRate, level.saturate);
        std::string bytes = encode(levelled, sampleRate, quality);
        const double peak = decodedTruePeak(bytes);
        if (peak <= cap) {
            best = std::move(bytes);
            under = aim;
            if (aim >= cap || peak >= cap * kNearCap)
                break; // on its loudness under the cap, or as close to the cap as needed
        } else {
            over = aim;
        }
        // Scaled by how far the peak is off, kept inside what is known, a hair low since
        // the next encoding's noise differs again.
        aim = std::min(cap, aim * cap * 0.99 / peak);
        if (over > 0.0 && under > 0.0 && (aim <= under || aim >= over))
            aim = std::sqrt(under * over);
    }
    if (best.empty())
        throw std::runtime_error(path + ": the decoded true peak stays above " +
                                 std::to_string(cap));
    writeFile(path, best);
}

} // namespace bb::audio
