/*
 * Walks a scene's JSON and gathers the files of the pictures and clips its strings name.
 * `sceneFiles` reads the expanded scene and gives it to a fresh `FileFinder`, which looks up each
 * string it reaches and walks linked templates and animation controllers the same way. A
 * component's data first goes through the pick registered for its type, if there is one. Picks and
 * the sound rule are shared by the whole process, so they must be set before the first plan meant
 * to obey them.
 */
#include "engine/runtime/SceneFiles.h"

#include "engine/core/Assets.h"
#include "engine/core/DataJson.h"
#include "engine/core/DataRepeat.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/SceneBase.h"
#include "engine/render/ScenePictures.h"
#include "engine/runtime/Engine.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Built on the first call, so a registration made during static initialisation still finds a
// constructed map.
std::map<std::string, ComponentDataPick>& picks() {
    static std::map<std::string, ComponentDataPick> all;
    return all;
}

ClipsHeard& clipsHeard() {
    static ClipsHeard rule;
    return rule;
}

/// A data file's contents with its repeats expanded, a scene's built on its base scene; null
/// when it cannot be read or parsed (the loaders report that when the file is used, so the
/// plan says nothing). A template's "base" is a template, followed as a link.
json readData(const fs::path& file, const FileLimit& limit, const Assets& assets,
              bool isScene = false) {
    std::string text;
    if (std::string why; !readWholeFile(file, limit, text, why)) {
        return nullptr;
    }
    json data;
    std::string where;
    std::string what;
    // The first failing step ends the chain. The base comes before the repeats, so repeats are
    // expanded in the merged scene.
    if (!parseDataJson(text, data, where, what) ||
        (isScene && !expandSceneBase(data, assets, where, what)) ||
        !expandDataRepeats(data, assets, where, what)) {
        return nullptr;
    }
    return data;
}

// One finder serves one plan: its sets of seen files only grow, and the sound rule is asked once,
// at construction. It holds references, so the library and the store must outlive it.
class FileFinder {
  public:
    FileFinder(const Assets& assets, const Store& store)
        : assets_(assets), store_(store), clips_(!clipsHeard() || clipsHeard()(store)) {}

    // `key` is the field that holds `v`; list elements are walked without one. Numbers, booleans
    // and null match no branch, so the null of an unreadable file adds nothing.
    void walk(const json& v, const std::string& key = {}) {
        if (v.is_string()) {
            named(v.get_ref<const std::string&>(), key);
        } else if (v.is_array()) {
            for (const json& e : v) {
                walk(e);
            }
        } else if (v.is_object()) {
            for (const auto& [k, e] : v.items()) {
                if (k == "components") {
                    components(e);
                } else {
                    walk(e, k);
                }
            }
        }
    }

    // The set has already sorted the paths and dropped duplicates.
    std::vector<fs::path> take() { return {files_.begin(), files_.end()}; }

  private:
    /// Scene objects list their components with a "type"; a template variant's "set" keys the
    /// changes of each component by its type.
    void components(const json& v) {
        if (v.is_array()) {
            for (const json& c : v) {
                if (c.is_object() && c.contains("type") && c["type"].is_string()) {
                    component(c["type"].get<std::string>(), c);
                } else {
                    // An entry without a text "type" has no pick to look up, so it is searched as
                    // plain data.
                    walk(c);
                }
            }
        } else if (v.is_object()) {
            for (const auto& [type, data] : v.items()) {
                component(type, data);
            }
        } else {
            walk(v);
        }
    }

    void component(const std::string& type, const json& data) {
        const auto pick = picks().find(type);
        if (pick == picks().end()) {
            visitComponent(type, data);
            return;
        }
        json picked;
        // Only JSON errors are caught, such as a missing field or a wrong type; other exceptions
        // from a pick pass through to the caller.
        try {
            picked = pick->second(data, store_, assets_);
        } catch (const json::exception& e) {
            // Data the pick did not expect: every entry counts, so nothing is left out.
            logOnce("scene-files-pick|" + type, LogLevel::Warning,
                    "scene files: the pick of " + type + " failed (" + e.what() +
                        "); all its entries count");
            picked = data;
        }
        visitComponent(type, picked);
    }

    void visitComponent(const std::string& type, const json& data) {
        walk(data);
        // A controller is named without folder or extension, so the general walk cannot tell it is
        // a link: "Hero" stands for "animations/Hero.json".
        if (type == "Animator" && data.is_object() && data.contains("controller") &&
            data["controller"].is_string()) {
            follow(
                controllers_,
                assets_.dataFile("animations/" + data["controller"].get<std::string>() + ".json"),
                file_limits::kAnimation);
        }
    }

    // The tests are independent, so one string can add a picture and a clip and also link a
    // template. "@Card" links the template "Card"; a lone "@" links nothing.
    void named(const std::string& text, const std::string& key) {
        if (const Sprite* s = assets_.sprite(text)) {
            add(s->file);
        }
        if (const AudioClip* c = assets_.clip(text); c && clips_) {
            add(c->file);
        }
        if (text.size() > 1 && text[0] == '@') {
            followTemplate(text.substr(1));
        } else if (key == "template" || key == "base") {
            followTemplate(text);
        }
    }

    void followTemplate(const std::string& name) {
        const fs::path file = assets_.templateFile(name);
        if (!file.empty()) {
            follow(templates_, file, file_limits::kTemplate);
        }
    }

    void follow(std::set<fs::path>& seen, const fs::path& file, const FileLimit& limit) {
        // The file is marked as seen before it is walked, so templates that link each other in a
        // circle end here instead of recursing for ever.
        if (seen.insert(file).second) {
            walk(readData(file, limit, assets_));
        }
    }

    void add(const fs::path& file) {
        // Compares the paths as text, without the disk. Under the root "/game/assets",
        // "/game/assets/art/a.webp" becomes "art/a.webp", while "/other/a.webp" would start with
        // ".." and so keeps its full path.
        const fs::path relative = file.lexically_relative(assets_.root());
        const bool inside = !relative.empty() && *relative.begin() != "..";
        files_.insert(inside ? relative : file);
    }

    const Assets& assets_;
    const Store& store_;
    /// Whether clips count: none is played with the sound off.
    const bool clips_;
    std::set<fs::path> templates_;
    std::set<fs::path> controllers_;
    std::set<fs::path> files_;
};

} // namespace

void registerComponentDataPick(const std::string& type, ComponentDataPick pick) {
    picks()[type] = std::move(pick);
}

void setSceneClipsHeard(ClipsHeard heard) {
    clipsHeard() = std::move(heard);
}

std::vector<fs::path> sceneFiles(const Assets& assets, const Store& store,
                                 const std::string& scene) {
    const fs::path file = assets.sceneFile(scene);
    if (file.empty()) {
        return {};
    }
    FileFinder finder(assets, store);
    // The last argument merges the base scene into the data. Templates are read without it, and
    // their "base" is followed by the walk instead.
    finder.walk(readData(file, file_limits::kScene, assets, true));
    return finder.take();
}

std::vector<fs::path> sceneFiles(Engine& engine, const std::string& scene) {
    return sceneFiles(engine.assets(), engine.store(), scene);
}

std::vector<std::string> nextScenes(Engine& engine, const std::string& scene) {
    return readScenePlan(engine.assets(), scene).nextScenes;
}

} // namespace engine
