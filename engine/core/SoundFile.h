// Sound clip files. A clip is told apart by its first bytes, never by its name: 16-bit PCM WAV
// (a test's fixture, a clip dropped in by hand) or Ogg Vorbis (every clip the build makes).
// What the game logic needs, a clip's length, comes from the header alone; the samples are
// decoded in order, a piece at a time, so a long song never stalls the frame that starts it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <string>

namespace engine {

enum class SoundFormat { Unknown, Wav, OggVorbis };

/// What a clip's header says: enough for its length, nothing decoded.
struct SoundInfo {
    SoundFormat format = SoundFormat::Unknown;
    int sampleRate = 0;           ///< Hz
    int channels = 0;             ///< 1 or 2
    std::uint32_t frames = 0;     ///< samples per channel that the file really holds
    std::uint64_t dataOffset = 0; ///< WAV only: where the samples start in the file
    /// Seconds.
    double length() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }
};

/// The longest clip accepted, in seconds. A damaged Ogg page can claim any length, and a
/// clip's samples are held in memory once decoded; ten minutes is far past any song or line.
constexpr double kMaxClipSeconds = 600.0;

/// The format the first bytes show (a WAV's RIFF header, an Ogg page carrying a Vorbis
/// stream), or Unknown.
SoundFormat soundFormatOf(const unsigned char* bytes, std::size_t size);

/// Reads a clip's format, rate, channels and length from the start of `in` without decoding
/// anything. An Ogg Vorbis length is the position of the last whole, checksummed page, so it
/// costs two small reads (the first page and the file's last 64 KiB) whatever the clip's
/// length, and a cut-off file counts only what it still holds. False with `why` set if the
/// file is neither format, its format is not one the mixer plays, or it holds no samples.
bool readSoundInfo(std::istream& in, SoundInfo& out, std::string& why);
/// The same for a file (a build-time manifest can call it on every clip).
bool readSoundInfo(const std::filesystem::path& file, SoundInfo& out, std::string& why);

/// Decodes one clip's samples from the start, in order, as much as asked for at a time.
class SoundDecoder {
  public:
    virtual ~SoundDecoder() = default;

    /// A decoder for a clip whose rate, channels and length `info` gives (from its header or
    /// the asset manifest); which decoder is taken from the file's first bytes, whatever
    /// `info.format` says. Null with `why` set if the file cannot be read, is neither format,
    /// disagrees with `info` or its decoder set-up is damaged.
    static std::unique_ptr<SoundDecoder> open(const std::filesystem::path& file,
                                              const SoundInfo& info, std::string& why);
    /// The same for a clip's whole file already in memory.
    static std::unique_ptr<SoundDecoder> open(std::string bytes, const SoundInfo& info,
                                              std::string& why);

    /// Writes up to `frames` frames (interleaved, `channels` samples each) into `out` and
    /// returns how many it wrote. Fewer than asked means the stream has ended, at its end or
    /// at damage it cannot read past (then `failure()` says what).
    virtual std::uint32_t read(std::int16_t* out, std::uint32_t frames) = 0;

    /// Why decoding stopped before the stream's end, or empty.
    const std::string& failure() const { return failure_; }

  protected:
    std::string failure_;
};

} // namespace engine
