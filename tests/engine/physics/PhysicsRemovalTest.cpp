// Removing objects around contacts: inside a contact handler, before a step, and a projectile
// removing itself on its first hit. Run these under the address sanitizer too.
#include "PhysicsTest.h"

using engine::Rigidbody2D;
using testing_support::PhysicsTest;

namespace {

std::string target(const std::string& name, float x, const std::string& logFields = "") {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
           R"(, 0], "components": [{"type": "Rigidbody2D", "gravityScale": 0},
               {"type": "BoxCollider2D", "size": [0.5, 0.5]}, {"type": "ContactLog")" +
           logFields + "}]}";
}

std::string bolt(float x, const std::string& logFields = "") {
    return R"({"name": "Bolt", "position": [)" + std::to_string(x) +
           R"(, 0], "components": [{"type": "Rigidbody2D", "gravityScale": 0},
               {"type": "BoxCollider2D", "size": [0.2, 0.2], "isTrigger": true},
               {"type": "ContactLog")" +
           logFields + "}]}";
}

TEST_F(PhysicsTest, ATargetRemovingTheProjectileThatHitItEndsItCleanly) {
    load(target("Blue", 0, R"(, "destroyOtherOnTrigger": true)") + "," + bolt(-3));
    component<Rigidbody2D>("/Bolt").setVelocity({20, 0});
    EXPECT_EQ(physics().worldBodyCount(), 2u);
    game->runFrames(30);

    EXPECT_EQ(log("/Blue").summary(), std::vector<std::string>{"trigger:Bolt"});
    EXPECT_EQ(game->world().find("Bolt"), nullptr);
    EXPECT_EQ(physics().worldBodyCount(), 1u) << "the projectile's Box2D body went with it";
    EXPECT_NEAR(object("/Blue").worldPosition().x, 0.0f, 1e-6f) << "a trigger pushes nothing";
}

TEST_F(PhysicsTest, AnObjectWhoseRemovalWasRequestedBeforeTheStepTakesNoPart) {
    // Blue overlaps the bolt from the start, but is removed before the first step.
    load(target("Blue", 0) + "," + bolt(0) + "," + target("Green", 5));
    game->world().destroy(object("/Blue"));
    game->runFrames(1);
    EXPECT_TRUE(log("/Bolt").heard.empty()) << "the removed target is gone for contacts";
    EXPECT_EQ(game->world().find("Blue"), nullptr);

    // Removed while a contact is going on: the survivor hears no end from a vanished body.
    object("/Bolt").setLocalPosition({5, 0, 0});
    game->runFrames(1);
    ASSERT_EQ(log("/Green").summary(), std::vector<std::string>{"trigger:Bolt"});
    game->world().destroy(object("/Green"));
    game->runFrames(3);
    EXPECT_EQ(log("/Bolt").summary(), std::vector<std::string>{"trigger:Green"});
}

TEST_F(PhysicsTest, AProjectileRemovingItselfOnAHitStillHitsOnlyItsFirstTarget) {
    // Box2D lists the older fixture of a pair first, so the order of the scene decides which
    // side is told first; the outcome must not depend on it.
    for (const bool boltFirst : {true, false}) {
        SCOPED_TRACE(boltFirst ? "bolt made first" : "target made first");
        restart();
        const std::string shot = bolt(0, R"(, "destroySelfOnTrigger": true)");
        load(boltFirst ? shot + "," + target("Blue", 0.3f) : target("Blue", 0.3f) + "," + shot);
        game->runFrames(2);
        EXPECT_EQ(log("/Blue").summary(), std::vector<std::string>{"trigger:Bolt"});
        EXPECT_EQ(game->world().find("Bolt"), nullptr);
    }
    // Overlapping two targets in one step, it is gone for the second one.
    restart();
    load(target("Left", -0.3f) + "," + target("Right", 0.3f) + "," +
         bolt(0, R"(, "destroySelfOnTrigger": true)"));
    game->runFrames(3);
    EXPECT_EQ(log("/Left").count("trigger") + log("/Right").count("trigger"), 1);
}

TEST_F(PhysicsTest, ASceneLoadDropsEveryBodyOfTheOldScene) {
    load(target("Blue", 0) + "," + bolt(0) + R"(, {"name": "Floor", "components": [
            {"type": "BoxCollider2D", "size": [10, 1]}]})");
    game->runFrames(2);
    EXPECT_EQ(physics().worldBodyCount(), 3u);
    load(target("Green", 0));
    game->runFrames(1);
    EXPECT_EQ(physics().worldBodyCount(), 1u);
    EXPECT_TRUE(log("/Green").heard.empty());
}

} // namespace
