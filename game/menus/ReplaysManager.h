// The replays screen: the last fights kept (newest first) and then the replays saved, one row
// each with what was fought and how long. A row's play button watches it (its BACK comes back
// here); its other button saves a kept fight under a name of its own in the data folder's
// saved replays (the desktop) or shares it as a link (the browser). A replay that cannot be
// played (another version of the game, a damaged file) shows why, and no play button.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Replay.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Object;
class Text;
} // namespace engine

namespace game {

class ReplaysManager : public engine::Component {
  public:
    std::vector<engine::Link<engine::Object>> rows; ///< each: Label, WatchButton, KeepButton
    engine::Link<engine::Text> message;             ///< what the last press did
    engine::Link<engine::Object> emptyNote;         ///< shown while there is nothing to list
    std::string backScene;                          ///< where the back button leads
    std::string watchBackScene;                     ///< where a watched replay's BACK leads

    void start() override;
    void watchBtn(int row);
    /// Saves (the desktop) or shares (the browser) the row's replay.
    void keepBtn(int row);
    void backBtn();

    /// What a row says of a replay: the mode, who fought whom, and how long.
    static std::string describe(const engine::Replay& replay, const engine::Assets& assets);
    /// "Zephrina v Tolvek": the player's fighter and the opponent.
    static std::string fightersOf(const engine::Replay& replay, const engine::Assets& assets);

    static void reflect(engine::TypeBuilder<ReplaysManager> t);

  private:
    struct Entry {
        std::filesystem::path file;
        bool saved = false;
        std::optional<engine::Replay> replay; ///< empty when it cannot be played
        std::string refusal;
    };
    void fill();
    const Entry* entryOf(int row) const;
    void say(const std::string& words);

    std::vector<Entry> entries_;
};

} // namespace game
