#include "engine/core/SceneLoader.h"

#include "engine/core/Assets.h"
#include "engine/core/Clone.h"
#include "engine/core/Component.h"
#include "engine/core/DataJson.h"
#include "engine/core/DataRepeat.h"
#include "engine/core/FileRead.h"
#include "engine/core/HexColour.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneBase.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {
namespace {

using json = nlohmann::json;

/// Thrown inside the loader only; the public calls turn it into one error line.
struct DataError {
    // Slash-separated path to the bad value inside the data, such as
    // "/objects/0/components/1/type"; the callers build it up as they descend.
    std::string where;
    std::string what;
};

// Throws instead of returning, so the code after a failed test can use the value as already
// checked. An empty place means the document as a whole and is shown as "/".
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw DataError{where.empty() ? "/" : where, what};
}

const char* jsonTypeName(const json& v) {
    return v.type_name();
}

float number(const json& v, const std::string& where) {
    float out = 0.0f;
    if (std::string why; !readDataFloat(v, out, why)) {
        fail(where, why);
    }
    return out;
}

// Parses the text and passes the parser's own position and reason on through fail, so a syntax
// error reads like any other data error.
json parseText(const std::string& text) {
    json data;
    if (std::string where, what; !parseDataJson(text, data, where, what)) {
        fail(where, what);
    }
    return data;
}

// Reads two or three numbers; `defaultZ` fills the third when the data leaves it out. With a
// default of 1, [2, 3] becomes (2, 3, 1), while [2, 3, 4] keeps its 4.
Vec3 vec3(const json& v, const std::string& where, float defaultZ) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) {
        fail(where, "expected [x, y] or [x, y, z]");
    }
    Vec3 out{number(v[0], where + "/0"), number(v[1], where + "/1"), defaultZ};
    if (v.size() == 3) {
        out.z = number(v[2], where + "/2");
    }
    return out;
}

// Accepts a hex string or a list of three or four numbers. A list without a fourth number is
// opaque: [1, 0, 0] gives alpha 1.
Color color(const json& v, const std::string& where) {
    if (v.is_string()) {
        Color c;
        if (!parseHexColour(v.get<std::string>(), c)) {
            fail(where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        }
        return c;
    }
    if (!v.is_array() || v.size() < 3 || v.size() > 4) {
        fail(where, "expected a colour [r, g, b] or [r, g, b, a] (0..1) or \"#rrggbb\"");
    }
    Color c{number(v[0], where + "/0"), number(v[1], where + "/1"), number(v[2], where + "/2"),
            1.0f};
    if (v.size() == 4) {
        c.a = number(v[3], where + "/3");
    }
    return c;
}

/// Objects in a tree, the root included.
std::size_t treeSize(const Object& root) {
    // Starts at one for the root itself, then adds the size of each child's tree: a root with two
    // childless children gives 3.
    std::size_t n = 1;
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        n += treeSize(*root.child(i));
    }
    return n;
}

json parseFile(const std::filesystem::path& file, const FileLimit& limit, std::string& text) {
    if (std::string why; !readWholeFile(file, limit, text, why)) {
        fail("", why);
    }
    return parseText(text);
}

/// Builds objects from data and fills their fields; links are resolved once everything exists.
class Builder {
  public:
    explicit Builder(Assets& assets) : assets_(assets) {}

    // Roots of the scene built so far, in file order; findTarget searches them for paths that
    // start with "/". The loader adds each root after building it, and the scene being built owns
    // them.
    std::vector<Object*> sceneRoots;
    // Set while a template is loaded, null for a scene. This is what decides how findTarget reads
    // a path that starts with "/".
    Object* templateRoot = nullptr;

    // Makes one object with everything below it and hands ownership to the caller. The object is
    // either a copy of a template or a new one that must have a name; the remaining properties are
    // then applied on top in the same way. It calls itself through "children", and links found on
    // the way are queued, not followed.
    std::unique_ptr<Object> buildObject(const json& j, const std::string& where) {
        if (!j.is_object()) {
            fail(where, "expected an object description");
        }
        std::unique_ptr<Object> object;
        if (j.contains("template")) {
            const json& t = j["template"];
            if (!t.is_string()) {
                fail(where + "/template", "expected a template name");
            }
            std::string error;
            Object* proto = assets_.prototype(t.get<std::string>(), &error);
            if (!proto) {
                fail(where + "/template", error.empty() ? "unknown template" : error);
            }
            // The prototype is shared by its users, so a copy is changed instead. The copy may
            // bring children along, which is why its whole tree is counted here and not just one
            // object.
            object = cloneTree(*proto);
            countObjects(treeSize(*object), where);
        } else {
            if (!j.contains("name") || !j["name"].is_string()) {
                fail(where + "/name", "every object needs a name");
            }
            object = std::make_unique<Object>(j["name"].get<std::string>());
            countObjects(1, where);
        }
        // A copy keeps the template's name unless the data also has "name", which this call then
        // applies. Components and children listed here are added to those the copy already has.
        applyObjectProperties(*object, j, where, /*allowStructure=*/true);
        return object;
    }

    /// Applies name, tag, shown flag, transform, components and children from `j`.
    void applyObjectProperties(Object& object, const json& j, const std::string& where,
                               bool allowStructure) {
        // The JSON library keeps object keys sorted, so properties are applied in alphabetical
        // order, not in the order of the file: "children" is handled before "components", and
        // "components" before "name".
        for (const auto& [key, value] : j.items()) {
            const std::string at = where + "/" + key;
            if (key == "name") {
                if (!value.is_string()) {
                    fail(at, "expected a string");
                }
                object.setName(value.get<std::string>());
            } else if (key == "tag") {
                if (!value.is_string()) {
                    fail(at, "expected a string");
                }
                object.setTag(value.get<std::string>());
            } else if (key == "active") {
                if (!value.is_boolean()) {
                    fail(at, "expected true or false");
                }
                object.setActive(value.get<bool>());
            } else if (key == "position") {
                object.transform().position = vec3(value, at, 0.0f);
            } else if (key == "rotation") {
                object.transform().rotation = vec3(value, at, 0.0f);
            } else if (key == "scale") {
                // A missing z means 1 here, not 0 as for position and rotation, so that [2, 2]
                // scales the plane and leaves depth alone.
                object.transform().scale = vec3(value, at, 1.0f);
            } else if (key == "components" && allowStructure) {
                // The same key has two shapes. Where structure may change it is a list of new
                // components; otherwise it is a map of overrides for components that exist
                // already.
                addComponents(object, value, at);
            } else if (key == "components") {
                setComponents(object, value, at);
            } else if (key == "children" && allowStructure) {
                if (!value.is_array()) {
                    fail(at, "expected a list of objects");
                }
                for (std::size_t i = 0; i < value.size(); ++i) {
                    // The child's tree is complete before it is attached, but its links are still
                    // queued. They hold the address of the child object, which does not change
                    // when ownership moves to the parent.
                    object.addChild(buildObject(value[i], at + "/" + std::to_string(i)));
                }
            } else if (key == "template" && allowStructure) {
                // handled by buildObject
            } else if (key == "comment") {
                // free text for the people who edit the file
            } else {
                // Without `allowStructure`, "children" and "template" end up here too, so a
                // template's "set" section cannot alter the shape of the tree.
                fail(at, "unknown object property '" + key + "'");
            }
        }
    }

    void addComponents(Object& object, const json& list, const std::string& where) {
        if (!list.is_array()) {
            fail(where, "expected a list of components");
        }
        // Components already present count as well, and the test comes before any is created: a
        // copied object with 3 components and a list of 2 is measured as 5.
        if (object.components().size() + list.size() > kMaxComponentsPerObject) {
            fail(where, "more than " + std::to_string(kMaxComponentsPerObject) +
                            " components on one object");
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = where + "/" + std::to_string(i);
            const json& c = list[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                fail(at, "a component needs a \"type\"");
            }
            const std::string typeName = c["type"].get<std::string>();
            auto component = TypeRegistry::instance().create(typeName);
            if (!component) {
                fail(at + "/type", "unknown component type '" + typeName + "'");
            }
            // The object takes ownership first and the fields are filled afterwards through the
            // reference. The field addresses queued for links therefore belong to the component in
            // its final home.
            Component& made = object.addComponent(std::move(component));
            // In this form "type" names the component's class and is not a field, so fillFields
            // has to pass over it.
            fillFields(made, *made.type(), c, at, object, /*skipType=*/true);
            // Noted after filling, with its place in the data, so that runChecks can visit the
            // component later and still say where it came from.
            filled_.push_back({&made, at});
        }
    }

    /// Overrides fields of existing components: {"Type": {...}, "Type#2": {...}}.
    void setComponents(Object& object, const json& map, const std::string& where) {
        if (!map.is_object()) {
            fail(where, "expected {\"ComponentType\": {fields}}");
        }
        for (const auto& [key, fields] : map.items()) {
            const std::string at = where + "/" + key;
            std::string typeName = key;
            int ordinal = 1;
            // A suffix picks among components of the same type, counting from 1, and no suffix
            // means the first. "Rotator#2" splits into "Rotator" and 2. A suffix of 0, or one that
            // is not a number, gives 0, which matches nothing and ends in the error below.
            if (auto hash = key.find('#'); hash != std::string::npos) {
                typeName = key.substr(0, hash);
                ordinal = std::atoi(key.c_str() + hash + 1);
            }
            Component* target = nullptr;
            int seen = 0;
            for (const auto& c : object.components()) {
                // `seen` grows only when the type name matches, because the tests before it cut
                // the expression short. For "Rotator#2" on an object holding Rotator, another type
                // and Rotator, it is 1 at the first entry and reaches 2 at the third.
                if (c->type() && c->type()->name == typeName && ++seen == ordinal) {
                    target = c.get();
                    break;
                }
            }
            if (!target) {
                fail(at, "the object has no component '" + key + "' to change");
            }
            // Here "type" is not skipped: the component was found by the map's key, so "type" is
            // looked up as a field like any other name.
            fillFields(*target, *target->type(), fields, at, object, /*skipType=*/false);
            filled_.push_back({target, at});
        }
    }

    // Writes the given values over the component's fields; fields the data does not mention keep
    // what they had, be it a default or a value copied from a template. An unknown name stops the
    // load, so a misspelt field cannot go unnoticed.
    void fillFields(Component& c, const ComponentType& type, const json& fields,
                    const std::string& where, Object& owner, bool skipType) {
        if (!fields.is_object()) {
            fail(where, "expected an object of field values");
        }
        for (const auto& [key, value] : fields.items()) {
            if ((skipType && key == "type") || key == "comment") {
                continue;
            }
            const FieldInfo* f = type.findField(key);
            if (!f) {
                fail(where + "/" + key, "component '" + type.name + "' has no field '" + key + "'");
            }
            if (f->runtimeState) {
                // A counter or clock set in a scene would be overwritten, or worse, carried
                // into the fight: most likely a value copied from a dump by mistake.
                fail(where + "/" + key, "'" + key + "' of '" + type.name +
                                            "' is kept by the game while it runs; data cannot "
                                            "set it");
            }
            // The component's type supplies the field's address and kind, so setValue can write it
            // without knowing the class.
            setValue(f->address(c), f->kind, *f, value, where + "/" + key, owner);
            // Called after each field, not once at the end, so later fields may still be unset. A
            // link field has only been queued by now and gets its target in resolveLinks.
            f->notify(c);
        }
    }

    // Writes one JSON value to `address`, which must point to storage of the type that `kind`
    // stands for, since the casts below cannot check it. `kind` is passed apart from `f` because a
    // list calls back here with its element kind while `f` still describes the list. Lists and
    // records recurse; links are queued.
    void setValue(void* address, FieldKind kind, const FieldInfo& f, const json& v,
                  const std::string& where, Object& owner) {
        switch (kind) {
        case FieldKind::Bool:
            if (!v.is_boolean()) {
                fail(where, std::string("expected true or false, found ") + jsonTypeName(v));
            }
            *static_cast<bool*>(address) = v.get<bool>();
            return;
        case FieldKind::Int:
            if (std::string why; !readDataInt(v, *static_cast<int*>(address), why)) {
                fail(where, why);
            }
            return;
        case FieldKind::Float:
            *static_cast<float*>(address) = number(v, where);
            return;
        case FieldKind::String:
            if (!v.is_string()) {
                fail(where, std::string("expected a string, found ") + jsonTypeName(v));
            }
            *static_cast<std::string*>(address) = v.get<std::string>();
            return;
        case FieldKind::Enum: {
            // An enum field is stored as its word, not as a number, so the text must match one of
            // the field's words exactly, including case.
            const bool known = v.is_string() && std::find(f.words.begin(), f.words.end(),
                                                          v.get<std::string>()) != f.words.end();
            if (!known) {
                std::string allowed;
                for (const std::string& w : f.words) {
                    // Joins the words with quotes and commas: "idle" and "walk" come out as
                    // "idle", "walk", with no comma before the first.
                    allowed += (allowed.empty() ? "\"" : ", \"") + w + "\"";
                }
                fail(where,
                     "expected one of " + allowed + ", found " +
                         (v.is_string() ? "\"" + v.get<std::string>() + "\"" : jsonTypeName(v)));
            }
            *static_cast<std::string*>(address) = v.get<std::string>();
            return;
        }
        case FieldKind::Vec2: {
            const Vec3 p = vec3(v, where, 0.0f);
            *static_cast<Vec2*>(address) = {p.x, p.y};
            return;
        }
        case FieldKind::Vec3:
            *static_cast<Vec3*>(address) = vec3(v, where, 0.0f);
            return;
        case FieldKind::Color:
            *static_cast<Color*>(address) = color(v, where);
            return;
        case FieldKind::Sprite:
            *static_cast<const Sprite**>(address) = v.is_null() ? nullptr : sprite(v, where);
            return;
        case FieldKind::Clip:
            *static_cast<const AudioClip**>(address) = v.is_null() ? nullptr : clip(v, where);
            return;
        case FieldKind::ObjectLink:
        case FieldKind::ComponentLink:
            if (v.is_null()) {
                // Null clears the link at once, which lets an override remove a link the component
                // already had.
                static_cast<LinkBase*>(address)->reset();
                return;
            }
            if (!v.is_string()) {
                fail(where, "expected an object path, \"@Template\" or null");
            }
            // The target may not be built yet, so the path is kept with the address to fill. The
            // owner goes along because a relative path starts from it.
            links_.push_back({address, kind, &f, v.get<std::string>(), &owner, where});
            return;
        case FieldKind::Record:
            setRecord(address, f, v, where, owner);
            return;
        case FieldKind::List:
            if (!v.is_array()) {
                fail(where, std::string("expected a list, found ") + jsonTypeName(v));
            }
            // Shrinking to zero first drops the old entries, so the data replaces the list instead
            // of merging with it. The full length is set before any entry is written, because
            // links inside entries queue their addresses and growing during the loop could move
            // them.
            f.list.resize(address, 0);
            f.list.resize(address, v.size());
            for (std::size_t i = 0; i < v.size(); ++i) {
                setValue(f.list.at(address, i), f.elementKind, f, v[i],
                         where + "/" + std::to_string(i), owner);
            }
            return;
        }
    }

    /// One entry of a list of records: a JSON object with the members' names as keys. `f` is
    /// the list's field, which describes the members.
    void setRecord(void* record, const FieldInfo& f, const json& v, const std::string& where,
                   Object& owner) {
        std::string keys;
        for (const FieldInfo& m : f.members) {
            keys += (keys.empty() ? "\"" : ", \"") + m.name + "\"";
        }
        if (!v.is_object()) {
            fail(where, "expected an object with the keys " + keys + ", found " + jsonTypeName(v));
        }
        for (const auto& [key, value] : v.items()) {
            if (key == "comment") {
                continue;
            }
            const FieldInfo* m = nullptr;
            for (const FieldInfo& member : f.members) {
                if (member.name == key) {
                    m = &member;
                    break;
                }
            }
            if (!m) {
                fail(where + "/" + key, "unknown key '" + key + "'; the keys are " + keys);
            }
            setValue(m->inRecord(record), m->kind, *m, value, where + "/" + key, owner);
        }
        for (const FieldInfo& m : f.members) {
            const bool excused = !m.unlessKey.empty() && v.contains(m.unlessKey);
            if (!m.optional && !excused && !v.contains(m.name)) {
                const std::string instead =
                    m.unlessKey.empty() ? "" : " (or '" + m.unlessKey + "' instead)";
                fail(where, "missing key '" + m.name + "'" + instead + "; the keys are " + keys);
            }
        }
    }

    /// The checks that need the whole built data (links resolved), on every component the
    /// data filled.
    void runChecks() {
        for (const FilledComponent& f : filled_) {
            for (const DataCheck& check : f.component->type()->checks) {
                std::string at, what;
                // The check names a place relative to its component, which is joined to the place
                // where the component was filled. The first failed check ends the load.
                if (!check(*f.component, assets_, at, what)) {
                    fail(f.where + "/" + at, what);
                }
            }
        }
    }

    // Fills the queued links once the whole tree exists, so a link can point to an object that
    // appears later in the file. findTarget throws instead of returning null, so `target` is
    // usable without a test.
    void resolveLinks() {
        for (const PendingLink& l : links_) {
            Object* target = findTarget(l.target, *l.owner, l.where);
            auto* link = static_cast<LinkBase*>(l.address);
            if (l.kind == FieldKind::ObjectLink) {
                link->assign(target);
                continue;
            }
            Component* match = nullptr;
            for (const auto& c : target->components()) {
                // The data names an object even when the field wants a component. The first
                // component the field accepts is taken, in the order the object holds them.
                if (l.field->accepts(c.get())) {
                    match = c.get();
                    break;
                }
            }
            if (!match) {
                fail(l.where, "'" + l.target + "' has no component that field '" + l.field->name +
                                  "' can link to");
            }
            link->assign(match);
        }
        links_.clear();
    }

  private:
    /// Counts objects as they are made, so a few lines of data that copy large templates
    /// many times over cannot fill the memory.
    void countObjects(std::size_t made, const std::string& where) {
        // Adds up over the Builder's whole life: three copies of a template with 50 objects count
        // as 150. Reaching the limit exactly is still allowed.
        objectsMade_ += made;
        if (objectsMade_ > kMaxObjectsPerFile) {
            fail(where, "more than " + std::to_string(kMaxObjectsPerFile) + " objects in one file");
        }
    }

    // A link waiting for its target. The pointers own nothing; they lead into the component, its
    // type description and its object, which must outlive resolveLinks.
    struct PendingLink {
        void* address;
        // Kept apart from `field`, whose own kind would say list when the link is an entry of one.
        FieldKind kind;
        const FieldInfo* field;
        std::string target;
        Object* owner;
        std::string where;
    };

    const Sprite* sprite(const json& v, const std::string& where) {
        if (!v.is_string()) {
            fail(where, "expected a picture name");
        }
        const Sprite* s = assets_.sprite(v.get<std::string>());
        if (!s) {
            fail(where, "no picture named '" + v.get<std::string>() + "'");
        }
        return s;
    }

    const AudioClip* clip(const json& v, const std::string& where) {
        if (!v.is_string()) {
            fail(where, "expected a clip name");
        }
        const AudioClip* c = assets_.clip(v.get<std::string>());
        if (!c) {
            fail(where, "no sound clip named '" + v.get<std::string>() + "'");
        }
        return c;
    }

    // Finds the object a link path names, or fails. "@Name" gives the template's prototype itself,
    // not a copy; a leading "/" starts from the top of the scene or template; anything else is
    // looked up from the object that owns the link.
    Object* findTarget(const std::string& target, Object& owner, const std::string& where) {
        Object* found = nullptr;
        if (!target.empty() && target[0] == '@') {
            std::string error;
            found = assets_.prototype(target.substr(1), &error);
            if (!found) {
                fail(where, "no template '" + target.substr(1) + "'" +
                                (error.empty() ? "" : ": " + error));
            }
            return found;
        }
        if (!target.empty() && target[0] == '/') {
            const std::string rest = target.substr(1);
            if (templateRoot) {
                // A template has a single root and the path leaves it out: "/Arm/Hand" asks the
                // root for "Arm/Hand".
                found = templateRoot->findPath(rest);
            } else {
                // In a scene the first part names a root: "/Tank/Gun" splits into "Tank" and
                // "Gun", while "/Tank" has no second slash and means the root itself.
                const std::size_t slash = rest.find('/');
                const std::string first = rest.substr(0, slash);
                for (Object* r : sceneRoots) {
                    if (r->name() == first) {
                        found =
                            slash == std::string::npos ? r : r->findPath(rest.substr(slash + 1));
                        // Several roots may share a name, so the search goes on to the next one
                        // when the rest of the path is not found under this one.
                        if (found) {
                            break;
                        }
                    }
                }
            }
        } else {
            found = owner.findPath(target);
        }
        if (!found) {
            fail(where, "link to nothing: no object at '" + target + "'");
        }
        return found;
    }

    Assets& assets_;
    std::vector<PendingLink> links_;
    std::size_t objectsMade_ = 0;
    struct FilledComponent {
        const Component* component;
        std::string where;
    };
    // A component can appear here more than once, for example when a template adds it and then
    // sets its fields; its checks then run once per entry.
    std::vector<FilledComponent> filled_;
};

/// The scenes a player is likely to open next are only fetched ahead, never loaded from here,
/// but a misspelt one would quietly fetch nothing on a phone: it fails the load as any link to
/// nothing does.
void checkNextScenes(const json& names, const Assets& assets) {
    if (!names.is_array()) {
        fail("/nextScenes",
             std::string("expected a list of scene names, found ") + jsonTypeName(names));
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string where = "/nextScenes/" + std::to_string(i);
        if (!names[i].is_string()) {
            fail(where, std::string("expected a scene's name, found ") + jsonTypeName(names[i]));
        }
        const std::string& name = names[i].get_ref<const std::string&>();
        // An empty path is how an unknown scene name shows itself; the file is not opened here.
        if (assets.sceneFile(name).empty()) {
            fail(where, "no scene named '" + name + "'");
        }
    }
}

// Builds the single error line, for example "level.json: /objects/0/name: every object needs a
// name".
std::string describe(const std::string& label, const DataError& e) {
    return label + ": " + e.where + ": " + e.what;
}

} // namespace

bool SceneLoader::loadScene(const std::filesystem::path& file, BuiltScene& out,
                            std::string& error) {
    std::string text;
    if (!readWholeFileNamed(file, file_limits::kScene, text, error)) {
        return false;
    }
    return loadSceneText(text, file.string(), out, error);
}

bool SceneLoader::loadSceneText(const std::string& text, const std::string& label, BuiltScene& out,
                                std::string& error) {
    out.roots.clear();
    try {
        json data = parseText(text);
        if (std::string where, what; !expandSceneBase(data, assets_, where, what)) {
            fail(where, what);
        }
        if (std::string where, what; !expandDataRepeats(data, assets_, where, what)) {
            fail(where, what);
        }
        if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array()) {
            fail("", "a scene file holds {\"scene\": name, \"objects\": [...]}");
        }
        if (data.contains("scene")) {
            if (!data["scene"].is_string()) {
                fail("/scene", "expected the scene's name");
            }
            out.name = data["scene"].get<std::string>();
        }
        for (const auto& [key, value] : data.items()) {
            if (key != "scene" && key != "objects" && key != "comment" && key != "nextScenes") {
                fail("/" + key, "unknown scene property '" + key + "'");
            }
        }
        if (data.contains("nextScenes")) {
            checkNextScenes(data["nextScenes"], assets_);
        }
        Builder builder(assets_);
        const json& objects = data["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i) {
            out.roots.push_back(builder.buildObject(objects[i], "/objects/" + std::to_string(i)));
            builder.sceneRoots.push_back(out.roots.back().get());
        }
        builder.resolveLinks();
        builder.runChecks();
    } catch (const DataError& e) {
        out.roots.clear();
        error = describe(label, e);
        return false;
    } catch (const std::exception& e) {
        out.roots.clear();
        error = label + ": " + e.what();
        return false;
    }
    return true;
}

std::unique_ptr<Object> SceneLoader::loadTemplate(const std::filesystem::path& file,
                                                  std::string& error) {
    try {
        std::string text;
        json data = parseFile(file, file_limits::kTemplate, text);
        if (std::string where, what; !expandDataRepeats(data, assets_, where, what)) {
            fail(where, what);
        }
        if (!data.is_object() || !data.contains("template") || !data["template"].is_string()) {
            fail("/template", "a template file names its template: {\"template\": name, ...}");
        }
        const std::string name = data["template"].get<std::string>();
        Builder builder(assets_);
        std::unique_ptr<Object> root;
        if (data.contains("base")) {
            if (!data["base"].is_string()) {
                fail("/base", "expected the base template's name");
            }
            std::string baseError;
            Object* base = assets_.prototype(data["base"].get<std::string>(), &baseError);
            if (!base) {
                fail("/base", baseError.empty() ? "unknown base template" : baseError);
            }
            root = cloneTree(*base);
        } else {
            if (!data.contains("root")) {
                fail("/root", "a template without a base describes its \"root\" object");
            }
            if (data["root"].is_object() && !data["root"].contains("name")) {
                data["root"]["name"] = name;
            }
            builder.templateRoot = nullptr;
            root = builder.buildObject(data["root"], "/root");
        }
        root->setName(name);
        builder.templateRoot = root.get();
        for (const auto& [key, value] : data.items()) {
            if (key == "set") {
                if (!value.is_object()) {
                    fail("/set", "expected {\"path\": {changes}}");
                }
                for (const auto& [path, changes] : value.items()) {
                    Object* target = path.empty() ? root.get() : root->findPath(path);
                    if (!target) {
                        fail("/set/" + path, "no object at this path in the template");
                    }
                    builder.applyObjectProperties(*target, changes, "/set/" + path, false);
                }
            } else if (key == "add") {
                if (!value.is_object()) {
                    fail("/add",
                         "expected {\"path\": {\"children\": [...], \"components\": [...]}}");
                }
                for (const auto& [path, additions] : value.items()) {
                    Object* target = path.empty() ? root.get() : root->findPath(path);
                    if (!target) {
                        fail("/add/" + path, "no object at this path in the template");
                    }
                    builder.applyObjectProperties(*target, additions, "/add/" + path, true);
                }
            } else if (key != "template" && key != "base" && key != "root" && key != "comment") {
                fail("/" + key, "unknown template property '" + key + "'");
            }
        }
        root->setName(name);
        builder.resolveLinks();
        builder.runChecks();
        return root;
    } catch (const DataError& e) {
        error = describe(file.string(), e);
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
    }
    return nullptr;
}

} // namespace engine
