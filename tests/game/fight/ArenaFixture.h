// Two fighters copied from their templates into the fight arena fixture, facing each other as
// the match sets them up: the player's on the left mirrored, the computer's on the right. The
// fight itself has not begun, so neither side moves unless a test asks it to.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "game/GameComponents.h"
#include "game/fight/CharacterMovement.h"
#include "game/fight/CharacterSounds.h"
#include "game/fight/GameManager.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace arena_fixture {

class ArenaFixture : public ::testing::Test {
  protected:
    void SetUp() override { restart(); }

    /// A fresh engine on the arena; tests that walk through a table start each case here.
    void restart() {
        game::registerGameComponents();
        game::GameManager::gameEnd = false;
        game::GameManager::pause = false;
        game::CharacterSounds::gamestarts = false;
        engine_ = testing_support::makeEngine(testing_support::builtAssets());
        std::string error;
        ASSERT_TRUE(engine_->loadSceneNow("FightArena", &error)) << error;
    }

    engine::Engine& eng() { return *engine_; }

    /// Copies a fighter the way the match does and returns its controller.
    game::CharacterMovement& spawn(const std::string& name, bool player, float x) {
        std::string error;
        engine::Object* proto = eng().assets().prototype(name, &error);
        EXPECT_NE(proto, nullptr) << error;
        const float floorTop = eng().world().findPath("/PlayerSpawn")->worldPosition().y;
        engine::Object& copy = eng().world().instantiate(*proto, {x, floorTop, 0});
        copy.setLocalScale({player ? -1.0f : 1.0f, 1, 1});
        auto* cm = copy.getComponent<game::CharacterMovement>();
        cm->AiOrPlayer = player ? "Player" : "Ai";
        return *cm;
    }

    /// The player's and the computer's fighter with `gap` between their reference points,
    /// standing on the floor.
    void spawnPair(const std::string& playerName, const std::string& aiName, float gap) {
        player_ = &spawn(playerName, true, -2.0f);
        ai_ = &spawn(aiName, false, 2.0f);
        player_->enemy = &ai_->object();
        ai_->enemy = &player_->object();
        // Where the reference points sit is the templates' business: measure, then close up.
        const float measured = referenceGap();
        engine::Vec3 at = ai_->object().worldPosition();
        at.x += gap - measured;
        ai_->object().setWorldPosition(at);
        ASSERT_NEAR(referenceGap(), gap, 1e-4f);
        eng().runFrames(10);
        ASSERT_TRUE(player_->OnGround && ai_->OnGround) << "both fighters stand on the floor";
    }

    float referenceGap() const {
        return ai_->positionCheck->worldPosition().x - player_->positionCheck->worldPosition().x;
    }

    game::CharacterMovement* player_ = nullptr;
    game::CharacterMovement* ai_ = nullptr;

  private:
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace arena_fixture
