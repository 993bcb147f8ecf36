/*
 * Builds one JSON tree from the live engine by walking reflection data instead of knowing the
 * game's types. dumpJson collects the scene, input, objects, store and class-wide values in turn,
 * and hands every registered field to value as a raw address plus its kind. value converts by kind
 * and calls itself for lists and records, while links go through linkTarget. Links and assets
 * become paths or names and are not followed, so objects that point at each other cannot cause
 * endless recursion. The ordered JSON type keeps keys in the order they are inserted, so that
 * order is part of the output.
 */
#include "engine/runtime/Dump.h"

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/UiSystem.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using json = nlohmann::ordered_json;

// The kind decides which type the untyped target is cast to, so it must be the kind the link was
// registered with. A component link is written as the path of the object that owns the component;
// an unset link becomes JSON null.
json linkTarget(const LinkBase& link, FieldKind kind) {
    Trackable* t = link.raw();
    if (!t) {
        return nullptr;
    }
    const Object* o = kind == FieldKind::ObjectLink ? static_cast<const Object*>(t)
                                                    : &static_cast<const Component*>(t)->object();
    if (!o->world()) {
        // A template's prototype lives outside the scene.
        const Object* root = o;
        while (root->parent()) {
            root = root->parent();
        }
        // The leading @ tells a prototype from a scene object. Cutting off the root's own path
        // leaves the part below it: with a root named Card at path Card and a target at Card/Icon,
        // the result is @Card/Icon.
        return "@" + root->name() + (root == o ? "" : o->path().substr(root->path().size()));
    }
    return o->path();
}

// `p` is the address of the stored value and must match `kind`, since every case casts it
// unchecked. `kind` is passed apart from `f` because a list's elements are converted with the
// list's own field but its element kind.
json value(const void* p, FieldKind kind, const FieldInfo& f) {
    switch (kind) {
    case FieldKind::Bool:
        return *static_cast<const bool*>(p);
    case FieldKind::Int:
        return *static_cast<const int*>(p);
    case FieldKind::Float:
        // JSON numbers are held as doubles, so 0.1f comes out as 0.10000000149011612; infinities
        // and NaN are written as null.
        return *static_cast<const float*>(p);
    case FieldKind::String:
    case FieldKind::Enum:
        return *static_cast<const std::string*>(p);
    case FieldKind::Vec2: {
        const auto& v = *static_cast<const Vec2*>(p);
        return json::array({v.x, v.y});
    }
    case FieldKind::Vec3: {
        const auto& v = *static_cast<const Vec3*>(p);
        return json::array({v.x, v.y, v.z});
    }
    case FieldKind::Color: {
        const auto& c = *static_cast<const Color*>(p);
        return json::array({c.r, c.g, c.b, c.a});
    }
    case FieldKind::ObjectLink:
    case FieldKind::ComponentLink:
        return linkTarget(*static_cast<const LinkBase*>(p), kind);
    case FieldKind::Sprite: {
        // The field stores a pointer, so `p` is a pointer to that pointer.
        const Sprite* s = *static_cast<const Sprite* const*>(p);
        return s ? json(s->name) : json(nullptr);
    }
    case FieldKind::Clip: {
        const AudioClip* c = *static_cast<const AudioClip* const*>(p);
        return c ? json(c->name) : json(nullptr);
    }
    case FieldKind::Record: {
        // `f` is the list's field, which describes the members.
        json record = json::object();
        for (const FieldInfo& m : f.members) {
            void* member = m.inRecord(const_cast<void*>(p));
            // The member is read as a string here whatever its kind, so dumpOnlyWhenSet belongs
            // only on members stored as std::string.
            if (m.dumpOnlyWhenSet && static_cast<const std::string*>(member)->empty()) {
                continue;
            }
            record[m.name] = value(member, m.kind, m);
        }
        return record;
    }
    case FieldKind::List: {
        json list = json::array();
        const std::size_t n = f.list.size(p);
        for (std::size_t i = 0; i < n; ++i) {
            list.push_back(value(f.list.at(const_cast<void*>(p), i), f.elementKind, f));
        }
        return list;
    }
    }
    return nullptr;
}

json vec(Vec3 v) {
    return json::array({v.x, v.y, v.z});
}

} // namespace

std::string dumpJson(Engine& engine) {
    json out;
    out["scene"] = engine.activeSceneName();
    out["frame"] = engine.time().frameCount;
    out["time"] = engine.time().elapsed;
    // What the player plays with and where the keys' and pads' focus rests: the prompts and
    // the menus answer these, and a report of "the pad does nothing" needs them.
    static const char* const kDevices[] = {"touch", "mouse", "keys", "pad"};
    // The table is indexed by the enum's number, so its order and length must follow the device
    // enum.
    out["device"] = kDevices[static_cast<int>(engine.input().lastDevice())];
    const UiSystem* ui = engine.system<UiSystem>();
    const Object* focused = ui ? ui->focus().focused() : nullptr;
    out["focus"] = focused ? json(focused->path()) : json(nullptr);
    json objects = json::array();
    for (Object* o : engine.world().allObjects()) {
        json entry;
        entry["path"] = o->path();
        entry["name"] = o->name();
        entry["tag"] = o->tag();
        entry["active"] = o->activeSelf();
        entry["shown"] = o->activeInHierarchy();
        entry["position"] = vec(o->worldPosition());
        entry["scale"] = vec(o->worldScale());
        json components = json::array();
        for (const auto& c : o->components()) {
            json comp;
            const ComponentType* type = c->type();
            // A component without a registered type is still listed, as "?" with an empty fields
            // object.
            comp["type"] = type ? type->name : "?";
            json fields = json::object();
            if (type) {
                for (const FieldInfo& f : type->fields) {
                    fields[f.name] = value(f.address(*c), f.kind, f);
                }
            }
            comp["fields"] = fields;
            components.push_back(comp);
        }
        entry["components"] = components;
        objects.push_back(entry);
    }
    out["objects"] = objects;
    json store = json::array();
    for (const Store::Entry& e : engine.store().entries()) {
        json entry;
        entry["key"] = e.key;
        switch (e.kind) {
        case Store::Kind::Int:
            entry["kind"] = "int";
            entry["value"] = e.intValue;
            break;
        case Store::Kind::Float:
            entry["kind"] = "float";
            entry["value"] = e.floatValue;
            break;
        case Store::Kind::String:
            entry["kind"] = "string";
            entry["value"] = e.stringValue;
            break;
        }
        store.push_back(entry);
    }
    out["store"] = store;
    json statics = json::object();
    for (const ComponentType* type : TypeRegistry::instance().types()) {
        for (const FieldInfo& f : type->staticFields) {
            // Class-wide fields have one fixed address, so no component has to exist. The type
            // name in the key keeps equal field names of two types apart.
            statics[type->name + "." + f.name] = value(f.staticAddress, f.kind, f);
        }
    }
    out["classFields"] = statics;
    // The JSON library throws on text that is not valid UTF-8, so names and stored strings must be
    // UTF-8.
    return out.dump(2);
}

bool writeDump(Engine& engine, const std::string& file, std::string& error) {
    return writeWholeFile(file, dumpJson(engine) + "\n", error);
}

} // namespace engine
