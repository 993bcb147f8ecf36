// The table of every stored key: its name, its kind and what its readers take while it is
// missing. The game reads and writes the store through typed keys made from this table (see
// PrefKeys.h), so a key cannot be read with one kind and written with another, and a key
// named in scene data (a settings slider's "key") is checked against it when the scene loads.
// A new key is one line here (and a typed key in PrefKeys.h if C++ reads it by name); the
// compiler refuses a typed key whose name or kind the table does not hold.
#pragma once

#include <cstddef>
#include <string>

namespace engine {
class Store;
}

namespace game {

enum class PrefKind { Int, Float, String };

/// One stored key. Only the member of its kind is used for the missing value.
struct PrefEntry {
    const char* name;
    PrefKind kind;
    int intMissing = 0;
    float floatMissing = 0.0f;
    const char* textMissing = "";
};

constexpr PrefEntry intPref(const char* name, int missing = 0) {
    return {name, PrefKind::Int, missing, 0.0f, ""};
}
constexpr PrefEntry floatPref(const char* name, float missing = 0.0f) {
    return {name, PrefKind::Float, 0, missing, ""};
}
constexpr PrefEntry textPref(const char* name, const char* missing = "") {
    return {name, PrefKind::String, 0, 0.0f, missing};
}

inline constexpr PrefEntry kPrefTable[] = {
    // Mode and choices
    textPref("ArcadeOrNormal"), // "Arcade" | "Normal"
    textPref("Party"),          // "Democratic" | "Republican"
    intPref("ArcadeChosen"),    // 0 | 1
    intPref("ArcadeFighterChoose"),
    intPref("ArcadeOponent"),
    intPref("FighterChoose"),
    intPref("FighterOponent"),
    intPref("Background"),
    // Campaign progress
    textPref("FightNumber"), // a fight key or "Complete"
    floatPref("FightOne"),
    floatPref("FightTwo"),
    floatPref("FightThree"),
    floatPref("FightFour"),
    floatPref("FightFive"),
    floatPref("FightSix"),
    floatPref("FightSeven"),
    floatPref("FightEight"),
    floatPref("FightNine"),
    floatPref("bestscore"),
    intPref("campaigncomplete"),
    intPref("FirstCampaignScreen"),
    intPref("FirstScreen"),
    intPref("SecondScreen"),
    intPref("ThirdScreen"),
    // Settings and one-time flags
    textPref("SoundOFFON", "ON"),
    textPref("VibrateOFFON", "ON"),
    intPref("tutorial"),
    intPref("lang"),
    textPref("Zorbatun"), // "YES" | "NO", read by nothing
    // The player's presentation options (PlayerOptions.h)
    intPref("ControlsLeftHanded"),
    intPref("ControlsSize", 1),
    floatPref("ControlsOpacity", 0.6f),
    intPref("ControlsHideWithPad"),
    intPref("ReduceMotion"),
    floatPref("MusicVolume", 1.0f),
    floatPref("EffectsVolume", 1.0f),
    floatPref("VoiceVolume", 1.0f),
    // The fight's key and pad bindings (ControlBindings.h): a key or pad button name
    textPref("BindJumpKey", "up"),
    textPref("BindJumpPad", "pad_a"),
    textPref("BindAttackKey", "j"),
    textPref("BindAttackPad", "pad_x"),
    textPref("BindSpecialKey", "k"),
    textPref("BindSpecialPad", "pad_y"),
    textPref("BindBlockKey", "l"),
    textPref("BindBlockPad", "pad_rightshoulder"),
    textPref("BindPauseKey", "p"),
    textPref("BindPausePad", "pad_start"),
    // The practice room's options (PracticeRoom.h); nothing else of a practice fight is kept
    intPref("PracticeDummy"),         // 0 stands | 1 blocks | 2 walks | 3 fights
    intPref("PracticeLevel"),         // the campaign's difficulty 0 | 1 | 2 for a dummy that fights
    intPref("PracticeSpecialAtOnce"), // 0 | 1
    // Two players on one device (docs/versus.md): their picks, stored as they go on, and the
    // keys of each half of the keyboard (ControlBindings.h); a versus fight writes nothing else
    intPref("VersusFighterOne"), // roster index of the left-hand player's fighter
    intPref("VersusFighterTwo"), // roster index of the right-hand player's fighter
    intPref("VersusArena"),      // arena index
    textPref("VersusOneBindJumpKey", "w"),
    textPref("VersusOneBindAttackKey", "f"),
    textPref("VersusOneBindSpecialKey", "g"),
    textPref("VersusOneBindBlockKey", "s"),
    textPref("VersusOneBindPauseKey", "tab"),
    textPref("VersusTwoBindJumpKey", "up"),
    textPref("VersusTwoBindAttackKey", "."),
    textPref("VersusTwoBindSpecialKey", "/"),
    textPref("VersusTwoBindBlockKey", "down"),
    textPref("VersusTwoBindPauseKey", "p"),
    // The desktop window (engine/platform/sdl/WindowPlacement.h, which keeps them itself)
    intPref("WindowFullScreen"),
    intPref("WindowWidth"),
    intPref("WindowHeight"),
};

/// A key of the table with its kind in its type. Made by `intKey`, `floatKey`, `textKey`.
template <class T> struct PrefKey {
    const char* name;
    T missing;
};
using IntKey = PrefKey<int>;
using FloatKey = PrefKey<float>;
using TextKey = PrefKey<const char*>;

namespace detail {

constexpr bool sameName(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

consteval const PrefEntry& tableEntry(const char* name, PrefKind kind) {
    for (const PrefEntry& e : kPrefTable) {
        if (sameName(e.name, name)) {
            if (e.kind != kind) {
                throw "the table holds this key with another kind";
            }
            return e;
        }
    }
    throw "no such key in kPrefTable";
}

} // namespace detail

consteval IntKey intKey(const char* name) {
    const PrefEntry& e = detail::tableEntry(name, PrefKind::Int);
    return {e.name, e.intMissing};
}
consteval FloatKey floatKey(const char* name) {
    const PrefEntry& e = detail::tableEntry(name, PrefKind::Float);
    return {e.name, e.floatMissing};
}
consteval TextKey textKey(const char* name) {
    const PrefEntry& e = detail::tableEntry(name, PrefKind::String);
    return {e.name, e.textMissing};
}

/// "an integer", "a number" or "a text".
const char* prefKindName(PrefKind kind);

/// The table's entry for a key named at run time (scene data), or null.
const PrefEntry* findPref(const std::string& name);

/// The load-time check of a component's key field: `name` is a key of the table and of
/// `kind`; if not, `what` says which it is not.
bool checkPrefName(const std::string& name, PrefKind kind, std::string& what);

/// The typed key for a name given at run time (a component's key field, checked when its scene
/// loaded). A name the table lacks, or holds with another kind (a component made in code), is
/// logged once and read as the bare name with the kind's zero; the result then points into
/// `name`, so use it while `name` lives.
IntKey intKeyNamed(const std::string& name);
FloatKey floatKeyNamed(const std::string& name);

namespace prefs {

bool hasName(const engine::Store& store, const char* name);

/// Whether a value is stored under the key.
template <class T> bool has(const engine::Store& store, PrefKey<T> key) {
    return hasName(store, key.name);
}

/// The stored value, or the key's missing value.
int get(const engine::Store& store, IntKey key);
float get(const engine::Store& store, FloatKey key);
std::string get(const engine::Store& store, TextKey key);

/// Stores a value of the key's own kind.
void set(engine::Store& store, IntKey key, int value);
void set(engine::Store& store, FloatKey key, float value);
void set(engine::Store& store, TextKey key, const std::string& value);
// A value of another kind is refused rather than converted.
template <class V> void set(engine::Store&, IntKey, V) = delete;
template <class V> void set(engine::Store&, FloatKey, V) = delete;

} // namespace prefs

} // namespace game
