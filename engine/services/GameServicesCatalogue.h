// The achievements and leaderboards the game service knows, with their titles and, for each
// leaderboard, which way its scores rank. Read from a data file (data/gameservices.json):
//
//   {"achievements": [{"id": "...", "title": "...", "description": "..."}],
//    "leaderboards": [{"id": "...", "title": "...", "order": "ascending", "unit": "..."}]}
//
// "ascending" means a lower score ranks first (times); "descending", the default, a higher.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Assets;

struct GameServicesCatalogue {
    struct Achievement {
        std::string id;
        std::string title;
        std::string description;
    };
    struct Leaderboard {
        std::string id;
        std::string title;
        std::string unit;
        bool lowerIsBetter = false;
    };

    std::vector<Achievement> achievements;
    std::vector<Leaderboard> leaderboards;

    const Achievement* findAchievement(const std::string& id) const;
    const Leaderboard* findLeaderboard(const std::string& id) const;

    /// Reads a catalogue from JSON text; false with `error` set on bad data (missing or
    /// duplicate ids, an unknown order). With `tables`, lists written as rules over a table
    /// (engine/core/DataRepeat.h: an achievement per fighter) are expanded from its folder.
    static bool parse(const std::string& text, GameServicesCatalogue& out, std::string& error,
                      const Assets* tables = nullptr);
    /// Reads the catalogue file; false with `error` set if it is missing or bad.
    static bool load(const std::filesystem::path& file, GameServicesCatalogue& out,
                     std::string& error, const Assets* tables = nullptr);
};

} // namespace engine
