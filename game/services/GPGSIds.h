// The game service's identifiers of the game's 23 achievements and 2 leaderboards, and the two
// outside pages of the about screen. The values are issued for the game by the service and
// change with the store listing, so they are configuration (data/gpgsids.json), read once per
// asset folder and then only read.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

class GPGSIds {
  public:
    std::string achievement_house_of_representatives;
    std::string achievement_senate;
    std::string achievement_president;
    std::string achievement_democrat_president;
    std::string achievement_republican_president;
    std::string achievement_president_zephrina;
    std::string achievement_president_tolvek;
    std::string achievement_president_quaz;
    std::string achievement_president_murnessa;
    std::string achievement_president_orvalyn;
    std::string achievement_president_nerith;
    std::string achievement_president_wendrel;
    std::string achievement_president_ilvessa;
    std::string achievement_president_grenna;
    std::string achievement_president_hobrin;
    std::string achievement_president_varkus;
    std::string achievement_president_pimmolt;
    std::string achievement_president_stavro;
    std::string achievement_president_yarlo;
    std::string achievement_president_brukk;
    std::string achievement_president_tamsel;
    std::string achievement_president_cordwin;
    std::string achievement_president_fessik;
    std::string leaderboard_leaderboard_for_democratic;
    std::string leaderboard_leaderboard_for_republican;

    /// The terms-and-conditions page and the game's store page (https addresses).
    std::string termsAndConditions;
    std::string storePage;

    using Member = std::string GPGSIds::*;
    /// The 23 achievement constants by name, in the order of the file.
    static const std::vector<std::pair<const char*, Member>>& achievementConstants();
    /// The 2 leaderboard constants by name.
    static const std::vector<std::pair<const char*, Member>>& leaderboardConstants();

    /// The identifiers of the engine's asset folder (data/gpgsids.json), read on first use.
    /// A missing or bad file is logged once and gives empty values, which report nothing.
    static const GPGSIds& of(engine::Engine& engine);

    /// Reads the identifiers from JSON text. False, with `error` set, when a constant is
    /// missing, empty, unknown or repeated, or an address is not an https address.
    static bool parse(const std::string& text, GPGSIds& out, std::string& error);
    static bool load(const std::filesystem::path& file, GPGSIds& out, std::string& error);
};

} // namespace game
