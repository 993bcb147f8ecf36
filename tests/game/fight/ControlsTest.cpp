// The fight's controls on the real scene: attack, special and block as the player's fighter
// takes them, the pause with its quit question, the end-panel buttons, the keyboard and pad
// standing in for fingers, and the pause when the window loses focus.
#include "MatchWorld.h"
#include "engine/runtime/Dump.h"
#include "game/fight/JoyStick.h"
#include "game/fight/KeyboardControls.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using game::CharacterSounds;
using game::GameManager;
using match_testing::MatchWorld;

/// A free fight with the sound off: it has begun by the end of the first frame.
class Controls : public ::testing::Test {
  protected:
    // The sound and the two fighters are stored before open(), because the scene takes them up
    // when it loads. A test that changes them later has to call open() again.
    void SetUp() override {
        w.sound(false);
        w.freeFight(8, 17, 4);
        w.open();
        w.frames(5);
        ASSERT_TRUE(CharacterSounds::gamestarts);
    }
    /// Whether the last press started an attack: the handler sets the cool-down clock back.
    bool attacked() const { return w.player().StartFistOrLeg < 0.05f; }
    MatchWorld w;
};

// Walks through the refusals first, then samples the dice. The clock that attacked() reads is set
// back only by an accepted press, so a refused one leaves it running on.
TEST_F(Controls, AttackIsRefusedWhileWalkingAndWithinTheCoolDownAndPunchesFourTimesInSeven) {
    game::CharacterMovement& player = w.player();
    w.run("key left down\nframes 3");
    // The body must really be moving here, or the refusal below would not be due to the walk.
    ASSERT_NE(player.getRigidBody()->velocity().x, 0.0f);
    w.tap("AttackButton");
    EXPECT_FALSE(attacked()) << "walking";
    w.run("key left up\nframes 3");
    w.tap("AttackButton");
    EXPECT_TRUE(attacked());
    // These frames carry the clock past the 0.05 that attacked() allows. Without them the first
    // attack would still read as a new one and hide the refusal.
    w.frames(5);
    w.tap("AttackButton");
    EXPECT_FALSE(attacked()) << "within the cool-down";
    // Together with the five frames above, this outlasts the cool-down counted from the accepted
    // press. The refused press did not start it over.
    w.run("wait 0.4");
    w.tap("AttackButton");
    EXPECT_TRUE(attacked()) << "after it";

    // The dice: a punch on 0..3 of 0..6, else a kick.
    int punches = 0, kicks = 0;
    // The handler is called directly and no frame runs in between, so neither the walk nor the
    // fight can disturb the 7000 throws.
    for (int i = 0; i < 7000; ++i) {
        // With the clock at the full cool-down, the handler accepts the press at once.
        player.StartFistOrLeg = player.AttackFistOrLegTime;
        // Both flags are cleared so that each count comes from this press and not from the one
        // before.
        player.attackfist = player.legattack = false;
        w.match().FistAttackBtn();
        punches += player.attackfist;
        kicks += player.legattack;
    }
    // A refused press would add to neither count and leave the sum short.
    EXPECT_EQ(punches + kicks, 7000);
    // About 4000 punches are expected. The tolerance of 0.02 is 140 of 7000, more than three
    // standard deviations (about 41 each), so chance alone rarely fails it.
    EXPECT_NEAR(punches / 7000.0, 4.0 / 7.0, 0.02);
}

TEST_F(Controls, TheBlockButtonRaisesTheBlockWhenStandingEvenPausedAndReleaseAlwaysLowersIt) {
    game::CharacterMovement& player = w.player();
    w.run("press BlockButton\nframes 2");
    EXPECT_TRUE(player.block);
    // The right key stays down from here until after the second block press. It first shows that
    // the block stops the walk, then supplies the walk that refuses the block.
    w.run("key right down\nframes 3");
    EXPECT_EQ(player.getRigidBody()->velocity().x, 0.0f) << "a blocking fighter stands";
    w.run("release BlockButton\nframes 1");
    EXPECT_FALSE(player.block);
    // With the block down, the key that is still held sets the fighter walking again.
    w.frames(3);
    ASSERT_NE(player.getRigidBody()->velocity().x, 0.0f);
    w.run("press BlockButton\nframes 1");
    EXPECT_FALSE(player.block) << "a walking fighter cannot raise it";
    // The fighter has to come to a stand before the pause, since a walking one could not raise the
    // block and the paused press would prove nothing.
    w.run("release BlockButton\nkey right up\nframes 3");
    w.tap("PauseButton");
    w.run("press BlockButton\nframes 1");
    EXPECT_TRUE(player.block) << "the pause does not hold the block back";
    w.run("release BlockButton\nframes 1");
    EXPECT_FALSE(player.block);
}

TEST_F(Controls, ABlockRaisedDuringAReelShowsTheBlockForTheBlowsItStops) {
    game::CharacterMovement& player = w.player();
    // Blows as the engine reports them: a contact of the opponent's fist box with the body.
    engine::Object& fist = w.e().world().createObject("OpponentFist");
    fist.setTag("Fist");
    // Calls the contact handler directly, so a blow takes effect at once and its moment within the
    // reel is exact, with no need to steer the opponent.
    auto blow = [&] {
        engine::Contact contact;
        contact.object = &fist;
        player.onTriggerEnter(contact);
    };
    blow();
    w.frames(2);
    ASSERT_EQ(w.animState(player), "hit");
    blow(); // lands during the reel: its reaction waits for the reel to end
    w.run("press BlockButton\nframes 1");
    ASSERT_TRUE(player.block);
    blow();
    // Each unblocked blow costs 2, so the first two take the health from 100 to 96 and the third
    // takes nothing.
    EXPECT_EQ(player.health, 96.0f) << "the third blow was blocked";
    EXPECT_GT(w.runUntil([&] { return w.shown("BlockEffect(Clone)"); }, 1), 0);
    // Forty frames give the reel time to end. The reaction still waiting from the second blow must
    // not replace the block picture while the button is held, so every frame is checked.
    for (int frame = 0; frame < 40; ++frame) {
        w.frames(1);
        ASSERT_EQ(w.animState(player), "block") << "frame " << frame << " after the blocked blow";
    }
}

TEST_F(Controls, TheQuitQuestionMustBeAnsweredBeforeTheFightGoesOn) {
    w.tap("PauseButton");
    ASSERT_TRUE(GameManager::pause);
    EXPECT_TRUE(w.shown("PauseText"));
    EXPECT_TRUE(w.shown("QuitButton"));
    EXPECT_EQ(w.picture("PauseButton"), "ui_btn_play");
    w.tap("QuitButton");
    ASSERT_TRUE(w.shown("QuitPanel"));
    w.tap("PauseButton");
    // The handler is also called past the button, so the refusal is shown to hold in the handler
    // itself and not only because a tap might miss the button.
    w.match().pauseplayBtn();
    EXPECT_TRUE(GameManager::pause) << "resume refused while the question is open";
    w.tap("NoButton");
    EXPECT_FALSE(w.shown("QuitPanel"));
    EXPECT_TRUE(GameManager::pause) << "no closes the question, the fight stays paused";
    w.tap("PauseButton");
    EXPECT_FALSE(GameManager::pause);
    EXPECT_FALSE(w.shown("PauseText"));
    EXPECT_FALSE(w.shown("QuitButton"));
    EXPECT_EQ(w.picture("PauseButton"), "ui_btn_pause");

    // Yes leaves for the main menu and stores nothing.
    w.campaignFight("Democratic", "FightSix", 3, 10);
    // A value put in beforehand shows that leaving neither clears nor overwrites the fight's
    // stored result. A fight without one would read 0 either way.
    w.store().setFloat("FightSix", 51.0f);
    w.open();
    w.frames(60);
    w.tap("PauseButton");
    w.tap("QuitButton");
    w.tap("YesButton");
    EXPECT_EQ(w.e().activeSceneName(), "FirstScene");
    EXPECT_EQ(w.store().getFloat("FightSix"), 51.0f);
}

TEST_F(Controls, EndPanelButtonsDoNothingUntilThePanelShowsThenLoadTheirScenes) {
    // With the sound on, voice lines play before the fight and after the decision. That opens the
    // two stretches in which the end buttons must do nothing.
    w.sound(true);
    w.open();
    auto pressAll = [&] {
        for (const char* handler : {"RestartBtn", "MenuBtn", "arcadeMenuBtn"}) {
            engine::TypeRegistry::invoke(w.match(), handler);
        }
    };
    // Kept only to compare addresses. A scene loaded again would have another manager.
    GameManager* before = &w.match();
    pressAll();
    // A scene change waits for the end of the frame, so a wrongly accepted press would show only
    // after one has run.
    w.frames(1);
    EXPECT_EQ(&w.match(), before) << "the scene was not loaded again";
    w.waitForFight();
    w.hitWithWeapon(w.ai(), 3.0f);
    w.frames(2);
    ASSERT_TRUE(GameManager::gameEnd);
    // Decided, but the closing lines still play.
    pressAll();
    // Again a frame for any load to happen. The Loading notices are checked too, as an accepted
    // press shows one before the scene changes.
    w.frames(1);
    EXPECT_EQ(&w.match(), before);
    EXPECT_FALSE(w.shown("/Overlay/GameOverNormal/Panel/Loading"));
    EXPECT_FALSE(w.shown("/Overlay/GameOverArcade/Panel/Loading"));
    EXPECT_EQ(w.e().activeSceneName(), "GameScene");

    ASSERT_GT(w.runUntil([&] { return w.shown("GameOverNormal"); }, 600), 0);
    // Now the main-menu button shows the free fight's notice and leaves at the frame's end.
    w.match().MenuBtn();
    // Checked before any frame runs, because the notice appears within the call while the old
    // scene is still active.
    EXPECT_TRUE(w.shown("/Overlay/GameOverNormal/Panel/Loading"));
    EXPECT_EQ(w.e().activeSceneName(), "GameScene");
    w.frames(1);
    EXPECT_EQ(w.e().activeSceneName(), "FirstScene");
}

// Plays one campaign fight twice, lost and then won. The retry must bring back the same fighters,
// arena and fight number, and only the win may leave a score above 0.
TEST_F(Controls, RetryReplaysTheSameCampaignFightAndTheNextButtonLeadsToTheMap) {
    w.campaignFight("Republican", "FightSeven", 16, 1);
    w.open();
    w.frames(30);
    w.hitWithWeapon(w.player(), 3.0f);
    w.frames(1);
    // With the sound off there are no closing lines to wait for, so the panel is up one frame
    // after the blow.
    ASSERT_TRUE(w.shown("RetryButton"));
    EXPECT_EQ(w.store().getFloat("FightSeven"), 0.0f);
    GameManager* lost = &w.match();
    w.tap("RetryButton");
    w.frames(1); // the start steps of the new visit
    EXPECT_EQ(w.e().activeSceneName(), "GameScene");
    EXPECT_NE(&w.match(), lost) << "a fresh fight";
    EXPECT_EQ(w.store().getString("FightNumber"), "FightSeven");
    // The names and the arena picture are compared because the new scene builds its fighters from
    // the stored choices, which the lost fight must leave as they were.
    EXPECT_EQ(w.player().object().name(), "Cordwin(Clone)");
    EXPECT_EQ(w.ai().object().name(), "Tolvek(Clone)");
    EXPECT_EQ(w.picture("Background"), "arena_02");
    EXPECT_FALSE(w.match().completefight);

    w.frames(30);
    w.hitWithWeapon(w.ai(), 3.0f);
    w.frames(1);
    ASSERT_TRUE(w.shown("NextButton"));
    EXPECT_GT(w.store().getFloat("FightSeven"), 0.0f);
    w.tap("NextButton");
    EXPECT_EQ(w.e().activeSceneName(), "ArcadeScene");
}

TEST_F(Controls, KeysAndPadButtonsPressTheOnScreenControls) {
    game::CharacterMovement& player = w.player();
    // The opponent stands by, with nothing of it in flight: a weapon hit in the air would keep
    // the knob up on landing.
    w.ai().AiOrPlayer = "Spectator";
    // Gives whatever the opponent had already begun time to come out, so the loop below can remove
    // it.
    w.run("wait 0.5");
    for (std::size_t i = 0; i < w.e().world().rootCount(); ++i) {
        engine::Object* o = w.e().world().root(i);
        if (o->tag() == "Weapon") {
            w.e().world().destroy(*o);
        }
    }
    w.run("key j down\nframes 2\nkey j up\nframes 1");
    EXPECT_TRUE(attacked()) << "J taps attack";
    // The wait lets the cool-down from the J attack pass, otherwise the pad's press would be
    // refused. The few frames after it keep the clock under the 0.05 of attacked().
    w.run("wait 0.4\nkey pad_x down\nframes 2\nkey pad_x up\nframes 1");
    EXPECT_TRUE(attacked()) << "pad X taps attack";

    w.run("wait 0.4\nkey l down\nframes 3");
    EXPECT_TRUE(player.block) << "L holds block";
    EXPECT_TRUE(w.component<engine::Button>("BlockButton")->pressed());
    w.run("key l up\nframes 2");
    EXPECT_FALSE(player.block);

    w.run("key k down\nframes 2\nkey k up\nframes 1");
    EXPECT_FALSE(player.specialready) << "K taps special";

    // Up holds the knob up: one jump, none after the landing while it stays held, and no
    // sideways part that would make the fighter walk.
    int takeOffs = 0;
    // A take-off is a frame on the ground followed by one off it. Comparing neighbouring frames
    // counts jumps, however long each one lasts.
    bool wasOnGround = player.OnGround;
    w.run("key up down");
    for (int i = 0; i < 150; ++i) {
        w.frames(1);
        takeOffs += wasOnGround && !player.OnGround;
        wasOnGround = player.OnGround;
        ASSERT_EQ(game::JoyStick::instance->inputVector.x, 0.0f) << "frame " << i;
    }
    EXPECT_EQ(takeOffs, 1);
    EXPECT_TRUE(player.OnGround);
    // Up is released before Space goes down, so the knob returns to rest and the second jump comes
    // from a new press.
    w.run("key up up\nframes 2\nkey space down\nframes 30");
    EXPECT_FALSE(player.OnGround) << "a new press jumps again";
    // Leaves time to land before the pause is tested.
    w.run("key space up\nframes 90");

    // The three taps go through one toggle, so the expected states alternate: paused, running,
    // paused.
    w.run("key escape down\nframes 2\nkey escape up\nframes 1");
    EXPECT_TRUE(GameManager::pause) << "Escape taps pause";
    EXPECT_TRUE(w.shown("PauseText"));
    w.run("key p down\nframes 2\nkey p up\nframes 1");
    EXPECT_FALSE(GameManager::pause) << "P taps it again";
    w.run("key pad_start down\nframes 2\nkey pad_start up\nframes 1");
    EXPECT_TRUE(GameManager::pause);
}

TEST_F(Controls, AKeysTapLightsItsButtonForAMomentWithoutHoldingIt) {
    auto* attack = w.component<engine::Button>("AttackButton");
    // Read from the component, so the waits below follow the setting if it changes.
    const float litFor = w.component<game::KeyboardControls>("KeyboardControls")->tapLitSeconds;
    w.run("wait 0.5\nkey j down\nframes 1\nkey j up\nframes 2");
    EXPECT_TRUE(attacked()) << "the tap counted";
    EXPECT_FALSE(attack->pressed()) << "down and up already";
    EXPECT_TRUE(attack->lit());
    EXPECT_EQ(attack->tint(), attack->pressedColor);
    auto* picture = w.component<engine::Image>("AttackButton");
    EXPECT_EQ(picture->color.a, 1.0f) << "opaque, as under a finger, not at rest's opacity";
    // Half the lit time is still inside it. The full lit time added afterwards makes one and a
    // half, safely past the end.
    w.run("wait " + std::to_string(litFor / 2));
    EXPECT_TRUE(attack->lit()) << "long enough to be seen";
    w.run("wait " + std::to_string(litFor));
    EXPECT_FALSE(attack->lit());
    EXPECT_EQ(attack->tint(), attack->normalColor);
    // The opacity fades back gradually after the light goes out, so it is given a second.
    w.run("wait 1");
    EXPECT_LT(picture->color.a, 1.0f) << "back to rest";
}

TEST_F(Controls, KeyPointersNeverTakeOverAFingersHold) {
    game::CharacterMovement& player = w.player();
    // A finger holds the block while J attacks and Escape pauses: the hold stays.
    w.run("press BlockButton\nframes 2");
    ASSERT_TRUE(player.block);
    // L is the hard case, as it aims at the very button the finger holds. J goes to a different
    // button and must not disturb the hold either.
    w.run("key j down\nframes 2\nkey j up\nkey l down\nframes 2\nkey l up\nframes 2");
    EXPECT_TRUE(player.block) << "the key's release did not end the finger's hold";
    EXPECT_TRUE(w.component<engine::Button>("BlockButton")->pressed());
    w.run("release BlockButton\nframes 1");
    EXPECT_FALSE(player.block);
}

TEST_F(Controls, LosingTheFocusPausesTheFightThroughThePauseButtonAndNeverResumes) {
    // The block is held by a key when the focus goes, so the test also covers the release of held
    // keys.
    w.run("key l down\nframes 3");
    ASSERT_TRUE(w.player().block);
    w.run("focus-lost\nframes 2");
    EXPECT_TRUE(GameManager::pause);
    EXPECT_TRUE(w.shown("PauseText"));
    EXPECT_TRUE(w.shown("QuitButton"));
    EXPECT_EQ(w.picture("PauseButton"), "ui_btn_play");
    EXPECT_FALSE(w.player().block) << "the held block key was let go with the focus";
    // The pause button toggles, so tapping it on each loss without looking at the state would
    // resume the fight here.
    w.run("focus-lost\nframes 1\nwait 3");
    EXPECT_TRUE(GameManager::pause) << "a second loss does not toggle it back";

    // Once the fight is decided there is nothing to hold.
    w.tap("PauseButton");
    // The pause was lifted just before, so a pause found after this focus loss could come only
    // from the loss itself.
    w.hitWithWeapon(w.ai(), 3.0f);
    w.run("frames 1\nfocus-lost\nframes 2");
    EXPECT_FALSE(GameManager::pause);
}

TEST_F(Controls, AProjectileInFlightHoldsStillDuringThePauseAndFliesOnAfterIt) {
    // A computer's throw on its way to the player's fighter, spinning as thrown ones do.
    game::CharacterMovement& target = w.player();
    // The thrown weapon must differ from the player's own kind, or it would not stand for the
    // computer's. A player with StavroWep gets MurnessaWep thrown at it, and any other player gets
    // StavroWep.
    const char* kind = target.wepname == "StavroWep(Clone)" ? "MurnessaWep" : "StavroWep";
    std::string error;
    engine::Object* proto = w.e().assets().prototype(kind, &error);
    ASSERT_NE(proto, nullptr) << error;
    engine::Vec3 at = target.object().worldPosition();
    // Three units at a speed of 7 take a little over 0.4 seconds, which leaves room for the six
    // frames before the pause.
    at.x += 3.0f;
    at.y += 2.0f;
    engine::Object& thrown = w.e().world().instantiate(*proto, at);
    auto& body = *thrown.getComponent<engine::Rigidbody2D>();
    body.setVelocity({-7.0f, 0.0f});
    body.addTorque(180.0f);
    w.frames(6);
    // Read after some frames, since a torque changes the spin only when the physics steps.
    const float spin = body.angularVelocity();
    ASSERT_NE(spin, 0.0f);

    w.tap("PauseButton");
    ASSERT_TRUE(GameManager::pause);
    const engine::Vec3 heldAt = thrown.worldPosition();
    // At a speed of 7 the weapon would cover 21 units in this time, far past the fighter 3 units
    // away, so a leak in the pause could not go unseen.
    w.run("wait 3");
    EXPECT_EQ(thrown.worldPosition(), heldAt) << "it stays where it was";
    EXPECT_EQ(target.health, 100.0f) << "the paused fighter is not hit";

    w.tap("PauseButton");
    ASSERT_FALSE(GameManager::pause);
    // The held motion is read after one running frame, which is still well before the hit.
    w.frames(1);
    EXPECT_NEAR(body.velocity().x, -7.0f, 1e-3f) << "it goes on as it flew";
    EXPECT_NEAR(body.angularVelocity(), spin, 1e-2f);
    EXPECT_GT(w.runUntil([&] { return target.health < 100.0f; }, 60), 0);
    // The hit costs 6 of the full 100, which also shows that it landed once and not again after
    // the pause.
    EXPECT_EQ(target.health, 94.0f) << "the hit judgement is the usual one";
}

// Runs the built program as separate processes that share a temporary data folder. The first ones
// store the choices, and the last plays a script and writes two dumps, which are then read back.
TEST(ControlsInTheGame, KeysAndFocusLossWorkInTheExecutable) {
    testing_support::TempFolder dir;
    const std::string exe = BB_GAME_EXE;
    const std::string data = " --data-dir " + dir.path().string();
    // Each entry is the key, type and value as the command line takes them, and is pasted into the
    // command unchanged.
    for (const char* pref : {"ArcadeOrNormal string Normal", "FighterChoose int 11",
                             "FighterOponent int 2", "Background int 9", "SoundOFFON string OFF"}) {
        ASSERT_EQ(std::system((exe + " prefs set " + pref + data + " > /dev/null").c_str()), 0);
    }
    const auto script = dir.path() / "keys.txt";
    // The stream is a temporary, so the script is written out and closed at the end of this
    // statement, before the program starts. The first dump is taken while L is still down, the
    // other at the end of the run.
    std::ofstream(script) << "frames 5\nkey l down\nframes 3\ndump "
                          << (dir.path() / "block.json").string()
                          << "\nkey l up\nframes 2\nfocus-lost\nframes 2\n";
    const auto dump = dir.path() / "end.json";
    const std::string run = exe + " --headless --scene GameScene --script " + script.string() +
                            " --dump " + dump.string() + data;
    ASSERT_EQ(std::system(run.c_str()), 0);

    // Returns the field from the first component of that type on an object of that name. If there
    // is none it returns a null value, which equals neither true nor false, so the check fails
    // plainly.
    auto fieldOf = [](const nlohmann::json& d, const std::string& object, const std::string& type,
                      const std::string& field) {
        for (const auto& o : d["objects"]) {
            if (o["name"] == object) {
                for (const auto& c : o["components"]) {
                    if (c["type"] == type) {
                        return c["fields"][field];
                    }
                }
            }
        }
        return nlohmann::json();
    };
    const auto blocking = nlohmann::json::parse(std::ifstream(dir.path() / "block.json"));
    EXPECT_EQ(fieldOf(blocking, "Pimmolt(Clone)", "CharacterMovement", "block"), true);
    const auto end = nlohmann::json::parse(std::ifstream(dump));
    // The pause belongs to the class and not to an object, so the dump lists it under classFields.
    EXPECT_EQ(end["classFields"]["GameManager.pause"], true);
    // The script let go of L before the focus was lost, so the block is down by the end.
    EXPECT_EQ(fieldOf(end, "Pimmolt(Clone)", "CharacterMovement", "block"), false);
    for (const auto& o : end["objects"]) {
        if (o["name"] == "PauseText") {
            EXPECT_EQ(o["shown"], true);
        }
    }
}

} // namespace
