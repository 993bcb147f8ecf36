// The game service's identifiers of the game's achievements (five for the campaign, one per
// fighter with an achievement place on the roster) and 2 leaderboards, and the two outside
// pages of the about screen. The values are issued for the game by the service and change
// with the store listing, so they are configuration (data/gpgsids.json, whose fighter
// achievements follow data/roster.json), read once per asset folder and then only read.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Assets;
class Engine;
} // namespace engine

namespace game {

class GPGSIds {
  public:
    std::string achievement_house_of_representatives;
    std::string achievement_senate;
    std::string achievement_president;
    std::string achievement_democrat_president;
    std::string achievement_republican_president;
    std::string leaderboard_leaderboard_for_democratic;
    std::string leaderboard_leaderboard_for_republican;

    /// A fighter's achievement (`achievement_president_<name>`): the fighter's roster name and
    /// the id reported for a campaign won with that fighter.
    struct FighterAchievement {
        std::string fighter;
        std::string id;
    };
    /// In the order of the fighters' achievement places.
    std::vector<FighterAchievement> fighterAchievements;
    /// The id of the achievement of a campaign won with `fighter` (exact name), or null for a
    /// fighter without one.
    const std::string* fighterAchievement(const std::string& fighter) const;

    /// The terms-and-conditions page and the game's store page (https addresses).
    std::string termsAndConditions;
    std::string storePage;

    using Member = std::string GPGSIds::*;
    /// The five campaign achievement constants by name, in the order of the file.
    static const std::vector<std::pair<const char*, Member>>& achievementConstants();
    /// Every achievement's constant name and id: the campaign's five, then the fighters'.
    std::vector<std::pair<std::string, std::string>> achievements() const;
    /// The 2 leaderboard constants by name.
    static const std::vector<std::pair<const char*, Member>>& leaderboardConstants();

    /// The identifiers of the engine's asset folder (data/gpgsids.json), read on first use.
    /// A missing or bad file is logged once and gives empty values, which report nothing.
    static const GPGSIds& of(engine::Engine& engine);

    /// Reads the identifiers from JSON text, its lists written as rules over a table read
    /// from `tables`' folder (the fighters' from data/roster.json). False, with `error` set,
    /// when a constant is missing, empty, unknown or repeated, a fighter has two achievements,
    /// or an address is not an https address.
    static bool parse(const std::string& text, const engine::Assets& tables, GPGSIds& out,
                      std::string& error);
    static bool load(const std::filesystem::path& file, const engine::Assets& tables, GPGSIds& out,
                     std::string& error);
};

} // namespace game
