// Two players on one device, in the real versus fight scene and through the real input path:
// each half of the keyboard walks, jumps, attacks, blocks and throws the special of its own
// fighter only; the same fighter on both sides wears another colour on the right; the end
// names the winner and leads to a rematch, new fighters or the menu; and a versus fight stores
// nothing and reports nothing.
#include "MatchWorld.h"
#include "engine/core/Screen.h"
#include "engine/core/ScreenLocator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/HeadlessGameServices.h"
#include "engine/ui/Button.h"

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using match_testing::MatchWorld;

/// Opens the versus fight with the two players' picks and runs until it has begun.
void openVersus(MatchWorld& w, int one, int two) {
    w.store().setString("ArcadeOrNormal", "Normal");
    w.store().setInt("VersusFighterOne", one);
    w.store().setInt("VersusFighterTwo", two);
    w.store().setInt("VersusArena", 2);
    w.store().setInt("tutorial", 1);
    w.sound(false);
    w.open("VersusFight");
    w.waitForFight();
}

/// What one fighter did while a key was held.
struct Did {
    float moved = 0.0f;
    bool jumped = false;
    bool attacked = false;
    bool blocked = false;
    bool threwSpecial = false;
};

/// Holds a key for some frames and tells what each fighter did meanwhile.
std::pair<Did, Did> hold(MatchWorld& w, const std::string& key, int frames) {
    game::CharacterMovement& one = w.player();
    game::CharacterMovement& two = w.ai();
    const float x1 = one.object().worldPosition().x;
    const float x2 = two.object().worldPosition().x;
    Did a, b;
    w.run("key " + key + " down\n");
    for (int i = 0; i < frames; ++i) {
        w.frames(1);
        for (auto [fighter, did] : {std::make_pair(&one, &a), std::make_pair(&two, &b)}) {
            did->jumped = did->jumped || !fighter->OnGround;
            did->attacked = did->attacked || fighter->StartFistOrLeg < fighter->AttackFistOrLegTime;
            did->blocked = did->blocked || fighter->block;
            did->threwSpecial = did->threwSpecial || !fighter->specialready;
        }
    }
    w.run("key " + key + " up\nframes 1\n");
    a.moved = one.object().worldPosition().x - x1;
    b.moved = two.object().worldPosition().x - x2;
    return {a, b};
}

TEST(VersusTest, EachHalfOfTheKeyboardSteersItsOwnFighterOnly) {
    using Check = std::function<bool(const Did&)>;
    const Check right = [](const Did& d) { return d.moved > 0.5f; };
    const Check left = [](const Did& d) { return d.moved < -0.5f; };
    const Check jump = [](const Did& d) { return d.jumped; };
    const Check attack = [](const Did& d) { return d.attacked; };
    const Check block = [](const Did& d) { return d.blocked; };
    const Check special = [](const Did& d) { return d.threwSpecial; };
    struct Case {
        const char* key;
        int player; ///< 1 or 2
        Check did;
    };
    for (const Case& c : {Case{"d", 1, right}, Case{"a", 1, left}, Case{"w", 1, jump},
                          Case{"f", 1, attack}, Case{"s", 1, block}, Case{"g", 1, special},
                          Case{"left", 2, left}, Case{"right", 2, right}, Case{"up", 2, jump},
                          Case{".", 2, attack}, Case{"down", 2, block}, Case{"/", 2, special}}) {
        SCOPED_TRACE(std::string("key ") + c.key);
        MatchWorld w;
        openVersus(w, 3, 8);
        const auto [one, two] = hold(w, c.key, 20);
        EXPECT_TRUE(c.did(c.player == 1 ? one : two)) << "the player's own fighter";
        EXPECT_FALSE(c.did(c.player == 1 ? two : one)) << "the other player's fighter";
        EXPECT_FALSE(c.player == 1 ? two.moved != 0.0f : one.moved != 0.0f)
            << "the other fighter stood still";
    }
}

TEST(VersusTest, AHalfRecentlyBoundPlaysItsNewKey) {
    MatchWorld w;
    w.store().setString("VersusTwoBindAttackKey", "m");
    openVersus(w, 3, 8);
    EXPECT_FALSE(hold(w, ".", 5).second.attacked) << "the old key no longer attacks";
    EXPECT_TRUE(hold(w, "m", 5).second.attacked);
}

TEST(VersusTest, TheSecondPlayersSpecialButtonFollowsTheirSpecial) {
    MatchWorld w;
    openVersus(w, 3, 8);
    auto* button = w.component<engine::Button>("/Canvas/SpecialButtonTwo");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->interactable);
    // Each player's button shows their own fighter's icon.
    ASSERT_GT(w.match().specialpics.size(), 8u);
    EXPECT_EQ(w.picture("/Canvas/SpecialButtonTwo"), w.match().specialpics[8]->name);
    EXPECT_EQ(w.picture("/Canvas/SpecialButton"), w.match().specialpics[3]->name);
    w.tap("/Canvas/SpecialButtonTwo");
    w.frames(1);
    EXPECT_FALSE(w.ai().specialready);
    EXPECT_TRUE(w.player().specialready) << "the first player's special is theirs";
    EXPECT_FALSE(button->interactable) << "shown disabled while it recharges";
    // The computer's dice never steer the second player's fighter.
    int rolls = 0;
    w.ai().roll = [&rolls](int lo, int) {
        ++rolls;
        return lo;
    };
    const float x = w.ai().object().worldPosition().x;
    w.frames(240);
    EXPECT_EQ(rolls, 0);
    EXPECT_FLOAT_EQ(w.ai().object().worldPosition().x, x) << "nobody steered it";
}

TEST(VersusTest, TwoHandsOnTheTwoHalvesOfTheScreenPlayAtOnce) {
    MatchWorld w;
    // A left-handed player's option mirrors the one player's controls; in a versus fight each
    // player has a half, so the halves stay where they are.
    w.store().setInt("ControlsLeftHanded", 1);
    openVersus(w, 3, 8);
    game::CharacterMovement& one = w.player();
    game::CharacterMovement& two = w.ai();
    const float x1 = one.object().worldPosition().x;
    const float x2 = two.object().worldPosition().x;
    // Each thumb on its own stick, walking towards the other, both at once.
    w.run("drag JoyStick 1.5 0\ndrag JoyStickTwo -1.5 0\nframes 25\n");
    EXPECT_GT(one.object().worldPosition().x, x1 + 0.5f);
    EXPECT_LT(two.object().worldPosition().x, x2 - 0.5f);
    w.run("release JoyStick\nrelease JoyStickTwo\nframes 30\n");

    // The right hand's attack while the left hand holds its block: each on its own fighter.
    w.run("press BlockButton\nframes 2\ntap AttackButtonTwo\nframes 2\n");
    EXPECT_TRUE(one.block);
    EXPECT_FALSE(two.block);
    EXPECT_LT(two.StartFistOrLeg, two.AttackFistOrLegTime) << "the right-hand fighter attacked";
    EXPECT_GE(one.StartFistOrLeg, one.AttackFistOrLegTime);
    w.run("release BlockButton\nframes 2\n");
    EXPECT_FALSE(one.block);

    // A push up on the right-hand stick jumps the right-hand fighter only.
    bool upOne = false, upTwo = false;
    w.run("drag JoyStickTwo 0 1.5\n");
    for (int i = 0; i < 20; ++i) {
        w.frames(1);
        upOne = upOne || !one.OnGround;
        upTwo = upTwo || !two.OnGround;
    }
    w.run("release JoyStickTwo\nframes 1\n");
    EXPECT_TRUE(upTwo);
    EXPECT_FALSE(upOne);

    // The halves: the left-hand stick on the left, its mirror image on the right.
    const auto centreX = [&](const char* name) {
        engine::Vec2 centre, half;
        w.e().service<engine::ScreenLocator>()->locate(*w.named(name), centre, half);
        return centre.x / static_cast<float>(w.e().service<engine::Screen>()->width);
    };
    EXPECT_LT(centreX("JoyStick"), 0.2f);
    EXPECT_GT(centreX("JoyStickTwo"), 0.8f);
    for (const char* control : {"AttackButton", "BlockButton", "SpecialButton"}) {
        EXPECT_LT(centreX(control), 0.5f) << control;
        EXPECT_NEAR(centreX(control) + centreX((std::string(control) + "Two").c_str()), 1.0f, 0.01f)
            << control << " is mirrored";
    }
}

TEST(VersusTest, TheSameFighterOnBothSidesWearsAnotherColourOnTheRight) {
    for (const bool same : {true, false}) {
        MatchWorld w;
        openVersus(w, 3, same ? 3 : 8);
        w.frames(1);
        // The colour of the fighter's first picture with a sprite, depth first.
        const std::function<engine::Color(engine::Object&)> colour = [&](engine::Object& o) {
            if (auto* sprite = o.getComponent<engine::SpriteRenderer>(); sprite && sprite->sprite) {
                return sprite->color;
            }
            for (std::size_t i = 0; i < o.childCount(); ++i) {
                const engine::Color c = colour(*o.child(i));
                if (!(c == engine::Color{})) {
                    return c;
                }
            }
            return engine::Color{};
        };
        EXPECT_EQ(colour(w.player().object()), engine::Color{});
        EXPECT_EQ(colour(w.ai().object()) == engine::Color{}, !same) << "same: " << same;
    }
}

TEST(VersusTest, OneFighterAgainstItselfIsHurtByTheOthersWeaponNotByItsOwn) {
    // A thrower (Stavro) and a fighter whose weapon stays in hand (Hobrin), each against
    // itself: the other side's special lands, the thrower's own never does.
    for (const int fighter : {12, 9}) {
        SCOPED_TRACE(fighter);
        MatchWorld w;
        openVersus(w, fighter, fighter);
        w.run("key d down\nkey left down\nframes 60\nkey d up\nkey left up\nframes 2\n");
        w.run("key / down\nframes 1\nkey / up\n");
        ASSERT_GT(w.runUntil([&] { return w.player().health < 100.0f; }, 240), 0)
            << "the right-hand fighter's special never hurt the left-hand one";
        EXPECT_EQ(w.ai().health, 100.0f) << "its own weapon hurt the thrower";
    }
}

TEST(VersusTest, TheEndNamesTheWinnerLeadsOnAndStoresAndReportsNothing) {
    struct Case {
        int loser; ///< 1 or 2
        const char* words;
        const char* button;
        const char* leadsTo;
    };
    for (const Case& c : {Case{2, "PLAYER 1 WINS", "RematchButton", "VersusFight"},
                          Case{1, "PLAYER 2 WINS", "FightersButton", "VersusFighterOne"},
                          Case{2, "PLAYER 1 WINS", "MenuButton", "FirstScene"}}) {
        SCOPED_TRACE(c.button);
        MatchWorld w;
        // A campaign under way and a free fight set up: a versus fight touches neither.
        w.campaignFight("Democratic", "FightThree", 2, 11);
        w.store().setFloat("FightOne", 41.5f);
        w.store().setInt("FighterChoose", 5);
        w.store().setInt("FighterOponent", 6);
        w.store().setInt("Background", 7);
        openVersus(w, 3, 8);
        const std::vector<engine::Store::Entry> before = w.store().entries();
        auto& services =
            static_cast<engine::HeadlessGameServices&>(*w.e().service<engine::GameServices>());
        const auto reported = [&] {
            return services.count(engine::HeadlessGameServices::Call::ReportProgress) +
                   services.count(engine::HeadlessGameServices::Call::ReportScore);
        };
        const int reportsBefore = reported();

        w.hitWithWeapon(c.loser == 1 ? w.player() : w.ai(), 4.0f);
        ASSERT_GT(w.runUntil([&] { return w.shown("/Overlay/VersusOver"); }), 0)
            << "the versus panel never showed";
        EXPECT_EQ(w.label("/Overlay/VersusOver/Panel/Winner"), c.words);
        EXPECT_FALSE(w.shown("/Overlay/GameOverNormal"));
        EXPECT_FALSE(w.shown("/Overlay/GameOverArcade"));
        w.frames(30);

        std::vector<std::tuple<std::string, int, float, std::string>> was, is;
        for (const auto& e : before) {
            was.emplace_back(e.key, e.intValue, e.floatValue, e.stringValue);
        }
        for (const auto& e : w.store().entries()) {
            is.emplace_back(e.key, e.intValue, e.floatValue, e.stringValue);
        }
        EXPECT_EQ(is, was) << "a versus fight stored something";
        EXPECT_EQ(reported(), reportsBefore) << "a versus fight reported something";

        w.tap(std::string("/Overlay/VersusOver/Panel/") + c.button);
        w.frames(2);
        EXPECT_EQ(w.e().activeSceneName(), c.leadsTo);
    }
}

TEST(VersusTest, TheFreeFightKeepsTheComputerAndItsOneStick) {
    MatchWorld w;
    w.freeFightUnderWay();
    EXPECT_EQ(w.ai().computerMoves, game::CharacterMovement::ComputerMoves::Decide);
    EXPECT_EQ(w.named("JoyStickTwo"), nullptr);
    EXPECT_FALSE(w.match().versus);
}

} // namespace
