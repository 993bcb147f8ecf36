// The keys of the stored preferences: the only saved state of the game and the only channel
// between scenes. Each key keeps one kind for its whole life (see docs/preferences.md).
#pragma once

#include <string>

namespace engine {
class Store;
}

namespace game::keys {

// Mode and choices
inline constexpr const char* kArcadeOrNormal = "ArcadeOrNormal"; ///< string "Arcade" | "Normal"
inline constexpr const char* kParty = "Party";                   ///< string
inline constexpr const char* kArcadeChosen = "ArcadeChosen";     ///< int 0 | 1
inline constexpr const char* kArcadeFighterChoose = "ArcadeFighterChoose"; ///< int roster index
inline constexpr const char* kArcadeOponent = "ArcadeOponent";             ///< int roster index
inline constexpr const char* kFighterChoose = "FighterChoose";             ///< int roster index
inline constexpr const char* kFighterOponent = "FighterOponent";           ///< int roster index
inline constexpr const char* kBackground = "Background";                   ///< int arena index

// Campaign progress
inline constexpr const char* kFightNumber = "FightNumber"; ///< string fight key or "Complete"
inline constexpr const char* kBestScore = "bestscore";     ///< float seconds
inline constexpr const char* kCampaignComplete = "campaigncomplete";       ///< int 0 | 1
inline constexpr const char* kFirstCampaignScreen = "FirstCampaignScreen"; ///< int 0 | 1

// Settings and one-time flags
inline constexpr const char* kSound = "SoundOFFON";     ///< string "ON" | "OFF"
inline constexpr const char* kVibrate = "VibrateOFFON"; ///< string "ON" | "OFF"
inline constexpr const char* kTutorial = "tutorial";    ///< int 1
inline constexpr const char* kLang = "lang";            ///< int 0

inline constexpr const char* kArcade = "Arcade";
inline constexpr const char* kNormal = "Normal";
inline constexpr const char* kComplete = "Complete";
inline constexpr const char* kOn = "ON";
inline constexpr const char* kOff = "OFF";

/// The nine fight keys, in ladder order; each holds the fight's won time in seconds.
inline constexpr const char* kFightKeys[9] = {"FightOne",   "FightTwo",   "FightThree",
                                              "FightFour",  "FightFive",  "FightSix",
                                              "FightSeven", "FightEight", "FightNine"};

/// Whether a value is one of the nine fight keys (compared exactly).
inline bool isFightKey(const std::string& value) {
    for (const char* key : kFightKeys) {
        if (value == key) {
            return true;
        }
    }
    return false;
}

} // namespace game::keys

namespace game {

/// An on/off setting as its readers see it: missing or "ON" is on, "OFF" is off, and any
/// other value (never written by the game) is neither, so the reader does nothing.
enum class Switch { On, Off, Neither };

Switch readSwitch(const engine::Store& store, const std::string& key);

/// Whether the free fight is open: a record campaign time is stored and is not 0.
bool freeFightOpen(const engine::Store& store);

/// The sound setting as a copy that a fight component keeps: the stored value, or "ON".
std::string soundSetting(const engine::Store& store);

} // namespace game
