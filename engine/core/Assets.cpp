#include "engine/core/Assets.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/WavFile.h"

#include <algorithm>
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
void eachFile(const fs::path& dir, const std::string& extension, Visit visit) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        return;
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == extension) {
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

bool checkPngHeader(const unsigned char* bytes, std::size_t size, int& width, int& height,
                    std::string& why) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 24 || std::memcmp(bytes, signature, 8) != 0 ||
        std::memcmp(bytes + 12, "IHDR", 4) != 0) {
        why = "not a PNG picture";
        return false;
    }
    const std::uint32_t w = readBigEndian32(bytes + 16);
    const std::uint32_t h = readBigEndian32(bytes + 20);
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

Assets::Assets(fs::path root) : root_(std::move(root)) {
    eachFile(root_ / "art", ".png", [this](const fs::path& f) {
        Sprite s;
        s.name = f.stem().string();
        s.file = f;
        unsigned char header[24] = {};
        std::ifstream in(f, std::ios::binary);
        in.read(reinterpret_cast<char*>(header), sizeof header);
        std::string why;
        if (!checkPngHeader(header, static_cast<std::size_t>(in.gcount()), s.width, s.height,
                            why)) {
            // Kept with no size, so scenes that show it still load; it is never decoded and
            // draws nothing.
            s.width = s.height = 0;
            logWarning("picture refused, it draws nothing: " + f.string() + ": " + why);
        }
        // The key is taken before the move: the right side of "=" is evaluated first.
        std::string name = s.name;
        sprites_[name] = std::make_unique<Sprite>(std::move(s));
    });
    for (const char* folder : {"sound", "voice"}) {
        eachFile(root_ / folder, ".wav", [this](const fs::path& f) {
            AudioClip c;
            c.name = f.stem().string();
            c.file = f;
            std::ifstream in(f, std::ios::binary);
            WavFormat format;
            std::string why = "cannot open the file";
            if (in && readWavFormat(in, format, why)) {
                c.sampleRate = format.sampleRate;
                c.channels = format.channels;
                c.frames = format.frames;
                c.dataOffset = format.dataOffset;
            } else {
                // Kept as a silent clip of no length: whatever plays it (a fighter's opening
                // line) ends at once and the game goes on.
                logWarning("sound clip refused, it plays as silence: " + f.string() + ": " + why);
            }
            std::string name = c.name;
            clips_[name] = std::make_unique<AudioClip>(std::move(c));
        });
    }
    eachFile(root_ / "scenes", ".json",
             [this](const fs::path& f) { scenes_[f.stem().string()] = f; });
    eachFile(root_ / "templates", ".json",
             [this](const fs::path& f) { templates_[f.stem().string()] = f; });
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

bool Assets::loadSamples(const AudioClip& clip) const {
    if (!clip.samples.empty() || clip.frames == 0) {
        return true;
    }
    std::ifstream in(clip.file, std::ios::binary);
    WavFormat format;
    format.sampleRate = clip.sampleRate;
    format.channels = clip.channels;
    format.frames = clip.frames;
    format.dataOffset = clip.dataOffset;
    if (in && readWavSamples(in, format, clip.samples)) {
        return true;
    }
    logOnce("samples:" + clip.name, LogLevel::Error,
            "cannot read the samples of " + clip.file.string());
    return false;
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
