#include "engine/core/AssetManifest.h"

#include "engine/core/DataJson.h"
#include "engine/core/FileRead.h"

#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kFormat = "ballotbrawl-assets 1";
constexpr int kMaxManifestDepth = 8;

/// Thrown out of the parser to stop it at once.
struct TooDeep {};
struct TooBig {};

/// A whole number in [0, most] at `key`, or false.
template <class T> bool readCount(const Json& entry, const char* key, T most, T& out) {
    const auto it = entry.find(key);
    // The parser marks only whole numbers without a minus sign as unsigned, so -1, 2.0 and "2" are
    // refused just like a missing key.
    if (it == entry.end() || !it->is_number_unsigned()) {
        return false;
    }
    const auto value = it->get<std::uint64_t>();
    // Compared at 64 bits before the cast, since narrowing first could turn a huge value into an
    // acceptable one.
    if (value > static_cast<std::uint64_t>(most)) {
        return false;
    }
    out = static_cast<T>(value);
    return true;
}

/// A path inside the asset folder under `folder`: never absolute, never climbing out with "..",
/// so a damaged manifest cannot make the game read files elsewhere.
bool insideFolder(const fs::path& path, const std::string& folder) {
    // The root name is tested as well because on Windows "C:art" names a drive without being
    // absolute.
    if (path.empty() || path.is_absolute() || path.has_root_name()) {
        return false;
    }
    auto it = path.begin();
    // Compares a whole path element, so "artwork/a.png" does not count as inside "art".
    if (*it != folder) {
        return false;
    }
    for (; it != path.end(); ++it) {
        if (*it == ".." || *it == ".") {
            return false;
        }
    }
    return std::distance(path.begin(), path.end()) >= 2;
}

bool readPicture(const std::string& key, const Json& entry, AssetManifest::Picture& out) {
    const fs::path path(key);
    if (!entry.is_object() || !insideFolder(path, "art") || !isPictureFile(path)) {
        return false;
    }
    out.sprite.name = path.stem().string();
    out.sprite.file = path;
    // A width or height of 0 is accepted: that is how a picture refused by its header is listed,
    // and the library warns about it when it indexes the entry. On failure `out` may be half
    // filled, so the caller must drop it.
    return readCount(entry, "bytes", std::numeric_limits<std::uintmax_t>::max(), out.bytes) &&
           readCount(entry, "width", kMaxPictureSide, out.sprite.width) &&
           readCount(entry, "height", kMaxPictureSide, out.sprite.height);
}

bool readClip(const std::string& key, const Json& entry, AssetManifest::Clip& out) {
    const fs::path path(key);
    if (!entry.is_object() || !(insideFolder(path, "sound") || insideFolder(path, "voice"))) {
        return false;
    }
    out.clip.name = path.stem().string();
    out.clip.file = path;
    return readCount(entry, "bytes", std::numeric_limits<std::uintmax_t>::max(), out.bytes) &&
           readCount(entry, "rate", 1000000, out.clip.sampleRate) &&
           readCount(entry, "channels", 2, out.clip.channels) &&
           readCount(entry, "frames", std::numeric_limits<std::uint32_t>::max(), out.clip.frames) &&
           readCount(entry, "dataOffset", std::numeric_limits<std::uint64_t>::max(),
                     out.clip.dataOffset);
}

/// The object at `key`, or an empty one; by reference, because copying the pictures' part of
/// the parsed tree was a good share of reading the manifest.
const Json& objectAt(const Json& doc, const char* key) {
    // The result refers to `doc` or to this static, so `doc` must outlive it. A value of the wrong
    // type is returned as it is; readAssetManifest checks for that.
    static const Json none = Json::object();
    const auto it = doc.find(key);
    return it == doc.end() ? none : *it;
}

std::uintmax_t fileBytes(const fs::path& file) {
    std::error_code ec;
    const auto bytes = fs::file_size(file, ec);
    // An entry with 0 bytes does not match a file found with contents, so the library reads that
    // file's header instead of trusting the entry.
    return ec ? 0 : bytes;
}

} // namespace

bool readAssetManifest(const fs::path& file, AssetManifest& out, std::string& why) {
    // The whole file in one read: the browser's file system answers each small read slowly.
    std::string text;
    if (!readWholeFileNamed(file, file_limits::kManifest, text, why)) {
        return false;
    }
    Json doc;
    try {
        // A manifest nests three levels; a file of nothing but "[" would otherwise build a
        // tree many times its own size before it turned out not to be one.
        // Nor may a manifest within its size limit build a tree many times that size (a list
        // of a million zeros): what the tree will take is counted as it is built. The parser
        // does not say whether a value sits in a list, so every value is counted as if it did.
        JsonTreeCost cost(text.size() < kMaxDataTreeBytes ? kMaxDataTreeBytes - text.size() : 0);
        doc = Json::parse(
            text,
            [&cost](int depth, Json::parse_event_t event, Json& parsed) {
                if (depth > kMaxManifestDepth) {
                    throw TooDeep{};
                }
                bool within = true;
                switch (event) {
                case Json::parse_event_t::object_start:
                case Json::parse_event_t::array_start:
                    within = cost.container(true);
                    break;
                case Json::parse_event_t::key:
                    within = cost.key(parsed.get_ref<const std::string&>().size());
                    break;
                case Json::parse_event_t::value:
                    within = parsed.is_string()
                                 ? cost.string(true, parsed.get_ref<const std::string&>().size())
                                 : cost.value(true);
                    break;
                default:
                    break;
                }
                if (!within) {
                    throw TooBig{};
                }
                return true;
            },
            false);
    } catch (const TooDeep&) {
        doc = Json::value_t::discarded;
    } catch (const TooBig&) {
        why = file.string() + " would take more than " + std::to_string(kMaxDataTreeBytes >> 10) +
              " KiB in memory once read";
        return false;
    }
    if (doc.is_discarded() || !doc.is_object()) {
        why = file.string() + " is not JSON";
        return false;
    }
    if (doc.value("format", Json()) != kFormat) {
        why = file.string() + " is not a manifest of the format \"" + kFormat + "\"";
        return false;
    }
    const Json& pictures = objectAt(doc, "pictures");
    const Json& clips = objectAt(doc, "clips");
    if (!pictures.is_object() || !clips.is_object()) {
        why = file.string() + ": \"pictures\" and \"clips\" must be objects";
        return false;
    }
    AssetManifest read;
    for (const auto& [key, entry] : pictures.items()) {
        AssetManifest::Picture picture;
        if (!readPicture(key, entry, picture)) {
            why = file.string() + ": /pictures/" + key + " is malformed";
            return false;
        }
        // The keys come sorted, so each entry mostly goes at the end: two path comparisons
        // instead of a search.
        read.pictures.emplace_hint(read.pictures.end(), fs::path(key), std::move(picture));
    }
    for (const auto& [key, entry] : clips.items()) {
        AssetManifest::Clip clip;
        if (!readClip(key, entry, clip)) {
            why = file.string() + ": /clips/" + key + " is malformed";
            return false;
        }
        read.clips.emplace_hint(read.clips.end(), fs::path(key), std::move(clip));
    }
    out = std::move(read);
    return true;
}

std::string assetManifestText(const Assets& assets) {
    Json pictures = Json::object();
    for (const Sprite* s : assets.sprites()) {
        // generic_string writes forward slashes on every platform. The file must lie under the
        // root: a key such as "../a.png" would make readAssetManifest refuse the whole manifest.
        pictures[s->file.lexically_relative(assets.root()).generic_string()] = {
            {"bytes", fileBytes(s->file)}, {"width", s->width}, {"height", s->height}};
    }
    Json clips = Json::object();
    for (const AudioClip* c : assets.clips()) {
        clips[c->file.lexically_relative(assets.root()).generic_string()] = {
            {"bytes", fileBytes(c->file)},
            {"rate", c->sampleRate},
            {"channels", c->channels},
            {"frames", c->frames},
            {"dataOffset", c->dataOffset}};
    }
    const Json doc = {{"format", kFormat}, {"pictures", pictures}, {"clips", clips}};
    // Json objects keep their keys sorted, so an unchanged library gives the same text each time.
    return doc.dump(1) + "\n";
}

} // namespace engine
