// A headless fight on the built assets for the autoplay tests and the soak: the real fight
// scene "GameScene" with the stored choices a menu would leave, the sound off (no voice lines
// to wait for) and the tutorial done, and the scene's own bot switched on. Log lines are kept by
// level, so a test can say that a whole fight wrote no error.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GameComponents.h"
#include "game/fight/AutoplayBot.h"
#include "game/fight/CharacterMovement.h"
#include "game/fight/CharacterSounds.h"
#include "game/fight/GameManager.h"
#include "game/fight/JoyStick.h"
#include "game/shell/PrefKeys.h"
#include "support/LogCapture.h"
#include "support/TestEngine.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace autoplay_testing {

/// The choices a menu stores before a fight.
struct FightChoice {
    bool campaign = false;
    int fighter = 0;  ///< roster index of the player's fighter
    int opponent = 1; ///< roster index of the computer's
    int arena = 0;    ///< free fight only; the campaign's fight decides its arena
    std::string party = "Democratic";
    std::string fightNumber = "FightOne"; ///< campaign only
    bool tutorialDone = true;
};

inline std::string describe(const FightChoice& c) {
    return c.campaign ? "campaign " + c.party + " " + c.fightNumber + ", fighter " +
                            std::to_string(c.fighter) + " against " + std::to_string(c.opponent)
                      : "free fight, fighter " + std::to_string(c.fighter) + " against " +
                            std::to_string(c.opponent) + " in arena " + std::to_string(c.arena);
}

class AutoplayWorld {
  public:
    /// A fight on the built assets, or on another folder laid out like them.
    explicit AutoplayWorld(std::uint64_t seed = 1,
                           const std::filesystem::path& assets = testing_support::builtAssets()) {
        game::registerGameComponents();
        game = testing_support::makeEngine(assets, seed);
        game::AutoplayBot::enabled = true;
        game::AutoplayBot::keepPlaying = false;
    }
    ~AutoplayWorld() {
        game::AutoplayBot::enabled = false;
        game::AutoplayBot::keepPlaying = false;
    }
    AutoplayWorld(const AutoplayWorld&) = delete;
    AutoplayWorld& operator=(const AutoplayWorld&) = delete;

    engine::Engine& e() { return *game; }
    engine::Store& store() { return game->store(); }

    /// Stores the choices, the sound off and the tutorial done.
    void choose(const FightChoice& c) {
        namespace keys = game::keys;
        store().setString(keys::kSound.name, keys::kOff);
        if (c.tutorialDone) {
            store().setInt(keys::kTutorial.name, 1);
        }
        if (c.campaign) {
            store().setString(keys::kArcadeOrNormal.name, keys::kArcade);
            store().setString(keys::kParty.name, c.party);
            store().setString(keys::kFightNumber.name, c.fightNumber);
            store().setInt(keys::kArcadeFighterChoose.name, c.fighter);
            store().setInt(keys::kArcadeOponent.name, c.opponent);
        } else {
            store().setString(keys::kArcadeOrNormal.name, keys::kNormal);
            store().setInt(keys::kFighterChoose.name, c.fighter);
            store().setInt(keys::kFighterOponent.name, c.opponent);
            store().setInt(keys::kBackground.name, c.arena);
        }
    }

    /// Loads the fight scene now and runs its first frame (the start steps).
    void open() {
        std::string error;
        ASSERT_TRUE(game->loadSceneNow("GameScene", &error)) << error;
        game->runFrames(1);
        ASSERT_TRUE(manager().player && manager().ai) << "the match set-up made no fighters";
    }
    /// Runs until the fight has begun and both fighters stand on the floor.
    void untilBegun() {
        for (int i = 0;
             i < 600 && !(game::CharacterSounds::gamestarts && player().OnGround && ai().OnGround);
             ++i) {
            game->runFrames(1);
        }
        ASSERT_TRUE(game::CharacterSounds::gamestarts) << "the fight never began";
    }

    engine::Object& find(const std::string& path) {
        engine::Object* o = game->world().findPath(path);
        if (!o) {
            ADD_FAILURE() << "no " << path;
            throw std::runtime_error("no " + path);
        }
        return *o;
    }
    game::GameManager& manager() { return *find("/GameManager").getComponent<game::GameManager>(); }
    game::AutoplayBot& bot() { return *find("/Autoplay").getComponent<game::AutoplayBot>(); }
    engine::Object& playerObject() { return *manager().player.get(); }
    engine::Object& aiObject() { return *manager().ai.get(); }
    game::CharacterMovement& player() {
        return *playerObject().getComponent<game::CharacterMovement>();
    }
    game::CharacterMovement& ai() { return *aiObject().getComponent<game::CharacterMovement>(); }
    engine::Button& button(const std::string& path) {
        return *find(path).getComponent<engine::Button>();
    }

    /// The gap the fight measures, between the fighters' reference points.
    float gap() {
        return ai().positionCheck->worldPosition().x - player().positionCheck->worldPosition().x;
    }
    /// Stands the player's fighter near the left wall and the computer's `d` to its right.
    /// The walls stand on the screen's edges, so the widest gap is about 18.
    void placeFighters(float d) {
        engine::Object& mine = playerObject();
        engine::Vec3 p = mine.worldPosition();
        p.x = kNearTheLeftWall;
        mine.setWorldPosition(p);
        engine::Object& theirs = aiObject();
        engine::Vec3 q = theirs.worldPosition();
        q.x += d - gap();
        theirs.setWorldPosition(q);
    }
    static constexpr float kNearTheLeftWall = -8.0f;

    /// The warnings and errors logged since the world was made.
    std::vector<std::string> warnings() const { return log.lines(engine::LogLevel::Warning); }
    std::vector<std::string> errors() const { return log.lines(engine::LogLevel::Error); }

    std::unique_ptr<engine::Engine> game;
    testing_support::LogCapture log;
};

} // namespace autoplay_testing
