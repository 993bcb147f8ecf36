/*
 * Builds a scene from a base scene plus changes, entirely on JSON data. expandSceneBase loads the
 * base through readBase, finds objects by path, changes them with applySet and applyAdd, and
 * finally puts the result in place of the caller's data. Helpers report a fault by throwing a
 * Refusal, which expandSceneBase turns into its false return with a place and a reason. Scenes
 * without a "base" key pass through unchanged.
 */
#include "engine/core/SceneBase.h"

#include "engine/core/Assets.h"
#include "engine/core/DataJson.h"
#include "engine/core/FileRead.h"

#include <cstddef>

namespace engine {
namespace {

using nlohmann::json;

// Carries a fault out of nested helpers: where is a slash-separated path in the scene being
// expanded, such as "/set/Canvas/components", and what is the message.
struct Refusal {
    std::string where;
    std::string what;
};

[[noreturn]] void refuse(std::string where, std::string what) {
    throw Refusal{std::move(where), std::move(what)};
}

/// The object at a path of names ("Canvas/AttackButton") among the roots, or null.
json* findObject(json& roots, const std::string& path) {
    json* level = &roots;
    json* found = nullptr;
    std::size_t from = 0;
    while (from <= path.size()) {
        const std::size_t slash = path.find('/', from);
        // Cuts out one name per round. For "Canvas/AttackButton" the first slash is at 6, giving
        // "Canvas" and from = 7; the next search finds no slash, so the rest, "AttackButton", is
        // the last name.
        const std::string name =
            path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        found = nullptr;
        if (level && level->is_array()) {
            for (json& o : *level) {
                // The first sibling with the name is taken, with no return to later ones: if two
                // roots are called "Canvas", only the children of the first are searched.
                if (o.is_object() && o.value("name", std::string{}) == name) {
                    found = &o;
                    break;
                }
            }
        }
        if (!found) {
            return nullptr;
        }
        if (slash == std::string::npos) {
            return found;
        }
        // Without children level becomes null, and the next round finds nothing and returns null.
        level = found->contains("children") ? &(*found)["children"] : nullptr;
        from = slash + 1;
    }
    return found;
}

/// The component of a type ("Type" or "Type#2") on an object's data, or null.
json* findComponent(json& object, const std::string& typeAndNumber) {
    std::string type = typeAndNumber;
    int wanted = 1;
    if (const std::size_t hash = typeAndNumber.find('#'); hash != std::string::npos) {
        type = typeAndNumber.substr(0, hash);
        // "Collider#2" gives 2. A number of 0, or text that is not a number, gives 0, which never
        // matches because seen is at least 1 when compared.
        wanted = std::atoi(typeAndNumber.c_str() + hash + 1);
    }
    if (!object.contains("components") || !object["components"].is_array()) {
        return nullptr;
    }
    int seen = 0;
    for (json& c : object["components"]) {
        // The order of the tests matters: seen goes up only for components of the wanted type, so
        // the number counts within that type and not along the whole list.
        if (c.is_object() && c.value("type", std::string{}) == type && ++seen == wanted) {
            return &c;
        }
    }
    return nullptr;
}

// Merges changes into one object. Component fields are overwritten one by one and those not
// mentioned keep the base's values, while other object properties are replaced whole.
void applySet(json& object, const json& changes, const std::string& where) {
    if (!changes.is_object()) {
        refuse(where, "expected {\"active\": ..., \"components\": {\"Type\": {fields}}}");
    }
    for (const auto& [key, value] : changes.items()) {
        if (key == "components") {
            if (!value.is_object()) {
                refuse(where + "/components", "expected {\"Type\": {fields}}");
            }
            for (const auto& [type, fields] : value.items()) {
                json* component = findComponent(object, type);
                if (!component) {
                    refuse(where + "/components/" + type, "the object has no such component");
                }
                if (fields.is_null()) {
                    // null takes the component off: a mode that puts another in its place
                    // ("add") keeps the object, its children and every link to it.
                    json& list = object["components"];
                    for (auto it = list.begin(); it != list.end(); ++it) {
                        // Compares addresses, not contents, so that of two components with equal
                        // data exactly the one found is removed.
                        if (&*it == component) {
                            list.erase(it);
                            break;
                        }
                    }
                    // The erase has left component pointing at a removed element, so it must not
                    // be used after this.
                    continue;
                }
                if (!fields.is_object()) {
                    refuse(where + "/components/" + type, "expected {field: value}");
                }
                for (const auto& [field, v] : fields.items()) {
                    if (field == "type") {
                        refuse(where + "/components/" + type + "/type",
                               "a change cannot swap a component's type");
                    }
                    (*component)[field] = v;
                }
            }
        } else if (key == "name" || key == "children") {
            refuse(where + "/" + key, "a change keeps an object's name and children");
        } else {
            object[key] = value;
        }
    }
}

// Appends to the object's lists and leaves existing entries in place, so numbers such as "Type#2"
// that already matched a component still mean the same one.
void applyAdd(json& object, const json& additions, const std::string& where) {
    if (!additions.is_object()) {
        refuse(where, "expected {\"children\": [...], \"components\": [...]}");
    }
    for (const auto& [key, value] : additions.items()) {
        if ((key != "children" && key != "components") || !value.is_array()) {
            refuse(where + "/" + key, "only \"children\" and \"components\" lists can be added");
        }
        // Indexing creates a null entry when the key is missing; the check below turns that into
        // an empty list.
        json& list = object[key];
        if (!list.is_array()) {
            list = json::array();
        }
        for (const json& item : value) {
            list.push_back(item);
        }
    }
}

json readBase(const Assets& assets, const std::string& name) {
    const auto file = assets.sceneFile(name);
    if (file.empty()) {
        refuse("/base", "no scene named '" + name + "'");
    }
    std::string text;
    std::string why;
    if (!readWholeFile(file, file_limits::kScene, text, why)) {
        refuse("/base", file.string() + ": " + why);
    }
    json base;
    std::string where;
    std::string what;
    // The position inside the base file goes into the message, because the refusal's own place
    // refers to the scene being expanded, where the fault lies at "/base".
    if (!parseDataJson(text, base, where, what)) {
        refuse("/base", file.string() + ": " + where + ": " + what);
    }
    if (!base.is_object() || !base.contains("objects") || !base["objects"].is_array()) {
        refuse("/base", "the scene '" + name + "' holds no objects");
    }
    // Bases go one level deep only, so expansion needs no recursion and cannot run in a circle.
    if (base.contains("base")) {
        refuse("/base", "the scene '" + name + "' is built on another scene itself");
    }
    return base;
}

} // namespace

bool expandSceneBase(json& data, const Assets& assets, std::string& where, std::string& what) {
    if (!data.is_object() || !data.contains("base")) {
        return true;
    }
    try {
        if (!data["base"].is_string()) {
            refuse("/base", "expected the name of the scene this one is built on");
        }
        // All changes go to this separate copy, so a refusal halfway leaves the caller's data as
        // it was.
        json scene = readBase(assets, data["base"].get<std::string>());
        json& roots = scene["objects"];
        // The JSON library iterates keys in sorted order, whatever the file's order: "add", then
        // "objects", then "set". So "set" can reach objects and components that this scene has
        // just added, while "add" sees only the base's objects and what earlier additions put
        // there.
        for (const auto& [key, value] : data.items()) {
            if (key == "set" || key == "add") {
                if (!value.is_object()) {
                    refuse("/" + key, "expected {\"path\": {...}}");
                }
                for (const auto& [path, change] : value.items()) {
                    // Looked up anew for each path, since an earlier addition may have grown a
                    // list and moved its elements.
                    json* object = findObject(roots, path);
                    if (!object) {
                        refuse("/" + key + "/" + path, "no object at this path in the base");
                    }
                    if (key == "set") {
                        applySet(*object, change, "/set/" + path);
                    } else {
                        applyAdd(*object, change, "/add/" + path);
                    }
                }
            } else if (key == "objects") {
                if (!value.is_array()) {
                    refuse("/objects", "expected a list of objects");
                }
                for (const json& o : value) {
                    roots.push_back(o);
                }
            } else if (key == "scene" || key == "comment" || key == "nextScenes") {
                // Replaces the base's value; a key this scene leaves out keeps what the base says.
                scene[key] = value;
            } else if (key != "base") {
                // Refusing unknown keys makes a misspelt "set" fail the load instead of being
                // ignored. "base" itself is skipped, so the result has no such key and expanding
                // it again changes nothing.
                refuse("/" + key, "unknown scene property '" + key + "'");
            }
        }
        data = std::move(scene);
    } catch (const Refusal& r) {
        where = r.where;
        what = r.what;
        return false;
    }
    return true;
}

} // namespace engine
