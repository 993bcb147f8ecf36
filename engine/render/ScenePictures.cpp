#include "engine/render/ScenePictures.h"

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/DataJson.h"
#include "engine/core/FileRead.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneBase.h"
#include "engine/core/World.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace engine {
namespace {

/// Adds `sprite` to `list` unless it is null or already in `seen`.
void addOnce(const Sprite* sprite, std::set<const Sprite*>& seen,
             std::vector<const Sprite*>& list) {
    if (sprite && seen.insert(sprite).second) {
        list.push_back(sprite);
    }
}

class PictureWalk {
  public:
    void visit(const Object& o) {
        auto& list = o.activeInHierarchy() ? found_.shown : hiddenFirstSeen_;
        for (const auto& c : o.components()) {
            if (const ComponentType* type = c->type()) {
                for (const FieldInfo& f : type->fields) {
                    if (f.kind == FieldKind::Sprite) {
                        addOnce(*static_cast<const Sprite* const*>(f.address(*c)), seen_, list);
                    }
                }
            }
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            visit(*o.child(i));
        }
    }

    ScenePictures take() {
        // A picture on both a shown and a hidden object counts as shown.
        const std::set<const Sprite*> shown(found_.shown.begin(), found_.shown.end());
        for (const Sprite* s : hiddenFirstSeen_) {
            if (!shown.count(s)) {
                found_.hidden.push_back(s);
            }
        }
        return std::move(found_);
    }

  private:
    std::set<const Sprite*> seen_;
    std::vector<const Sprite*> hiddenFirstSeen_;
    ScenePictures found_;
};

class FileWalk {
  public:
    FileWalk(const Assets& assets, const std::string& scene) : assets_(assets), scene_(scene) {
        for (const std::string& name : assets.sceneNames()) {
            scenes_.insert(name);
        }
    }

    void visit(const nlohmann::json& v, bool inList, bool hidden = false) {
        if (v.is_string()) {
            const std::string& text = v.get_ref<const std::string&>();
            const Sprite* sprite = assets_.sprite(text);
            if (inList) {
                addOnce(sprite, seenChoices_, choices_);
            } else {
                addOnce(sprite, seen_, plan_.pictures);
                if (!hidden) {
                    addOnce(sprite, seenShown_, plan_.shown);
                }
            }
            addNextScene(text);
        } else if (v.is_array()) {
            // Numbers in arrays are positions and colours; only a list of strings is a list of
            // choices.
            const bool strings = std::any_of(v.begin(), v.end(),
                                             [](const nlohmann::json& e) { return e.is_string(); });
            for (const auto& e : v) {
                visit(e, inList || strings, hidden);
            }
        } else if (v.is_object()) {
            // An object written hidden hides everything under it.
            const auto active = v.find("active");
            const bool off = hidden || (active != v.end() && active->is_boolean() && !*active);
            for (const auto& [key, e] : v.items()) {
                visit(e, inList, off);
            }
        }
    }

    /// Counts `name` as a next scene if it is another scene of the library, once.
    void addNextScene(const std::string& name) {
        if (name != scene_ && scenes_.count(name) &&
            std::find(plan_.nextScenes.begin(), plan_.nextScenes.end(), name) ==
                plan_.nextScenes.end()) {
            plan_.nextScenes.push_back(name);
        }
    }

    ScenePlan take() {
        const std::set<const Sprite*> named(plan_.pictures.begin(), plan_.pictures.end());
        for (const Sprite* s : choices_) {
            if (!named.count(s)) {
                plan_.choices.push_back(s);
            }
        }
        return std::move(plan_);
    }

  private:
    const Assets& assets_;
    const std::string& scene_;
    std::set<std::string> scenes_;
    std::set<const Sprite*> seen_;
    std::set<const Sprite*> seenShown_;
    std::set<const Sprite*> seenChoices_;
    std::vector<const Sprite*> choices_;
    ScenePlan plan_;
};

} // namespace

ScenePictures scenePictures(const World& world) {
    PictureWalk walk;
    for (std::size_t i = 0; i < world.rootCount(); ++i) {
        walk.visit(*world.root(i));
    }
    return walk.take();
}

ScenePlan readScenePlan(const Assets& assets, const std::string& scene) {
    const auto file = assets.sceneFile(scene);
    if (file.empty()) {
        return {};
    }
    std::string text;
    if (std::string why; !readWholeFile(file, file_limits::kScene, text, why)) {
        return {};
    }
    nlohmann::json data;
    std::string where;
    std::string what;
    if (!parseDataJson(text, data, where, what) || !expandSceneBase(data, assets, where, what) ||
        !data.is_object()) {
        return {};
    }
    FileWalk walk(assets, scene);
    // The scenes the file says a player is likely to open next come first, in its order (the
    // loader refuses a bad list, so whatever is not a scene's name is passed over here); then
    // those its components name.
    const auto listed = data.find("nextScenes");
    if (listed != data.end() && listed->is_array()) {
        for (const auto& name : *listed) {
            if (name.is_string()) {
                walk.addNextScene(name.get<std::string>());
            }
        }
    }
    for (const auto& [key, value] : data.items()) {
        if (key != "nextScenes") {
            walk.visit(value, false);
        }
    }
    return walk.take();
}

} // namespace engine
