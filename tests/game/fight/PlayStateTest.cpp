// The counters and clocks of the fight are play state: a copy of a fighter in mid-fight does
// not carry them, the dump shows them, and scene data cannot set them.
#include "MatchWorld.h"
#include "engine/runtime/Dump.h"

#include <nlohmann/json.hpp>

namespace {

using match_testing::MatchWorld;

// Each test gets its own world with the fight already running and the computer's fighter hurt, so
// play state differs from its starting values before anything is checked.
class PlayState : public ::testing::Test {
  protected:
    void SetUp() override {
        w.freeFightUnderWay();
        // A weapon hit takes 6 points, and a second of fight runs the computer's clocks.
        w.hitWithWeapon(w.ai(), 50.0f);
        w.frames(60);
        // The hit starts from 50 health, so 50 - 6 = 44. A fatal failure here keeps the test body
        // from running on a wrong start.
        ASSERT_EQ(w.ai().health, 44.0f);
    }
    MatchWorld w;
};

TEST_F(PlayState, AMidFightCopyOfAFighterStartsItsCountersAndClocksAfresh) {
    game::CharacterMovement& original = w.ai();
    engine::Object& copyObject = w.e().world().instantiate(original.object(), {3, 0, 0});
    const game::CharacterMovement& copy = *copyObject.getComponent<game::CharacterMovement>();
    // Never put in a world, so it still holds the values a new component is built with.
    const game::CharacterMovement fresh;
    EXPECT_EQ(copy.health, fresh.health);
    EXPECT_EQ(copy.AiStarttime, fresh.AiStarttime);
    EXPECT_EQ(copy.AiStartFistOrLeg, fresh.AiStartFistOrLeg);
    EXPECT_EQ(copy.startspecialattack, fresh.startspecialattack);
    EXPECT_EQ(copy.aitrigger, fresh.aitrigger);
    EXPECT_EQ(copy.StartFistOrLeg, fresh.StartFistOrLeg);
    // Without this, the comparisons above could pass on a copied clock that had simply never
    // moved.
    EXPECT_NE(original.AiStarttime, fresh.AiStarttime) << "the original's clock has run";
    // What the template and the match set up is copied.
    EXPECT_EQ(copy.speed, original.speed);
    EXPECT_EQ(copy.wepname, original.wepname);
    EXPECT_EQ(copy.AiOrPlayer, "Ai");

    // The comparisons come before this frame because running it lets the copy set up its own
    // health.
    w.frames(1);
    EXPECT_EQ(copy.health, 100.0f) << "the copy enters with full health";
    EXPECT_EQ(original.health, 44.0f);
}

TEST_F(PlayState, TheDumpStillShowsTheFightersHealthAndTheFightClock) {
    const auto dump = nlohmann::json::parse(engine::dumpJson(w.e()));
    // Returns the fields of the first component matching both path and type, or a null value when
    // none does, which then fails the checks below.
    auto fieldsOf = [&](const std::string& path, const std::string& type) {
        for (const auto& o : dump["objects"]) {
            for (const auto& c : o["components"]) {
                if (o["path"] == path && c["type"] == type) {
                    return c["fields"];
                }
            }
        }
        return nlohmann::json();
    };
    EXPECT_EQ(fieldsOf(w.match().ai->path(), "CharacterMovement")["health"], 44.0);
    const auto clock = fieldsOf("/GameManager", "GameManager")["t"];
    ASSERT_TRUE(clock.is_number());
    EXPECT_GT(clock.get<float>(), 0.0f);
    // No frame runs between the dump and this line, so the two clocks can be compared exactly.
    EXPECT_EQ(clock.get<float>(), w.match().t);
}

TEST(PlayStateData, ASceneThatSetsACounterOrClockFailsToLoadNamingIt) {
    MatchWorld w;
    for (const auto& [type, field] : {std::pair{"CharacterMovement", "health"},
                                      {"CharacterMovement", "aitrigger"},
                                      {"GameManager", "t"},
                                      {"AutoplayBot", "decisionsSinceClosingIn"},
                                      {"FirstSceneManager", "starttextenable"}}) {
        // The first pair gives {"objects": [{"name": "A", "components": [{"type":
        // "CharacterMovement", "health": 1}]}]}.
        const std::string scene = std::string(R"({"objects": [{"name": "A", "components": [)") +
                                  R"({"type": ")" + type + R"(", ")" + field + R"(": 1}]}]})";
        std::string error;
        EXPECT_FALSE(w.e().loadSceneText(scene, "cheat.json", &error)) << field;
        // A failed load alone could have another cause, so the message must also name the file,
        // the place, the field and its type.
        EXPECT_NE(error.find(std::string("cheat.json: /objects/0/components/0/") + field + ": '" +
                             field + "' of '" + type + "' is kept by the game while it runs"),
                  std::string::npos)
            << error;
    }
}

} // namespace
