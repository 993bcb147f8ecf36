// Ogg Vorbis clips decoded with stb_vorbis from the clip's file held in memory.
//
// stb_vorbis is given one block of memory of our own to take all of its memory from. On its
// own it mallocs, and some of its refusals of a damaged set-up header return without freeing
// what they had taken (megabytes, for a codebook that claims millions of entries); from a
// block we free ourselves nothing can leak, and a damaged file cannot ask for more than the
// block holds. Its reading of the comment header trusts the lengths written there, so that
// header is checked here first.
#include "engine/core/OggPages.h"
#include "engine/core/SoundFile.h"

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_HEADER_ONLY
#include <climits>
#include <stb/stb_vorbis.h>
#include <vector>

namespace engine {
namespace {

/// The decoder's memory: our clips need about 200 KB; a block twice as large is tried on until
/// the limit, past which a file's set-up is taken as damaged.
constexpr std::size_t kFirstBlockBytes = 256 * 1024;
constexpr std::size_t kMaxBlockBytes = 4 * 1024 * 1024;

class VorbisDecoder : public SoundDecoder {
  public:
    VorbisDecoder(std::string bytes, const SoundInfo& info)
        : bytes_(std::move(bytes)), channels_(info.channels), rate_(info.sampleRate) {}
    ~VorbisDecoder() override {
        if (vorbis_) {
            stb_vorbis_close(vorbis_);
        }
    }
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    bool open(std::string& why) {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes_.data());
        if (!checkVorbisComments(data, bytes_.size(), why)) {
            return false;
        }
        int error = VORBIS_outofmem;
        for (std::size_t size = kFirstBlockBytes;
             !vorbis_ && error == VORBIS_outofmem && size <= kMaxBlockBytes; size *= 2) {
            memory_.assign(size, 0);
            stb_vorbis_alloc block{memory_.data(), static_cast<int>(memory_.size())};
            vorbis_ = stb_vorbis_open_memory(data, static_cast<int>(bytes_.size()), &error, &block);
        }
        if (!vorbis_) {
            why = error == VORBIS_outofmem
                      ? "Vorbis headers that need more than " +
                            std::to_string(kMaxBlockBytes / (1024 * 1024)) + " MB to decode"
                      : "damaged Vorbis headers (decoder error " + std::to_string(error) + ")";
            return false;
        }
        const stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
        // The mixer reads the samples at the rate and in the channels it was told of.
        if (info.channels != channels_ || static_cast<int>(info.sample_rate) != rate_) {
            why = "its Vorbis headers disagree with its listed rate or channels";
            return false;
        }
        return true;
    }

    std::uint32_t read(std::int16_t* out, std::uint32_t frames) override {
        std::uint32_t done = 0;
        while (done < frames && vorbis_) {
            const std::uint32_t ask = std::min<std::uint32_t>(frames - done, INT_MAX / 2);
            const int got = stb_vorbis_get_samples_short_interleaved(
                vorbis_, channels_, out + static_cast<std::size_t>(done) * channels_,
                static_cast<int>(ask) * channels_);
            if (got <= 0) {
                const int error = stb_vorbis_get_error(vorbis_);
                if (error != VORBIS__no_error) {
                    failure_ = "damaged Vorbis data (decoder error " + std::to_string(error) + ")";
                }
                // The stream is over either way; the memory goes now, not with the clip.
                stb_vorbis_close(vorbis_);
                vorbis_ = nullptr;
                memory_ = {};
                bytes_ = {};
                break;
            }
            done += static_cast<std::uint32_t>(got);
        }
        return done;
    }

  private:
    std::string bytes_;        ///< the whole file: stb_vorbis reads from it until closed
    std::vector<char> memory_; ///< everything stb_vorbis allocates comes from here
    int channels_;
    int rate_;
    stb_vorbis* vorbis_ = nullptr;
};

} // namespace

std::unique_ptr<SoundDecoder> openVorbisDecoder(std::string bytes, const SoundInfo& info,
                                                std::string& why) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        why = "a file too large to decode";
        return nullptr;
    }
    auto decoder = std::make_unique<VorbisDecoder>(std::move(bytes), info);
    if (!decoder->open(why)) {
        return nullptr;
    }
    return decoder;
}

} // namespace engine
