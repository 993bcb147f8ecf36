#include "engine/core/Assets.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneLoader.h"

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

std::uint32_t readLittle32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

std::uint16_t readLittle16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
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

bool readPngSize(const fs::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) {
        return false;
    }
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(header, signature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) {
        return false;
    }
    width = static_cast<int>(readBigEndian32(header + 16));
    height = static_cast<int>(readBigEndian32(header + 20));
    return true;
}

bool readWavInfo(const fs::path& file, AudioClip& clip) {
    std::ifstream in(file, std::ios::binary);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return false;
    }
    bool haveFormat = false;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        const std::uint32_t size = readLittle32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) {
                return false;
            }
            const std::uint16_t format = readLittle16(fmt);
            clip.channels = readLittle16(fmt + 2);
            clip.sampleRate = static_cast<int>(readLittle32(fmt + 4));
            const std::uint16_t bits = readLittle16(fmt + 14);
            if (format != 1 || bits != 16 || clip.channels < 1 || clip.channels > 2) {
                return false;
            }
            haveFormat = true;
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                return false;
            }
            clip.frames = size / (2u * static_cast<std::uint32_t>(clip.channels));
            return true;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
    }
    return false;
}

Assets::Assets(fs::path root) : root_(std::move(root)) {
    eachFile(root_ / "art", ".png", [this](const fs::path& f) {
        Sprite s;
        s.name = f.stem().string();
        s.file = f;
        if (!readPngSize(f, s.width, s.height)) {
            logWarning("not a PNG picture, skipped: " + f.string());
            return;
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
            if (!readWavInfo(f, c)) {
                logWarning("not a 16-bit PCM WAV clip, skipped: " + f.string());
                return;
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
    unsigned char riff[12];
    unsigned char chunk[8];
    if (in.read(reinterpret_cast<char*>(riff), 12)) {
        while (in.read(reinterpret_cast<char*>(chunk), 8)) {
            const std::uint32_t size = readLittle32(chunk + 4);
            if (std::memcmp(chunk, "data", 4) == 0) {
                std::vector<unsigned char> bytes(size);
                if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
                    break;
                }
                clip.samples.resize(size / 2);
                for (std::size_t i = 0; i < clip.samples.size(); ++i) {
                    clip.samples[i] = static_cast<std::int16_t>(readLittle16(&bytes[i * 2]));
                }
                return true;
            }
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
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
