/*
 * Lists replay files, describes each and hands the chosen one to the replay desk. fill builds
 * entries_ and sets the rows from it, so row i stands for entries_[i]; the buttons pass that
 * number and entryOf turns it back into an entry. A file that cannot be read keeps its row, with
 * the reason in place of a replay. Watching and keeping both stop quietly when the entry holds no
 * replay or no desk is installed. Saving runs fill again, which replaces the entries.
 */
#include "game/menus/ReplaysManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/ReplayDesk.h"
#include "engine/runtime/ReplayShelf.h"
#include "engine/ui/Text.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/Roster.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace game {
namespace {

/// A stored number or text of the replay's store, as the fight read it.
int storedInt(const engine::Replay& replay, const char* key, int missing) {
    // Key and kind must both match, so a text stored under the same key does not count as a
    // number.
    for (const auto& e : replay.store) {
        if (e.key == key && e.kind == engine::Store::Kind::Int) {
            return e.intValue;
        }
    }
    return missing;
}

std::string storedText(const engine::Replay& replay, const char* key) {
    for (const auto& e : replay.store) {
        if (e.key == key && e.kind == engine::Store::Kind::String) {
            return e.stringValue;
        }
    }
    return {};
}

std::string fighterName(const Roster& roster, int index) {
    const RosterEntry* entry = roster.byIndex(index);
    return entry ? entry->name : "?";
}

// A missing row, path or Text component is passed over, so a row's layout may leave parts out.
void setLabel(engine::Object* row, const char* path, const std::string& words) {
    engine::Object* o = row ? row->findPath(path) : nullptr;
    if (auto* text = o ? o->getComponent<engine::Text>() : nullptr) {
        text->text = words;
    }
}

void setShown(engine::Object* row, const char* path, bool shown) {
    if (engine::Object* o = row ? row->findPath(path) : nullptr) {
        o->setActive(shown);
    }
}

} // namespace

namespace {

bool campaignFight(const engine::Replay& replay) {
    // The replay's own mode outranks the stored text: a practice replay whose store says Arcade is
    // not a campaign fight.
    return storedText(replay, keys::kArcadeOrNormal.name) == "Arcade" && replay.mode.empty();
}

} // namespace

std::string ReplaysManager::fightersOf(const engine::Replay& replay, const engine::Assets& assets) {
    const Roster& roster = Roster::of(assets);
    const bool campaign = campaignFight(replay);
    // The two kinds of fight keep their fighters under different keys, so the kind must be settled
    // first.
    const int player = campaign ? storedInt(replay, keys::kArcadeFighterChoose.name, 0)
                                : storedInt(replay, keys::kFighterChoose.name, 0);
    const int opponent = campaign ? storedInt(replay, keys::kArcadeOponent.name, 0)
                                  : storedInt(replay, keys::kFighterOponent.name, 0);
    return fighterName(roster, player) + " v " + fighterName(roster, opponent);
}

std::string ReplaysManager::describe(const engine::Replay& replay, const engine::Assets& assets) {
    std::string mode = campaignFight(replay) ? "Campaign" : "Free fight";
    if (replay.mode == "practice") {
        mode = "Practice";
    }
    double seconds = 0.0;
    for (const engine::ReplayFrame& frame : replay.frames) {
        seconds += frame.frameTime;
    }
    // The length is the sum of the frame times with the fraction dropped: 125.9 seconds become 125
    // and read 2:05.
    const auto whole = static_cast<long>(std::floor(seconds));
    char length[32];
    std::snprintf(length, sizeof length, "%ld:%02ld", whole / 60, whole % 60);
    return mode + "  -  " + fightersOf(replay, assets) + "  -  " + length;
}

void ReplaysManager::start() {
    fill();
}

void ReplaysManager::fill() {
    entries_.clear();
    auto* desk = engine().service<engine::ReplayDesk>();
    engine::ReplayShelf* shelf = desk ? desk->shelf() : nullptr;
    if (shelf) {
        std::vector<Entry> found;
        // The shelf numbers its kept files from 1. A number without a file is skipped, and the
        // error code form keeps exists from throwing on file system errors.
        for (std::size_t n = 1; n <= shelf->kept(); ++n) {
            std::error_code ec;
            if (std::filesystem::exists(shelf->file(n), ec)) {
                found.push_back({shelf->file(n), false, std::nullopt, {}});
            }
        }
        for (const auto& file : shelf->saved(rows.size())) {
            found.push_back({file, true, std::nullopt, {}});
        }
        for (Entry& entry : found) {
            // Kept fights come first in found, so they take rows before saved ones; files beyond
            // the last row are not even read.
            if (entries_.size() >= rows.size()) {
                break;
            }
            engine::Replay replay;
            std::string error;
            if (engine::readReplayFile(entry.file, desk->rules(), replay, error)) {
                entry.replay = std::move(replay);
            } else {
                engine::logWarning("replays: " + error);
                // The player's words: the reason, without the folder it sits in.
                const std::string prefix = entry.file.string() + ": ";
                // Cut only when the message really begins with the path; any other message is
                // shown whole.
                entry.refusal = error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
            }
            entries_.push_back(std::move(entry));
        }
    }
    const bool share = desk && desk->canShare();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::Object* row = rows[i].get();
        if (!row) {
            continue;
        }
        const bool used = i < entries_.size();
        // Rows without an entry are hidden, which also clears rows left from an earlier, longer
        // list.
        row->setActive(used);
        if (!used) {
            continue;
        }
        const Entry& entry = entries_[i];
        std::string words = entry.replay ? describe(*entry.replay, engine().assets())
                                         : "Cannot be played: " + entry.refusal;
        if (entry.saved) {
            words = "Saved  -  " + words;
        }
        setLabel(row, "Label", words);
        setShown(row, "WatchButton", entry.replay.has_value());
        // A kept fight can be saved, or shared; a saved one is saved already (the browser
        // shares either).
        setShown(row, "KeepButton", entry.replay && (share || !entry.saved));
        setLabel(row, "KeepButton/Label", share ? "SHARE" : "SAVE");
    }
    if (engine::Object* empty = emptyNote.get()) {
        empty->setActive(entries_.empty());
    }
}

// The pointer handed out leads into entries_ and holds only until the next fill; a row without an
// entry gives null.
const ReplaysManager::Entry* ReplaysManager::entryOf(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= entries_.size()) {
        engine::logWarning("replays: no replay in row " + std::to_string(row));
        return nullptr;
    }
    return &entries_[static_cast<std::size_t>(row)];
}

void ReplaysManager::say(const std::string& words) {
    if (engine::Text* text = message.get()) {
        text->text = words;
    }
}

void ReplaysManager::watchBtn(int row) {
    const Entry* entry = entryOf(row);
    auto* desk = engine().service<engine::ReplayDesk>();
    if (!entry || !entry->replay || !desk) {
        return;
    }
    desk->watch(*entry->replay, watchBackScene);
}

void ReplaysManager::keepBtn(int row) {
    const Entry* entry = entryOf(row);
    auto* desk = engine().service<engine::ReplayDesk>();
    if (!entry || !entry->replay || !desk) {
        return;
    }
    std::string words;
    // Where sharing is possible the press ends here and never reaches the save below; words
    // carries share's text to the message.
    if (desk->canShare()) {
        desk->share(*entry->replay, words);
        say(words);
        return;
    }
    std::string error;
    // Named by what was fought and when it was saved, so a folder of them reads as a list.
    const std::time_t now = std::time(nullptr);
    // Starts empty so that there is still a name to save under when localtime fails. The time is
    // written with dots because Windows does not allow colons in file names.
    char when[32] = "";
    if (const std::tm* local = std::localtime(&now)) {
        std::strftime(when, sizeof when, "%Y-%m-%d %H.%M.%S", local);
    }
    const std::string name = fightersOf(*entry->replay, engine().assets()) + " " + when;
    const auto file = desk->save(*entry->replay, name, error);
    if (file.empty()) {
        engine::logWarning("replays: not saved: " + error);
        say("The replay could not be saved: " + error);
        return;
    }
    engine::logInfo("replays: saved " + file.string());
    // Lists the new file if a row is left for it. This clears entries_, so entry must not be used
    // after this point.
    fill();
    say("Saved as " + file.filename().string());
}

void ReplaysManager::backBtn() {
    engine().loadScene(backScene);
}

void ReplaysManager::reflect(engine::TypeBuilder<ReplaysManager> t) {
    t.field("rows", &ReplaysManager::rows)
        .field("message", &ReplaysManager::message)
        .field("emptyNote", &ReplaysManager::emptyNote)
        .field("backScene", &ReplaysManager::backScene)
        .field("watchBackScene", &ReplaysManager::watchBackScene)
        .method("watchBtn", &ReplaysManager::watchBtn)
        .method("keepBtn", &ReplaysManager::keepBtn)
        .method("backBtn", &ReplaysManager::backBtn);
}

} // namespace game
