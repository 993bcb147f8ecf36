/*
 * Recognises a clip as WAV or Ogg Vorbis by its content, reads its length without decoding, and
 * opens the decoder that later hands out its samples. The SoundInfo filled by readSoundInfo is
 * what SoundDecoder::open later takes to set up a decoder. A WAV decoder keeps a stream and counts
 * down the frames left, while Vorbis bytes go whole to openVorbisDecoder. One stream passes
 * through several steps, so its error flags are cleared and its position is set again between
 * them.
 */
#include "engine/core/SoundFile.h"

#include "engine/core/FileRead.h"
#include "engine/core/OggPages.h"
#include "engine/core/WavFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace engine {

// Defined in VorbisDecoder.cpp and declared here by hand, which keeps stb_vorbis out of this file.
// The two signatures must stay the same or the program will not link.
std::unique_ptr<SoundDecoder> openVorbisDecoder(std::string bytes, const SoundInfo& info,
                                                std::string& why);

namespace {

/// The stream's length in bytes; the read position is put back at the start.
std::uint64_t lengthOf(std::istream& in) {
    // An earlier short read may have left the stream failed, and a failed stream refuses to seek.
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    in.seekg(0, std::ios::beg);
    // tellg gives -1 on failure, which would turn into a huge unsigned length; it counts as an
    // empty stream instead.
    return end > 0 ? static_cast<std::uint64_t>(end) : 0;
}

// Applies the WAV reader's rate bounds to Vorbis clips too. Both bounds are inclusive: 8000 Hz
// passes, 7999 Hz is refused.
bool checkRateAndChannels(int rate, int channels, std::string& why) {
    if (channels < 1 || channels > 2) {
        why = std::to_string(channels) + " channels (mono or stereo only)";
        return false;
    }
    if (rate < kMinWavSampleRate || rate > kMaxWavSampleRate) {
        why = "a sample rate of " + std::to_string(rate) + " Hz (" +
              std::to_string(kMinWavSampleRate) + " to " + std::to_string(kMaxWavSampleRate) +
              " only)";
        return false;
    }
    return true;
}

// Takes rate and channels from the first page and the length from the last, and fills `out` only
// once all checks have passed.
bool readVorbisInfo(std::istream& in, SoundInfo& out, std::string& why) {
    const std::uint64_t length = lengthOf(in);
    // The buffer is no larger than the file, so a 3000-byte clip gets 3000 bytes rather than 4096.
    // After the read it is cut to what arrived, so the parser sees no padding.
    std::vector<unsigned char> head(
        static_cast<std::size_t>(std::min<std::uint64_t>(length, 4096)));
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    VorbisIdentification id;
    if (!readVorbisIdentification(head.data(), head.size(), id, why) ||
        !checkRateAndChannels(id.sampleRate, id.channels, why)) {
        return false;
    }
    // The last page of a stream lies within its last 64 KiB, however long the clip.
    const std::uint64_t tail = std::min<std::uint64_t>(length, kMaxOggPageBytes);
    std::vector<unsigned char> end(static_cast<std::size_t>(tail));
    in.clear();
    // For a clip shorter than the tail limit, `length - tail` is 0 and the whole file is searched.
    if (!in.seekg(static_cast<std::streamoff>(length - tail)) ||
        !in.read(reinterpret_cast<char*>(end.data()), static_cast<std::streamsize>(tail))) {
        why = "cannot read the end of the file";
        return false;
    }
    // The serial number from the first page ties the search to this clip's own stream.
    const std::int64_t last = lastGranulePosition(end.data(), end.size(), id.serial);
    if (last <= 0) {
        why = "no whole page of samples";
        return false;
    }
    // Compared as double before the cast below. At the highest rate the limit is 600 * 192000 =
    // 115200000 frames, which fits in 32 bits; a larger claim could be cut to a wrong length.
    if (static_cast<double>(last) > kMaxClipSeconds * id.sampleRate) {
        why = "longer than " + std::to_string(static_cast<int>(kMaxClipSeconds)) + " s";
        return false;
    }
    out.format = SoundFormat::OggVorbis;
    out.sampleRate = id.sampleRate;
    out.channels = id.channels;
    out.frames = static_cast<std::uint32_t>(last);
    return true;
}

/// WAV samples straight from the file, turned round from little-endian in place.
class WavDecoder : public SoundDecoder {
  public:
    WavDecoder(std::unique_ptr<std::istream> in, const SoundInfo& info)
        : in_(std::move(in)), channels_(info.channels), left_(info.frames) {
        // Skips the header once; from here on, reads simply continue where the last one stopped.
        in_->seekg(static_cast<std::streamoff>(info.dataOffset));
    }

    std::uint32_t read(std::int16_t* out, std::uint32_t frames) override {
        // Capping at the frames left keeps chunks that follow the sample data from being played as
        // sound.
        const std::uint32_t want = std::min(frames, left_);
        const std::size_t count = static_cast<std::size_t>(want) * channels_;
        in_->read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count * 2));
        const auto got = static_cast<std::size_t>(std::max<std::streamsize>(in_->gcount(), 0));
        // Counts complete frames only. If a stereo read yields 1001 bytes, 1001 / 4 gives 250
        // frames and the odd byte is dropped.
        const auto whole = static_cast<std::uint32_t>(got / (2u * channels_));
        auto* bytes = reinterpret_cast<const unsigned char*>(out);
        for (std::size_t i = 0; i < static_cast<std::size_t>(whole) * channels_; ++i) {
            // Bytes 0x34 0x12 become 0x1234 whatever the machine's byte order. Working in place is
            // fine because both bytes of a sample are read before that same slot is written.
            out[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        }
        left_ -= whole;
        if (whole < want) {
            failure_ = "the file ends before its samples do";
            // Ends the stream for good, so later calls return 0 frames.
            left_ = 0;
        }
        return whole;
    }

  private:
    std::unique_ptr<std::istream> in_;
    int channels_;
    std::uint32_t left_; ///< frames still to read
};

} // namespace

SoundFormat soundFormatOf(const unsigned char* bytes, std::size_t size) {
    // A WAV needs 12 bytes here: "RIFF", four size bytes that are not looked at, then "WAVE".
    if (size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 &&
        std::memcmp(bytes + 8, "WAVE", 4) == 0) {
        return SoundFormat::Wav;
    }
    VorbisIdentification id;
    std::string why;
    // An Ogg page alone is not enough; the Vorbis identification must parse, so a very short
    // prefix gives Unknown.
    return readVorbisIdentification(bytes, size, id, why) ? SoundFormat::OggVorbis
                                                          : SoundFormat::Unknown;
}

bool readSoundInfo(std::istream& in, SoundInfo& out, std::string& why) {
    // Cleared first and filled only on success, so a failed call leaves the defaults behind.
    out = SoundInfo{};
    unsigned char magic[4] = {};
    in.read(reinterpret_cast<char*>(magic), sizeof magic);
    const std::size_t got = static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0));
    // A file under four bytes sets the end and fail flags, which must go before the rewind.
    in.clear();
    in.seekg(0, std::ios::beg);
    // Four bytes merely pick the parser; readWavFormat and readVorbisInfo do the real checking.
    if (got == 4 && std::memcmp(magic, "RIFF", 4) == 0) {
        WavFormat wav;
        if (!readWavFormat(in, wav, why)) {
            return false;
        }
        out.format = SoundFormat::Wav;
        out.sampleRate = wav.sampleRate;
        out.channels = wav.channels;
        out.frames = wav.frames;
        out.dataOffset = wav.dataOffset;
        return true;
    }
    if (got == 4 && std::memcmp(magic, "OggS", 4) == 0) {
        return readVorbisInfo(in, out, why);
    }
    why = "neither a WAV nor an Ogg file";
    return false;
}

bool readSoundInfo(const std::filesystem::path& file, SoundInfo& out, std::string& why) {
    const auto in = openInputFile(file, file_limits::kSound, why);
    if (!in) {
        out = SoundInfo{};
        return false;
    }
    return readSoundInfo(*in, out, why);
}

std::unique_ptr<SoundDecoder> SoundDecoder::open(const std::filesystem::path& file,
                                                 const SoundInfo& info, std::string& why) {
    auto in = openInputFile(file, file_limits::kSound, why);
    if (!in) {
        return nullptr;
    }
    unsigned char magic[12] = {};
    in->read(reinterpret_cast<char*>(magic), sizeof magic);
    const auto got = static_cast<std::size_t>(std::max<std::streamsize>(in->gcount(), 0));
    in->clear();
    in->seekg(0);
    // A WAV is read from the file as it plays; anything else is decoded from memory.
    if (soundFormatOf(magic, got) == SoundFormat::Wav) {
        return std::make_unique<WavDecoder>(std::move(in), info);
    }
    // Twelve bytes can prove a WAV but are too few for a Vorbis identification, so the file is
    // closed and read whole, and the memory form decides again from all of it.
    in.reset();
    std::string bytes;
    if (!readWholeFile(file, file_limits::kSound, bytes, why)) {
        return nullptr;
    }
    return open(std::move(bytes), info, why);
}

std::unique_ptr<SoundDecoder> SoundDecoder::open(std::string bytes, const SoundInfo& info,
                                                 std::string& why) {
    // The format is settled before `bytes` is moved into a decoder, which then owns the data.
    switch (soundFormatOf(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
    case SoundFormat::Wav:
        return std::make_unique<WavDecoder>(std::make_unique<std::istringstream>(std::move(bytes)),
                                            info);
    case SoundFormat::OggVorbis:
        return openVorbisDecoder(std::move(bytes), info, why);
    case SoundFormat::Unknown:
        break;
    }
    why = "neither a WAV nor an Ogg Vorbis file";
    return nullptr;
}

} // namespace engine
