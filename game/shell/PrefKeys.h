// The typed keys of the stored preferences: the only saved state of the game and the only
// channel between scenes. Each key keeps one kind for its whole life; its kind and missing
// value come from the table in PrefTable.h (see docs/preferences.md).
#pragma once

#include "game/shell/PrefTable.h"

#include <string>

namespace engine {
class Store;
}

namespace game::keys {

// Mode and choices
inline constexpr TextKey kArcadeOrNormal = textKey("ArcadeOrNormal"); ///< "Arcade" | "Normal"
inline constexpr TextKey kParty = textKey("Party");
inline constexpr IntKey kArcadeChosen = intKey("ArcadeChosen");               ///< 0 | 1
inline constexpr IntKey kArcadeFighterChoose = intKey("ArcadeFighterChoose"); ///< roster index
inline constexpr IntKey kArcadeOponent = intKey("ArcadeOponent");             ///< roster index
inline constexpr IntKey kFighterChoose = intKey("FighterChoose");             ///< roster index
inline constexpr IntKey kFighterOponent = intKey("FighterOponent");           ///< roster index
inline constexpr IntKey kBackground = intKey("Background");                   ///< arena index

// Campaign progress
inline constexpr TextKey kFightNumber = textKey("FightNumber");         ///< fight key or "Complete"
inline constexpr FloatKey kBestScore = floatKey("bestscore");           ///< seconds
inline constexpr IntKey kCampaignComplete = intKey("campaigncomplete"); ///< 0 | 1
inline constexpr IntKey kFirstCampaignScreen = intKey("FirstCampaignScreen"); ///< 0 | 1
/// The keys holding 1 once the first, second or third campaign screen is dismissed.
inline constexpr IntKey kScreenKeys[3] = {intKey("FirstScreen"), intKey("SecondScreen"),
                                          intKey("ThirdScreen")};

// Settings and one-time flags
inline constexpr TextKey kSound = textKey("SoundOFFON");     ///< "ON" | "OFF"
inline constexpr TextKey kVibrate = textKey("VibrateOFFON"); ///< "ON" | "OFF"
inline constexpr IntKey kTutorial = intKey("tutorial");      ///< 1
inline constexpr IntKey kLang = intKey("lang");              ///< 0
inline constexpr TextKey kZorbatun = textKey("Zorbatun");    ///< "YES" | "NO"

// The player's presentation options (PlayerOptions.h)
inline constexpr IntKey kControlsLeftHanded = intKey("ControlsLeftHanded");   ///< 0 | 1
inline constexpr IntKey kControlsSize = intKey("ControlsSize");               ///< 0 | 1 | 2
inline constexpr FloatKey kControlsOpacity = floatKey("ControlsOpacity");     ///< 0.2 .. 1
inline constexpr IntKey kControlsHideWithPad = intKey("ControlsHideWithPad"); ///< 0 | 1
inline constexpr IntKey kPracticeDummy = intKey("PracticeDummy");
inline constexpr IntKey kPracticeLevel = intKey("PracticeLevel");
inline constexpr IntKey kPracticeSpecialAtOnce = intKey("PracticeSpecialAtOnce");
inline constexpr IntKey kVersusFighterOne = intKey("VersusFighterOne"); ///< roster index
inline constexpr IntKey kVersusFighterTwo = intKey("VersusFighterTwo"); ///< roster index
inline constexpr IntKey kVersusArena = intKey("VersusArena");           ///< arena index
inline constexpr IntKey kReduceMotion = intKey("ReduceMotion");         ///< 0 | 1
inline constexpr FloatKey kMusicVolume = floatKey("MusicVolume");       ///< 0 .. 1
inline constexpr FloatKey kEffectsVolume = floatKey("EffectsVolume");   ///< 0 .. 1
inline constexpr FloatKey kVoiceVolume = floatKey("VoiceVolume");       ///< 0 .. 1

inline constexpr const char* kArcade = "Arcade";
inline constexpr const char* kNormal = "Normal";
inline constexpr const char* kComplete = "Complete";
inline constexpr const char* kOn = "ON";
inline constexpr const char* kOff = "OFF";

/// The nine fight keys, in ladder order; each holds the fight's won time in seconds.
inline constexpr FloatKey kFightKeys[9] = {
    floatKey("FightOne"),   floatKey("FightTwo"),   floatKey("FightThree"),
    floatKey("FightFour"),  floatKey("FightFive"),  floatKey("FightSix"),
    floatKey("FightSeven"), floatKey("FightEight"), floatKey("FightNine")};

/// The fight key of that name (compared exactly), or null: "FightNumber" holds one by name.
inline const FloatKey* fightKey(const std::string& value) {
    for (const FloatKey& key : kFightKeys) {
        if (value == key.name) {
            return &key;
        }
    }
    return nullptr;
}

/// Whether a value is one of the nine fight keys (compared exactly).
inline bool isFightKey(const std::string& value) {
    return fightKey(value) != nullptr;
}

} // namespace game::keys

namespace game {

/// An on/off setting as its readers see it: missing or "ON" is on, "OFF" is off, and any
/// other value (never written by the game) is neither, so the reader does nothing.
enum class Switch { On, Off, Neither };

Switch readSwitch(const engine::Store& store, TextKey key);

/// Whether the free fight is open: a record campaign time is stored and is not 0.
bool freeFightOpen(const engine::Store& store);

/// The sound setting as a copy that a fight component keeps: the stored value, or "ON".
std::string soundSetting(const engine::Store& store);

} // namespace game
