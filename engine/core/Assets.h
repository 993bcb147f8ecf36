// The asset library: pictures, sound clips, templates and scene files found under the asset
// folder. Pictures and clips are found by file stem, so every name is unique in the folder.
// Pixels and samples are loaded lazily by the renderer and the audio backend; what the game
// logic needs (names, sizes, clip lengths) is read when the library is opened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;

/// A picture (PNG or WebP).
struct Sprite {
    std::string name;
    std::filesystem::path file;
    int width = 0;  ///< pixels; 0 for a refused picture, which draws nothing
    int height = 0; ///< pixels
    /// Renderer-owned texture cache; opaque to everything else.
    mutable void* texture = nullptr;
};

class SoundDecoder;

/// A sound clip (Ogg Vorbis or 16-bit PCM WAV, mono or stereo; a refused clip has no frames
/// and is silent).
struct AudioClip {
    std::string name;
    std::filesystem::path file;
    int sampleRate = 0;
    int channels = 0;
    std::uint32_t frames = 0;     ///< samples per channel (0 for a refused clip: silence)
    std::uint64_t dataOffset = 0; ///< WAV only: where the samples start in the file
    /// Seconds.
    float length() const { return sampleRate > 0 ? static_cast<float>(frames) / sampleRate : 0.0f; }
    /// Samples, interleaved; filled by `Assets::loadSamples`. Once loading has begun it holds
    /// every frame of the clip, those not yet decoded as silence.
    mutable std::vector<std::int16_t> samples;
    /// Frames at the start of `samples` that hold the clip's real sound: all of them once the
    /// clip is loaded, fewer while a long clip is still being decoded.
    std::uint32_t readyFrames() const;
    /// While a clip is being decoded: the decoder and how far it has come.
    mutable std::shared_ptr<SoundDecoder> decoder;
    mutable std::uint32_t decodedFrames = 0;
};

class Assets {
  public:
    /// Indexes the folder: art/**.webp and art/**.png, the clips sound/** and voice/** (.ogg or
    /// .wav files, each read as what its first bytes show), templates/**.json and scenes/*.json. A
    /// folder that does not exist gives an empty library. Pictures and clips come from the folder's
    /// asset manifest where it describes them (AssetManifest.h); the headers of the others are
    /// read, and a missing or out-of-date manifest is logged once.
    explicit Assets(std::filesystem::path root);
    /// Whether opening may take pictures and clips from the manifest, or reads every header
    /// (the build writes the manifest from such a library).
    enum class Indexing { UseManifest, ReadEveryHeader };
    Assets(std::filesystem::path root, Indexing indexing);
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    const std::filesystem::path& root() const { return root_; }

    /// A picture by name, or null.
    const Sprite* sprite(const std::string& name) const;
    /// A clip by name, or null.
    const AudioClip* clip(const std::string& name) const;
    /// Every picture and clip, by name.
    std::vector<const Sprite*> sprites() const;
    std::vector<const AudioClip*> clips() const;
    /// How many picture and clip headers opening the library read (0 with a whole manifest).
    std::size_t headersRead() const { return headersRead_; }
    /// Reads all of a clip's samples if not yet read; false (logged once) if the file is
    /// unreadable. A clip damaged part-way keeps what could be decoded and is silent after
    /// it (one line logged).
    bool loadSamples(const AudioClip& clip) const;
    /// The same, but decodes only until at least the first `frames` frames are ready, so a
    /// player can start a long song after decoding a fraction of a second of it and have the
    /// rest decoded a little every frame as it plays.
    bool loadSamples(const AudioClip& clip, std::uint32_t frames) const;

    /// The file of a scene, or empty if there is none of that name.
    std::filesystem::path sceneFile(const std::string& name) const;
    std::vector<std::string> sceneNames() const;
    /// The template file of a name, or empty.
    std::filesystem::path templateFile(const std::string& name) const;

    /// The dormant prototype of a template (built on first use, never part of a scene), or
    /// null if the template is unknown or fails to load (the error goes to `error`).
    Object* prototype(const std::string& name, std::string* error = nullptr);

    /// A data file under the asset folder, e.g. "data/roster.json".
    std::filesystem::path dataFile(const std::string& relative) const { return root_ / relative; }

    /// Registers a picture or clip that is not in the folder (tests build small fixtures).
    const Sprite& addSprite(Sprite sprite);
    const AudioClip& addClip(AudioClip clip);
    void addTemplateFile(const std::string& name, const std::filesystem::path& file);
    void addSceneFile(const std::string& name, const std::filesystem::path& file);

  private:
    void indexPicturesAndClips(bool useManifest);

    std::filesystem::path root_;
    std::size_t headersRead_ = 0;
    std::map<std::string, std::unique_ptr<Sprite>> sprites_;
    std::map<std::string, std::unique_ptr<AudioClip>> clips_;
    std::map<std::string, std::filesystem::path> scenes_;
    std::map<std::string, std::filesystem::path> templates_;
    std::map<std::string, std::unique_ptr<Object>> prototypes_;
    std::vector<std::string> building_; ///< templates being built, to catch cycles
};

/// The widest and tallest picture the engine draws, in pixels: the texture size every phone's
/// graphics chip takes. A larger one would also cost its full decoded size in memory
/// (16000x16000 is a gigabyte) before anything could refuse it.
constexpr int kMaxPictureSide = 4096;

/// The file formats a picture may have. The library finds both under art/ by stem; the
/// built art is WebP (docs/art.md says why), test fixtures are mostly PNG.
enum class PictureFormat { Png, WebP };

/// Whether a file under art/ is a picture, by its name's ending (".webp" or ".png").
bool isPictureFile(const std::filesystem::path& file);

/// How many of a picture file's first bytes say its format and size (a WebP's extended
/// header is the longest).
constexpr std::size_t kPictureHeaderBytes = 30;

/// Checks a picture's first bytes (at most kPictureHeaderBytes are looked at) and reads its
/// format and size. False with `why` set if it is neither a PNG nor a WebP, or is larger than
/// kMaxPictureSide either way.
bool checkPictureHeader(const unsigned char* bytes, std::size_t size, PictureFormat& format,
                        int& width, int& height, std::string& why);

} // namespace engine
