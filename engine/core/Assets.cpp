#include "engine/core/Assets.h"

#include "engine/core/AssetManifest.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SoundFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::uint32_t readBigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

template <class Visit>
void eachFile(const fs::path& dir, std::initializer_list<const char*> extensions, Visit visit) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        return;
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        const fs::path extension = it->path().extension();
        if (it->is_regular_file(ec) &&
            std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) {
            files.push_back(it->path());
        }
    }
    // Sorted, so that which of two same-named files wins never depends on the file system.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        visit(f);
    }
}

} // namespace

namespace {

std::uint32_t readLittleEndian(const unsigned char* p, int count) {
    std::uint32_t v = 0;
    for (int i = count - 1; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return v;
}

/// A WebP's size from its first chunk: a lossy frame ("VP8 "), a lossless one ("VP8L") or the
/// extended header ("VP8X", with transparency or other chunks in front of the frame).
bool readWebPSize(const unsigned char* bytes, std::size_t size, std::uint32_t& w,
                  std::uint32_t& h) {
    if (size >= 30 && std::memcmp(bytes + 12, "VP8 ", 4) == 0) {
        static const unsigned char startCode[3] = {0x9d, 0x01, 0x2a};
        if (std::memcmp(bytes + 23, startCode, 3) != 0) {
            return false;
        }
        w = readLittleEndian(bytes + 26, 2) & 0x3fff;
        h = readLittleEndian(bytes + 28, 2) & 0x3fff;
        return true;
    }
    if (size >= 25 && std::memcmp(bytes + 12, "VP8L", 4) == 0) {
        if (bytes[20] != 0x2f) {
            return false;
        }
        const std::uint32_t bits = readLittleEndian(bytes + 21, 4);
        w = (bits & 0x3fff) + 1;
        h = ((bits >> 14) & 0x3fff) + 1;
        return true;
    }
    if (size >= 30 && std::memcmp(bytes + 12, "VP8X", 4) == 0) {
        w = readLittleEndian(bytes + 24, 3) + 1;
        h = readLittleEndian(bytes + 27, 3) + 1;
        return true;
    }
    return false;
}

} // namespace

bool isPictureFile(const fs::path& file) {
    const fs::path extension = file.extension();
    return extension == ".webp" || extension == ".png";
}

bool checkPictureHeader(const unsigned char* bytes, std::size_t size, PictureFormat& format,
                        int& width, int& height, std::string& why) {
    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    if (size >= 24 && std::memcmp(bytes, pngSignature, 8) == 0 &&
        std::memcmp(bytes + 12, "IHDR", 4) == 0) {
        format = PictureFormat::Png;
        w = readBigEndian32(bytes + 16);
        h = readBigEndian32(bytes + 20);
    } else if (size >= 16 && std::memcmp(bytes, "RIFF", 4) == 0 &&
               std::memcmp(bytes + 8, "WEBP", 4) == 0 && readWebPSize(bytes, size, w, h)) {
        format = PictureFormat::WebP;
    } else {
        why = "neither a PNG nor a WebP picture";
        return false;
    }
    if (w == 0 || h == 0 || w > static_cast<std::uint32_t>(kMaxPictureSide) ||
        h > static_cast<std::uint32_t>(kMaxPictureSide)) {
        why = std::to_string(w) + "x" + std::to_string(h) + " pixels (at most " +
              std::to_string(kMaxPictureSide) + " a side)";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

namespace {

/// Reads a picture's size from its header; a refused one is kept with no size, so scenes that
/// show it still load; it is never decoded and draws nothing.
Sprite pictureFromHeader(const fs::path& file) {
    Sprite s;
    s.name = file.stem().string();
    s.file = file;
    unsigned char header[kPictureHeaderBytes] = {};
    std::string why;
    std::size_t got = 0;
    if (auto in = openInputFile(file, file_limits::kPicture, why)) {
        in->read(reinterpret_cast<char*>(header), sizeof header);
        got = in->bad() ? 0 : static_cast<std::size_t>(in->gcount());
    }
    PictureFormat format = PictureFormat::Png;
    if (!why.empty() || !checkPictureHeader(header, got, format, s.width, s.height, why)) {
        s.width = s.height = 0;
        logWarning("picture refused, it draws nothing: " + file.string() + ": " + why);
    }
    return s;
}

/// Reads a clip's format and length from its header (the file's first bytes say which format,
/// not its name); a refused one is kept as a silent clip of no length: whatever plays it (a
/// fighter's opening line) ends at once and the game goes on.
AudioClip clipFromHeader(const fs::path& file) {
    AudioClip c;
    c.name = file.stem().string();
    c.file = file;
    SoundInfo info;
    std::string why;
    if (readSoundInfo(file, info, why)) {
        c.sampleRate = info.sampleRate;
        c.channels = info.channels;
        c.frames = info.frames;
        c.dataOffset = info.dataOffset;
    } else {
        logWarning("sound clip refused, it plays as silence: " + file.string() + ": " + why);
    }
    return c;
}

/// A manifest entry that would make a clip play nothing though it has frames: no rate or no
/// channels. A clip refused when the manifest was written has neither and no frames either.
bool silencedByManifest(const AudioClip& listed) {
    const bool refused = listed.sampleRate == 0 && listed.channels == 0 && listed.frames == 0;
    return !refused && (listed.sampleRate == 0 || listed.channels <= 0);
}

/// The files of one kind under `folder` by path relative to `root`, with their sizes, listed
/// without opening any.
std::map<fs::path, std::uintmax_t> filesUnder(const fs::path& root, const std::string& folder,
                                              std::initializer_list<const char*> extensions) {
    std::map<fs::path, std::uintmax_t> out;
    eachFile(root / folder, extensions, [&](const fs::path& f) {
        std::error_code ec;
        const auto bytes = fs::file_size(f, ec);
        out[f.lexically_relative(root)] = ec ? 0 : bytes;
    });
    return out;
}

/// The union of the files found and those the manifest lists, in path order (the order that
/// decides which of two same-named files wins, as without a manifest). For each: the listed
/// entry when it describes the file found (or the file is not there), else null (read it).
template <class Entry>
std::vector<std::pair<fs::path, const Entry*>>
merged(const std::map<fs::path, std::uintmax_t>& found, const std::map<fs::path, Entry>& listed,
       const std::string& folder) {
    std::map<fs::path, const Entry*> all;
    for (const auto& [path, entry] : listed) {
        if (*path.begin() == folder) {
            all[path] = &entry;
        }
    }
    for (const auto& [path, bytes] : found) {
        auto it = all.find(path);
        if (it == all.end() || it->second->bytes != bytes) {
            all[path] = nullptr;
        }
    }
    return {all.begin(), all.end()};
}

} // namespace

Assets::Assets(fs::path root) : Assets(std::move(root), Indexing::UseManifest) {}

Assets::Assets(fs::path root, Indexing indexing) : root_(std::move(root)) {
    indexPicturesAndClips(indexing == Indexing::UseManifest);
    eachFile(root_ / "scenes", {".json"},
             [this](const fs::path& f) { scenes_[f.stem().string()] = f; });
    eachFile(root_ / "templates", {".json"},
             [this](const fs::path& f) { templates_[f.stem().string()] = f; });
}

void Assets::indexPicturesAndClips(bool useManifest) {
    std::error_code ec;
    if (!fs::is_directory(root_, ec)) {
        return;
    }
    AssetManifest manifest;
    bool haveManifest = false;
    bool manifestPresent = false;
    std::string why;
    if (useManifest) {
        haveManifest = readAssetManifest(root_ / kAssetManifestFile, manifest, why);
        manifestPresent =
            fs::symlink_status(root_ / kAssetManifestFile, ec).type() != fs::file_type::not_found;
    }
    std::vector<std::string> unlisted;
    for (const auto& [path, entry] :
         merged(filesUnder(root_, "art", {".webp", ".png"}), manifest.pictures, "art")) {
        Sprite s;
        if (entry) {
            s = entry->sprite;
            s.file = root_ / path;
            if (s.width == 0) {
                logWarning("picture refused, it draws nothing: " + s.file.string() +
                           ": so the asset manifest says");
            }
        } else {
            s = pictureFromHeader(root_ / path);
            ++headersRead_;
            unlisted.push_back(path.generic_string());
        }
        // The key is taken before the move: the right side of "=" is evaluated first.
        std::string name = s.name;
        sprites_[name] = std::make_unique<Sprite>(std::move(s));
    }
    for (const char* folder : {"sound", "voice"}) {
        for (const auto& [path, entry] :
             merged(filesUnder(root_, folder, {".ogg", ".wav"}), manifest.clips, folder)) {
            AudioClip c;
            if (entry && !silencedByManifest(entry->clip)) {
                c = entry->clip;
                c.file = root_ / path;
            } else {
                if (entry) {
                    logWarning("asset manifest gives " + path.generic_string() + " a rate of " +
                               std::to_string(entry->clip.sampleRate) + " Hz and " +
                               std::to_string(entry->clip.channels) +
                               " channels, which would play nothing; its own header is read");
                }
                c = clipFromHeader(root_ / path);
                ++headersRead_;
                if (!entry) {
                    unlisted.push_back(path.generic_string());
                }
            }
            std::string name = c.name;
            clips_[name] = std::make_unique<AudioClip>(std::move(c));
        }
    }
    // A folder of a few files (a test's fixture) is read in no time; the line is for an asset
    // folder whose manifest the build did not write, where reading costs start-up time.
    constexpr std::size_t kQuietlyRead = 16;
    // A manifest that is there but refused (not a file, too large, damaged) is always worth
    // a line.
    if (useManifest && !haveManifest && (manifestPresent || headersRead_ > kQuietlyRead)) {
        const std::string line = "asset manifest not used (" + why + "): read the headers of " +
                                 std::to_string(headersRead_) + " pictures and clips in " +
                                 root_.string();
        manifestPresent ? logWarning(line) : logInfo(line);
    }
    if (haveManifest && !unlisted.empty()) {
        logWarning("asset manifest out of date: " + std::to_string(unlisted.size()) +
                   " files not listed as they are (the first: " + unlisted.front() +
                   "); their headers were read. Build the assets again to renew it.");
    }
}

Assets::~Assets() = default;

const Sprite* Assets::sprite(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second.get();
}

const AudioClip* Assets::clip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

std::uint32_t AudioClip::readyFrames() const {
    if (channels <= 0) {
        return 0;
    }
    const auto held = static_cast<std::uint32_t>(
        std::min<std::size_t>(samples.size() / static_cast<std::size_t>(channels), frames));
    return decoder ? std::min(decodedFrames, held) : held;
}

bool Assets::loadSamples(const AudioClip& clip) const {
    return loadSamples(clip, clip.frames);
}

bool Assets::loadSamples(const AudioClip& clip, std::uint32_t frames) const {
    if (clip.frames == 0 || clip.channels <= 0) {
        return true;
    }
    if (!clip.decoder) {
        if (!clip.samples.empty()) {
            return true; // loaded already, or filled in by a test
        }
        // Refused here too, not only in the header: a listed length comes from the manifest.
        if (clip.frames > kMaxClipSeconds * clip.sampleRate) {
            logOnce("samples:" + clip.name, LogLevel::Error,
                    "cannot read the samples of " + clip.file.string() + ": longer than " +
                        std::to_string(static_cast<int>(kMaxClipSeconds)) + " s");
            return false;
        }
        SoundInfo info;
        info.sampleRate = clip.sampleRate;
        info.channels = clip.channels;
        info.frames = clip.frames;
        info.dataOffset = clip.dataOffset;
        std::string why;
        std::unique_ptr<SoundDecoder> decoder = SoundDecoder::open(clip.file, info, why);
        if (!decoder) {
            logOnce("samples:" + clip.name, LogLevel::Error,
                    "cannot read the samples of " + clip.file.string() + ": " + why);
            return false;
        }
        // Every frame has its place from the start, so the buffer never moves while the sound
        // device reads the part already decoded.
        clip.samples.assign(static_cast<std::size_t>(clip.frames) * clip.channels, 0);
        clip.decoder = std::move(decoder);
        clip.decodedFrames = 0;
    }
    const std::uint32_t want = std::min(frames, clip.frames);
    if (clip.decodedFrames < want) {
        clip.decodedFrames += clip.decoder->read(
            clip.samples.data() + static_cast<std::size_t>(clip.decodedFrames) * clip.channels,
            want - clip.decodedFrames);
        if (clip.decodedFrames < want) {
            const std::string& failure = clip.decoder->failure();
            char ends[64];
            std::snprintf(ends, sizeof ends, "its sound ends at %.1f s of %.1f s",
                          double(clip.decodedFrames) / clip.sampleRate,
                          double(clip.frames) / clip.sampleRate);
            const std::string why = failure.empty() ? std::string(ends) : failure;
            logOnce("samples:" + clip.name, LogLevel::Warning,
                    "sound clip damaged, the rest plays as silence: " + clip.file.string() + ": " +
                        why);
            clip.decodedFrames = clip.frames;
        }
    }
    if (clip.decodedFrames >= clip.frames) {
        clip.decoder.reset(); // its memory and the file's bytes go now, not with the clip
    }
    return true;
}

std::vector<const Sprite*> Assets::sprites() const {
    std::vector<const Sprite*> out;
    for (const auto& [name, sprite] : sprites_) {
        out.push_back(sprite.get());
    }
    return out;
}

std::vector<const AudioClip*> Assets::clips() const {
    std::vector<const AudioClip*> out;
    for (const auto& [name, clip] : clips_) {
        out.push_back(clip.get());
    }
    return out;
}

fs::path Assets::sceneFile(const std::string& name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? fs::path() : it->second;
}

std::vector<std::string> Assets::sceneNames() const {
    std::vector<std::string> out;
    for (const auto& [name, file] : scenes_) {
        out.push_back(name);
    }
    return out;
}

fs::path Assets::templateFile(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? fs::path() : it->second;
}

Object* Assets::prototype(const std::string& name, std::string* error) {
    if (auto it = prototypes_.find(name); it != prototypes_.end()) {
        return it->second.get();
    }
    const fs::path file = templateFile(name);
    if (file.empty()) {
        if (error) {
            *error = "no template named '" + name + "'";
        }
        return nullptr;
    }
    if (std::find(building_.begin(), building_.end(), name) != building_.end()) {
        if (error) {
            *error = "template '" + name + "' refers to itself";
        }
        return nullptr;
    }
    // Each template built inside another nests the loader's walk once more; real templates
    // go three deep.
    constexpr std::size_t kMaxTemplateNesting = 16;
    if (building_.size() >= kMaxTemplateNesting) {
        if (error) {
            *error = "templates nested more than " + std::to_string(kMaxTemplateNesting) +
                     " deep at '" + name + "'";
        }
        return nullptr;
    }
    building_.push_back(name);
    std::string loadError;
    std::unique_ptr<Object> built = SceneLoader(*this).loadTemplate(file, loadError);
    building_.pop_back();
    if (!built) {
        if (error) {
            *error = loadError;
        }
        return nullptr;
    }
    Object* raw = built.get();
    prototypes_[name] = std::move(built);
    return raw;
}

const Sprite& Assets::addSprite(Sprite sprite) {
    auto& slot = sprites_[sprite.name];
    slot = std::make_unique<Sprite>(std::move(sprite));
    return *slot;
}

const AudioClip& Assets::addClip(AudioClip clip) {
    auto& slot = clips_[clip.name];
    slot = std::make_unique<AudioClip>(std::move(clip));
    return *slot;
}

void Assets::addTemplateFile(const std::string& name, const fs::path& file) {
    templates_[name] = file;
    prototypes_.erase(name);
}

void Assets::addSceneFile(const std::string& name, const fs::path& file) {
    scenes_[name] = file;
}

} // namespace engine
