// The practice room in the real fight scene: the dummy stands, blocks, walks or fights with the
// computer's own decisions at the chosen level; health comes back so nobody is knocked out, the
// special is ready again at once when asked, the blows on the dummy are counted and shown, and
// no stored key but the practice options changes.
#include "MatchWorld.h"
#include "game/fight/FightTactics.h"
#include "game/fight/PracticeRoom.h"
#include "game/shell/PrefTable.h"

#include <cmath>
#include <cstring>
#include <map>

namespace {

using match_testing::MatchWorld;

constexpr const char* kCounts = "/Canvas/Practice/Counts";
constexpr const char* kLastBlow = "/Canvas/Practice/LastBlow";

/// Opens the fight scene as the practice options' start button does, with the last free
/// fight's picks and the given options, and runs until the fight has begun.
void openPractice(MatchWorld& w, int dummy, int level = 0, int specialAtOnce = 0) {
    w.freeFight(3, 7, 0);
    w.sound(false);
    w.store().setInt("tutorial", 1);
    w.store().setInt("PracticeDummy", dummy);
    w.store().setInt("PracticeLevel", level);
    w.store().setInt("PracticeSpecialAtOnce", specialAtOnce);
    game::PracticeRoom::requested = true;
    w.open();
    w.waitForFight();
}

/// Every stored key the game keeps outside the practice options, as text, present or not.
std::map<std::string, std::string> designKeys(const engine::Store& store) {
    std::map<std::string, std::string> values;
    for (const game::PrefEntry& e : game::kPrefTable) {
        if (std::strncmp(e.name, "Practice", 8) == 0) {
            continue;
        }
        std::string value = "<missing>";
        if (store.hasKey(e.name)) {
            switch (e.kind) {
            case game::PrefKind::Int:
                value = std::to_string(store.getInt(e.name));
                break;
            case game::PrefKind::Float:
                value = std::to_string(store.getFloat(e.name));
                break;
            case game::PrefKind::String:
                value = store.getString(e.name);
                break;
            }
        }
        values[e.name] = value;
    }
    return values;
}

TEST(PracticeTest, OnlyAPracticeRequestWakesTheRoomAndItIsTakenOnce) {
    MatchWorld w;
    openPractice(w, game::PracticeRoom::Stands);
    EXPECT_TRUE(w.shown("/Canvas/Practice"));
    EXPECT_EQ(w.label("/Canvas/Practice/Dummy"), "DUMMY STANDS");
    EXPECT_FALSE(game::PracticeRoom::requested) << "the request is taken by the set-up";

    // The next fight scene, a free fight, is as it always was.
    MatchWorld free;
    free.freeFightUnderWay();
    EXPECT_FALSE(free.shown("/Canvas/Practice"));
    EXPECT_EQ(free.ai().computerMoves, game::CharacterMovement::ComputerMoves::Decide);
    EXPECT_FALSE(free.ai().fightNumberHeld);
}

TEST(PracticeTest, EachDummyMovesAsChosen) {
    struct Case {
        int dummy;
        bool blocks;
        bool moves;
        bool decides;
    };
    for (const Case& c : {Case{game::PracticeRoom::Stands, false, false, false},
                          Case{game::PracticeRoom::Blocks, true, false, false},
                          Case{game::PracticeRoom::Walks, false, true, false},
                          Case{game::PracticeRoom::Fights, false, false, true}}) {
        MatchWorld w;
        openPractice(w, c.dummy);
        int rolls = 0;
        w.ai().roll = [&rolls](int lo, int) {
            ++rolls;
            return lo;
        };
        const float startX = w.ai().object().worldPosition().x;
        float left = startX, right = startX;
        bool everBlocked = false;
        for (int i = 0; i < 300; ++i) {
            w.frames(1);
            const float x = w.ai().object().worldPosition().x;
            left = std::min(left, x);
            right = std::max(right, x);
            everBlocked = everBlocked || w.ai().block;
        }
        EXPECT_EQ(rolls > 0, c.decides) << "dummy " << c.dummy << ": the computer's own dice";
        if (c.decides) {
            continue; // where it goes and whether it blocks is the dice's to say
        }
        EXPECT_EQ(everBlocked, c.blocks) << "dummy " << c.dummy;
        EXPECT_EQ(right - left > 0.5f, c.moves) << "dummy " << c.dummy;
        if (c.dummy == game::PracticeRoom::Walks) {
            EXPECT_GT(right - startX, 0.5f) << "walks one way";
            EXPECT_GT(right - w.ai().object().worldPosition().x, 0.5f) << "and back";
        }
    }
}

TEST(PracticeTest, AFightingDummyTakesTheChosenLevelsDecisions) {
    // The campaign rises a level every three fights; the stored campaign fight is not read.
    for (const auto& [level, fight] :
         {std::pair{0, "FightOne"}, std::pair{1, "FightFour"}, std::pair{2, "FightSeven"}}) {
        MatchWorld w;
        w.store().setString("FightNumber", "FightNine");
        openPractice(w, game::PracticeRoom::Fights, level);
        w.frames(120);
        EXPECT_EQ(w.ai().fightNumber, fight);
        EXPECT_EQ(game::FightTactics::closeRangeLevel(w.ai().normalOrArcade, w.ai().fightNumber),
                  level);
    }
}

TEST(PracticeTest, BlowsAreCountedShownAndHealthComesBack) {
    MatchWorld w;
    openPractice(w, game::PracticeRoom::Stands);
    auto& room = *w.component<game::PracticeRoom>("/Canvas/Practice");

    w.hitWithWeapon(w.ai(), 100.0f);
    w.frames(3);
    EXPECT_EQ(room.landed(), 1);
    EXPECT_FLOAT_EQ(w.ai().health, 94.0f) << "the blow shows on the bar for a moment";
    EXPECT_EQ(w.label(kCounts), "HITS 1   BLOCKED 0   DAMAGE 6");
    EXPECT_EQ(w.label(kLastBlow), "-6");
    w.frames(70);
    EXPECT_FLOAT_EQ(w.ai().health, 100.0f) << "full again a second after the last blow";

    // A long string of blows never knocks the dummy out: it is full again before one could.
    for (int i = 0; i < 25; ++i) {
        engine::Vec3 at = w.ai().object().worldPosition();
        at.y += 2.0f;
        std::string error;
        w.e().world().instantiate(*w.e().assets().prototype("MurnessaWep", &error), at);
        w.frames(3);
        EXPECT_GT(w.ai().health, 0.0f);
    }
    EXPECT_FALSE(game::GameManager::gameEnd);
    EXPECT_EQ(room.landed(), 26);
    EXPECT_EQ(w.label(kCounts), "HITS 26   BLOCKED 0   DAMAGE 156");

    // Blows on the player's fighter are not the dummy's count, and its health comes back too.
    w.hitWithWeapon(w.player(), 100.0f);
    w.frames(3);
    EXPECT_EQ(room.landed(), 26);
    w.frames(70);
    EXPECT_FLOAT_EQ(w.player().health, 100.0f);
}

TEST(PracticeTest, ABlockingDummyCountsBlocks) {
    MatchWorld w;
    openPractice(w, game::PracticeRoom::Blocks);
    w.frames(5);
    engine::Vec3 at = w.ai().object().worldPosition();
    at.y += 2.0f;
    std::string error;
    w.e().world().instantiate(*w.e().assets().prototype("MurnessaWep", &error), at);
    w.frames(3);
    auto& room = *w.component<game::PracticeRoom>("/Canvas/Practice");
    EXPECT_EQ(room.blocked(), 1);
    EXPECT_EQ(room.landed(), 0);
    EXPECT_FLOAT_EQ(w.ai().health, 100.0f);
    EXPECT_EQ(w.label(kCounts), "HITS 0   BLOCKED 1   DAMAGE 0");
    EXPECT_EQ(w.label(kLastBlow), "BLOCKED");
}

TEST(PracticeTest, TheSpecialIsReadyAgainAtOnceOnlyWhenChosen) {
    for (int atOnce : {0, 1}) {
        MatchWorld w;
        openPractice(w, game::PracticeRoom::Stands, 0, atOnce);
        ASSERT_TRUE(w.player().specialready);
        w.tap("SpecialButton");
        w.frames(2);
        EXPECT_EQ(w.player().specialready, atOnce == 1) << "at once: " << atOnce;
    }
}

TEST(PracticeTest, APracticeFightChangesNoStoredKeyButItsOptions) {
    for (const char* mode : {"Normal", "Arcade"}) {
        MatchWorld w;
        if (std::string(mode) == "Arcade") {
            w.campaignFight("Democratic", "FightTwo", 2, 12);
            w.store().setFloat("FightOne", 40.5f);
        }
        w.store().setFloat("bestscore", 300.0f);
        w.store().setInt("PracticeDummy", game::PracticeRoom::Fights);
        w.store().setInt("tutorial", 1);
        w.sound(true);
        const auto before = designKeys(w.store());
        game::PracticeRoom::requested = true;
        w.open();
        w.waitForFight();
        w.frames(600);
        w.hitWithWeapon(w.ai(), 100.0f);
        w.frames(60);
        w.tap("PauseButton");
        w.tap("QuitButton");
        w.tap("/Overlay/QuitPanel/Panel/YesButton");
        w.frames(2);
        EXPECT_EQ(designKeys(w.store()), before)
            << "after a practice fight over a " << mode << " one";
        EXPECT_FALSE(w.shown("/Overlay/GameOverNormal")) << mode;
        EXPECT_FALSE(w.shown("/Overlay/GameOverArcade")) << mode;
    }
}

} // namespace
