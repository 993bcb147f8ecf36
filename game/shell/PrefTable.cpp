/*
 * Looks stored keys up in the table by name at run time, and moves values in and out of the store
 * through typed keys. checkPrefName hands a bad name back to its caller as text, while entryNamed
 * logs that text and lets intKeyNamed and floatKeyNamed carry on with a zero default. The get
 * functions put the key's missing value in place of an absent one.
 */
#include "game/shell/PrefTable.h"

#include "engine/core/Log.h"
#include "engine/storage/Store.h"

namespace game {

const char* prefKindName(PrefKind kind) {
    switch (kind) {
    case PrefKind::Int:
        return "an integer";
    case PrefKind::Float:
        return "a number";
    case PrefKind::String:
        return "a text";
    }
    return "";
}

const PrefEntry* findPref(const std::string& name) {
    for (const PrefEntry& e : kPrefTable) {
        if (name == e.name) {
            return &e;
        }
    }
    return nullptr;
}

// `what` is written only on failure. Asking for FightOne as an Int gives "stored key 'FightOne'
// holds a number, not an integer".
bool checkPrefName(const std::string& name, PrefKind kind, std::string& what) {
    const PrefEntry* e = findPref(name);
    if (!e) {
        what = "no stored key '" + name + "' (the keys are listed in game/shell/PrefTable.h)";
        return false;
    }
    if (e->kind != kind) {
        what = std::string("stored key '") + name + "' holds " + prefKindName(e->kind) + ", not " +
               prefKindName(kind);
        return false;
    }
    return true;
}

namespace {

const PrefEntry* entryNamed(const std::string& name, PrefKind kind) {
    std::string what;
    if (!checkPrefName(name, kind, what)) {
        // The name is part of the log id, so each bad key gets a line of its own.
        engine::logOnce("pref-key:" + name, engine::LogLevel::Warning, "preferences: " + what);
        return nullptr;
    }
    return findPref(name);
}

} // namespace

IntKey intKeyNamed(const std::string& name) {
    const PrefEntry* e = entryNamed(name, PrefKind::Int);
    // A known key points at the table's static text and may outlive `name`; only the fallback
    // borrows from it.
    return e ? IntKey{e->name, e->intMissing} : IntKey{name.c_str(), 0};
}

FloatKey floatKeyNamed(const std::string& name) {
    const PrefEntry* e = entryNamed(name, PrefKind::Float);
    return e ? FloatKey{e->name, e->floatMissing} : FloatKey{name.c_str(), 0.0f};
}

namespace prefs {

bool hasName(const engine::Store& store, const char* name) {
    return store.hasKey(name);
}

int get(const engine::Store& store, IntKey key) {
    return store.hasKey(key.name) ? store.getInt(key.name) : key.missing;
}
float get(const engine::Store& store, FloatKey key) {
    return store.hasKey(key.name) ? store.getFloat(key.name) : key.missing;
}
std::string get(const engine::Store& store, TextKey key) {
    return store.hasKey(key.name) ? store.getString(key.name) : std::string(key.missing);
}

void set(engine::Store& store, IntKey key, int value) {
    store.setInt(key.name, value);
}
void set(engine::Store& store, FloatKey key, float value) {
    store.setFloat(key.name, value);
}
void set(engine::Store& store, TextKey key, const std::string& value) {
    store.setString(key.name, value);
}

} // namespace prefs

} // namespace game
