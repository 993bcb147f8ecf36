// The first-fight tutorial on the real fight scene: when it is shown, its four taps, the fades,
// the music it plays meanwhile, and what it remembers.
#include "MatchWorld.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/ControlBindings.h"
#include "game/shell/PlayerOptions.h"

namespace {

using game::CharacterSounds;
using game::TutorialManager;
using match_testing::MatchWorld;

// Kept in the order the taps walk through them: tests use a step number as the index and take step
// + 1 as the screen due next.
const char* const kScreens[] = {"Screen1", "Screen2", "Screen3", "Screen4"};

// Gives an empty string when the screen has no animator, so a comparison with a state name fails
// as an expectation and does not dereference null.
std::string fadeState(MatchWorld& w, const char* screen) {
    auto* animator = w.component<engine::Animator>(screen);
    return animator ? animator->currentState() : std::string();
}

// Adds one for each screen that is shown, faded out or not. A tapped screen stays shown under its
// successor, so the tests use the count only just after opening, when it is 1 or 0, and after the
// end, when it must be 0.
int shownScreens(MatchWorld& w) {
    int n = 0;
    for (const char* s : kScreens) {
        n += w.shown(s);
    }
    return n;
}

// The first row meets all three conditions (campaign mode, first fight, not finished before) and
// each later row breaks exactly one of them, so a failing row points at the condition that is
// ignored.
TEST(Tutorial, IsShownOnlyInTheFirstCampaignFightUntilItWasOnceFinished) {
    struct Case {
        const char* name;
        const char* mode;
        const char* fight;
        bool finishedBefore;
        bool shown;
    };
    const Case cases[] = {
        {"the first campaign fight", "Arcade", "FightOne", false, true},
        {"the first campaign fight, tutorial done", "Arcade", "FightOne", true, false},
        {"a later campaign fight", "Arcade", "FightTwo", false, false},
        {"a free fight, whatever fight the campaign is at", "Normal", "FightOne", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchWorld w;
        w.sound(true);
        w.campaignFight("Democratic", c.fight, 0, 9);
        // Written after campaignFight so that the row's mode stands whatever that call stored; the
        // free-fight row therefore still has FightOne as the campaign's fight.
        w.store().setString("ArcadeOrNormal", c.mode);
        if (c.finishedBefore) {
            w.store().setInt("tutorial", 1);
        }
        w.open();
        // The flag is static and outlives each world, so opening the scene has to set it both
        // ways: false for the first row, then true for the rows after it.
        EXPECT_EQ(TutorialManager::tutorialCompleted, !c.shown);
        EXPECT_EQ(w.shown("Screen1"), c.shown);
        EXPECT_EQ(shownScreens(w), c.shown ? 1 : 0);
        // While it is open the fight music plays on the tutorial's player and nobody speaks.
        EXPECT_EQ(MatchWorld::playing(*w.component<engine::AudioSource>("Tutorial")),
                  c.shown ? "music_fight" : "");
        // The sound is on in every row, so a silent voice here comes from the open tutorial and
        // not from the setting.
        EXPECT_EQ(w.voiceLine(), c.shown ? "" : "Zephrina_open");
    }
}

// The first three taps share one loop because each brings up another screen; the fourth is checked
// apart because it ends the tutorial, stores that it was finished and lets the opening lines
// start.
TEST(Tutorial, FourTapsWalkThroughTheScreensAndTheFightBeginsAfterwards) {
    MatchWorld w;
    w.sound(true);
    w.campaignFight("Democratic", "FightOne", 0, 9);
    w.open();
    ASSERT_TRUE(w.shown("Screen1"));

    // Presses on the controls count like any other; the pause works meanwhile and does not
    // hold the tutorial back.
    const char* presses[] = {"AttackButton", "JoyStick", "PauseButton", "BlockButton"};
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        w.tap(presses[step]);
        EXPECT_EQ(fadeState(w, kScreens[step]), "FadingOut");
        EXPECT_TRUE(w.shown(kScreens[step])) << "a tapped screen leaves by its fade, not hidden";
        EXPECT_FALSE(w.shown(kScreens[step + 1]));
        // The two waits bracket the delay before the next screen: still hidden after 0.25 s, up
        // after another 0.05 s. A change to the delay of roughly 0.3 s breaks one of the two
        // checks.
        w.run("wait 0.25");
        EXPECT_FALSE(w.shown(kScreens[step + 1]));
        w.run("wait 0.05");
        EXPECT_TRUE(w.shown(kScreens[step + 1]));
        w.frames(1);
        EXPECT_EQ(fadeState(w, kScreens[step + 1]), "Shown");
        // Nothing of the fight has begun meanwhile.
        EXPECT_FALSE(CharacterSounds::gamestarts);
        EXPECT_EQ(w.voiceLine(), "");
        w.frames(9);
    }
    // Three taps leave no trace in the store; the key is written only with the end that the fourth
    // tap brings.
    EXPECT_FALSE(w.store().hasKey("tutorial"));
    // The third press was the pause button and the game is still paused, so the fourth tap and the
    // end that follows it have to work while the pause holds.
    EXPECT_TRUE(game::GameManager::pause);

    w.tap(presses[3]);
    EXPECT_EQ(fadeState(w, "Screen4"), "FadingOut");
    EXPECT_FALSE(TutorialManager::tutorialCompleted);
    w.run("wait 0.15");
    EXPECT_FALSE(TutorialManager::tutorialCompleted);
    // Six frames are 0.1 s at 60 frames a second, so together with the 0.15 s already waited the
    // end must come within about 0.25 s of the tap.
    ASSERT_GT(w.runUntil([] { return TutorialManager::tutorialCompleted; }, 6), 0);
    EXPECT_EQ(shownScreens(w), 0);
    EXPECT_EQ(w.store().getInt("tutorial"), 1);
    EXPECT_EQ(MatchWorld::playing(*w.component<engine::AudioSource>("Tutorial")), "");
    // The opening lines start in the voice lines' first frame after the end.
    ASSERT_GT(w.runUntil([&] { return w.voiceLine() == "Zephrina_open"; }, 2), 0);
    EXPECT_FALSE(CharacterSounds::gamestarts);
    w.waitForFight();
    w.frames(1); // the match controller may have looked before the voice lines' frame step
    EXPECT_EQ(MatchWorld::playing(w.musicPlayer()), "music_fight");

    // More taps do nothing to the tutorial.
    w.tap("PauseButton");
    // The third tap had switched the pause on, so this second press of the same button switches it
    // off: it does its ordinary work and no longer counts as a tutorial tap.
    EXPECT_FALSE(game::GameManager::pause);
    EXPECT_EQ(shownScreens(w), 0);
}

TEST(Tutorial,
     TheWordsAndCapsNameTheKeysAfterAKeyAndTheBoundKeyAfterARebindingAndTouchAfterATouch) {
    MatchWorld w;
    w.sound(false);
    w.campaignFight("Democratic", "FightOne", 0, 9);
    w.open();
    ASSERT_TRUE(w.shown("Screen1"));
    const std::string touchWords = "Drag the joystick to walk. Push it up to jump.";
    EXPECT_EQ(w.label("/TutorialCanvas/Screen1/Words"), touchWords);
    EXPECT_EQ(w.label("/TutorialCanvas/Screen1/Hint"), "Tap to continue");
    EXPECT_TRUE(w.shown("/TutorialCanvas/Screen1/Hand")) << "the touch's own picture";

    // Walking keys press no on-screen control: the screen stays, its words change.
    w.run("key left down\nframes 1\nkey left up\nframes 1");
    // The labels read below belong to Screen1, so the test stops here if the arrow key was taken
    // for a tap and moved the tutorial on.
    ASSERT_TRUE(w.shown("Screen1"));
    EXPECT_EQ(w.label("/TutorialCanvas/Screen1/Words"), "Left and right to walk, UP to jump.");
    EXPECT_EQ(w.label("/TutorialCanvas/Screen1/Hint"), "Enter to continue");
    EXPECT_TRUE(w.shown("/TutorialCanvas/Screen1/Glyph/KeyCap"));
    EXPECT_FALSE(w.shown("/TutorialCanvas/Screen1/Glyph/PadButton"));
    EXPECT_EQ(w.label("/TutorialCanvas/Screen1/Glyph/KeyCap"), "UP");
    EXPECT_FALSE(w.shown("/TutorialCanvas/Screen1/Hand")) << "the cap, not a tapping hand";

    // The whole set is read, one action changed and the set written back, so the other keys keep
    // their bindings. The open screen must pick the change up from the store within a frame: only
    // the jump key in its words changes, from UP to I.
    game::ControlBindings bound = game::ControlBindings::read(w.store());
    ASSERT_TRUE(bound.bindKey(game::ControlBindings::Jump, "i"));
    bound.write(w.store());
    w.frames(1);
    EXPECT_EQ(w.label("/TutorialCanvas/Screen1/Words"), "Left and right to walk, I to jump.");
    EXPECT_EQ(w.label("/TutorialCanvas/Screen1/Glyph/KeyCap"), "I");

    // This tap does two things: it brings back the touch wording, and it counts as the first
    // tutorial tap. Screen1 is fading from here on, but its labels can still be read.
    w.tap("JoyStick");
    EXPECT_EQ(w.label("/TutorialCanvas/Screen1/Words"), touchWords);
    EXPECT_FALSE(w.shown("/TutorialCanvas/Screen1/Glyph/KeyCap"));
    EXPECT_TRUE(w.shown("/TutorialCanvas/Screen1/Hand"));
    EXPECT_EQ(w.label("/TutorialCanvas/Screen1/Hint"), "Tap to continue");
    // The 0.4 s wait outlasts the delay, so Screen2 is up when the key goes down. Unlike the
    // walking key, K also counts as a tap: it turns Screen2's words to the keyboard and sends the
    // tutorial on to Screen3, which the checks below rely on.
    w.run("wait 0.4\nkey k down\nframes 1\nkey k up\nframes 1");
    EXPECT_EQ(w.label("/TutorialCanvas/Screen2/Words"), "J to hit, hold L to block.");

    // The card tapped away stays shown under the next one: its words, hint and cap fade with
    // it, or they would show through.
    w.run("wait 0.4");
    for (const char* label : {"Words", "Hint", "Glyph/KeyCap"}) {
        const std::string path = std::string("/TutorialCanvas/Screen1/") + label;
        // The next line dereferences the component, so a wrong path has to stop the test here.
        ASSERT_NE(w.component<engine::Text>(path), nullptr) << path;
        EXPECT_EQ(w.component<engine::Text>(path)->color.a, 0.0f) << path;
    }
    // The key cap carries both a text and an image on one object. The loop checked the text's
    // alpha; the image behind it has to fade as well.
    EXPECT_EQ(w.component<engine::Image>("/TutorialCanvas/Screen1/Glyph/KeyCap")->color.a, 0.0f);
    EXPECT_GT(w.component<engine::Text>("/TutorialCanvas/Screen3/Words")->color.a, 0.0f)
        << "the card on show keeps its words";
}

// Taps are counted at once, while the screens follow after their delay. The second tap comes about
// five frames (0.08 s) after the first, long before Screen2 is due.
TEST(Tutorial, ASecondTapWithinTheDelayAlreadyFadesTheScreenAboutToAppear) {
    MatchWorld w;
    w.sound(false);
    w.campaignFight("Republican", "FightOne", 9, 0);
    w.open();
    w.tap("AttackButton");
    w.frames(5);
    w.tap("AttackButton");
    auto& tutorial = *w.component<TutorialManager>("Tutorial");
    // The first two flags are already set although Screen2 is not shown yet, which proves that the
    // early tap was counted and not dropped; the third is still clear, so it was not counted
    // twice.
    EXPECT_TRUE(tutorial.anim1 && tutorial.anim2);
    EXPECT_FALSE(tutorial.anim3);
    EXPECT_FALSE(w.shown("Screen2"));
    ASSERT_GT(w.runUntil([&] { return w.shown("Screen2"); }, 30), 0);
    // Shown with its fade-out already asked for, it fades at once.
    w.frames(1);
    EXPECT_EQ(fadeState(w, "Screen2"), "FadingOut");
    // With the sound off the tutorial is silent and the fight begins with its end.
    EXPECT_EQ(MatchWorld::playing(*w.component<engine::AudioSource>("Tutorial")), "");
    // The third and fourth taps follow each other with no wait between them, and both must count,
    // or the fight would not begin within the 40 frames allowed below.
    w.tap("AttackButton");
    w.tap("AttackButton");
    ASSERT_GT(w.runUntil([] { return CharacterSounds::gamestarts; }, 40), 0);
    EXPECT_TRUE(TutorialManager::tutorialCompleted);
}

// A screen waiting for its delay must not appear once the tutorial has ended. With the third tap
// at 0 s, the fourth comes at 0.05 s and the end at about 0.25 s, while screen 4 would be due at
// 0.3 s.
TEST(Tutorial, AQuickFourthTapEndsItForGoodBeforeTheLastScreenWasDue) {
    MatchWorld w;
    w.sound(true);
    w.campaignFight("Democratic", "FightOne", 0, 9);
    w.open();
    // Each wait is longer than the delay, so Screen3 is on show before the two quick taps.
    for (int i = 0; i < 2; ++i) {
        w.tap("AttackButton");
        w.run("wait 0.4");
    }
    w.tap("AttackButton"); // the third: screen 4 is due 0.3 s later
    w.frames(2);
    w.tap("AttackButton"); // the fourth, 0.05 s on: the end comes 0.2 s later, before screen 4
    ASSERT_GT(w.runUntil([] { return TutorialManager::tutorialCompleted; }, 30), 0);
    // Sixty frames reach a full second past the end, well beyond the moment screen 4 was due.
    // Looking after every single frame catches a screen that shows for one frame only.
    for (int frame = 0; frame < 60; ++frame) {
        w.frames(1);
        ASSERT_EQ(shownScreens(w), 0)
            << "a screen flashed back " << frame << " frames after the end";
    }
    EXPECT_EQ(w.store().getInt("tutorial"), 1);
}

TEST(Tutorial, ASoundSettingNeitherOnNorOffStillLetsTheFightBeginAfterIt) {
    MatchWorld w;
    w.store().setString("SoundOFFON", "on"); // an older or hand-edited store
    w.campaignFight("Republican", "FightOne", 9, 0);
    w.open();
    ASSERT_TRUE(w.shown("Screen1"));
    for (int i = 0; i < 4; ++i) {
        w.tap("AttackButton");
        w.run("wait 0.4");
    }
    ASSERT_TRUE(TutorialManager::tutorialCompleted);
    // The end falls inside the loop's last 0.4 s wait, so two more frames are enough; a fight that
    // waited for opening lines that never play would hang here.
    ASSERT_GT(w.runUntil([] { return CharacterSounds::gamestarts; }, 2), 0)
        << "treated as off: the fight begins without the opening lines";
    EXPECT_EQ(w.voiceLine(), "");
    w.run("wait 1");
    // After one second of play the clock may lag by up to 0.1 s, which leaves room for the frames
    // around the start.
    EXPECT_GT(w.match().t, 0.9f) << "the clock runs";
}

// Even with the last screen on show the tutorial does not count as finished, so going back to the
// fight in the same world, with the same store, starts it from Screen1.
TEST(Tutorial, LeavingTheFightBeforeTheFourthTapShowsItAgainNextTime) {
    MatchWorld w;
    w.sound(true);
    w.campaignFight("Democratic", "FightOne", 0, 9);
    w.open();
    for (int i = 0; i < 3; ++i) {
        w.tap("AttackButton");
        w.run("wait 0.4");
    }
    ASSERT_TRUE(w.shown("Screen4"));
    w.e().loadScene("FirstScene");
    w.frames(1);
    ASSERT_EQ(w.e().activeSceneName(), "FirstScene");
    EXPECT_FALSE(w.store().hasKey("tutorial"));

    w.open();
    EXPECT_TRUE(w.shown("Screen1"));
    EXPECT_FALSE(TutorialManager::tutorialCompleted);
    // Screen1 had faded out on the first visit; its animator must start afresh and not carry that
    // state over.
    EXPECT_EQ(fadeState(w, "Screen1"), "Shown");
}

} // namespace

namespace {

/// Whether `inner` lies inside `outer`, give or take a pixel.
bool inside(const engine::ScreenRect& inner, const engine::ScreenRect& outer) {
    // Each edge has one pixel of slack, and touching edges count as inside: with the outer left
    // edge at 100, an inner one at 99.5 passes and one at 98 fails.
    return inner.x >= outer.x - 1.0f && inner.y >= outer.y - 1.0f &&
           inner.x + inner.width <= outer.x + outer.width + 1.0f &&
           inner.y + inner.height <= outer.y + outer.height + 1.0f;
}

// Each case opens the fight with its own screen width, handedness and control size, then taps
// through all four screens and compares the rings with the controls as they are really laid out,
// so rings at fixed positions would fail.
TEST(Tutorial, EachScreenLightsItsControlsWhereTheFightsLayoutPutsThem) {
    struct Spot {
        const char* ring;
        const char* target;
    };
    // The outer index is the step and matches kScreens; every screen has a Ring1, which the hand
    // points at, and the second and fourth also have a Ring2.
    const std::vector<std::vector<Spot>> spots = {
        {{"Ring1", "JoyStick"}},
        {{"Ring1", "AttackButton"}, {"Ring2", "BlockButton"}},
        {{"Ring1", "SpecialButton"}},
        {{"Ring1", "PlayerHealth"}, {"Ring2", "AiHealth"}},
    };
    struct Case {
        int width;
        bool leftHanded;
        int size;
    };
    // The first two cases differ only in handedness; the others mix wider screens with all three
    // size settings, 0 to 2, without trying every combination.
    const Case cases[] = {
        {1280, false, 1}, {1280, true, 1}, {1680, false, 2}, {1680, true, 0}, {1600, true, 2}};
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + (c.leftHanded ? "_left" : "_right") +
                                 "_size" + std::to_string(c.size);
        SCOPED_TRACE(name);
        MatchWorld w;
        *w.e().service<engine::Screen>() = {c.width, 720};
        // The layout settings and the screen size are in place before the scene opens, so the
        // fight is laid out with them from the start.
        w.store().setInt(game::keys::kControlsLeftHanded.name, c.leftHanded ? 1 : 0);
        w.store().setInt(game::keys::kControlsSize.name, c.size);
        w.sound(false);
        w.campaignFight("Democratic", "FightOne", 0, 9);
        w.open();
        const engine::ScreenRect screen{0.0f, 0.0f, float(c.width), 720.0f};
        for (std::size_t step = 0; step < spots.size(); ++step) {
            SCOPED_TRACE(kScreens[step]);
            const std::string at = std::string("/TutorialCanvas/") + kScreens[step] + "/";
            w.frames(1);
            ASSERT_TRUE(w.shown(kScreens[step]));
            // Rings and controls sit under different canvases, so they are compared by their
            // screen rectangles, in pixels.
            auto rect = [&w](const std::string& path) {
                return w.component<engine::RectTransform>(path)->screenRect();
            };
            for (const Spot& spot : spots[step]) {
                const engine::ScreenRect ring = rect(at + spot.ring);
                const engine::ScreenRect target = rect(std::string("/Canvas/") + spot.target);
                EXPECT_TRUE(inside(target, ring)) << spot.target << " outside its ring";
                // Lying inside is not enough, since an oversized or shifted ring could still
                // contain its control; the centres must also agree to within a pixel.
                EXPECT_NEAR(ring.centre().x, target.centre().x, 1.0f) << spot.target;
                EXPECT_NEAR(ring.centre().y, target.centre().y, 1.0f) << spot.target;
            }
            // The hand touches the first ring from the screen's middle and stays on screen.
            const engine::ScreenRect ring = rect(at + "Ring1");
            const engine::ScreenRect hand = rect(at + "Hand");
            EXPECT_TRUE(inside(hand, screen)) << "the hand leaves the screen";
            EXPECT_TRUE(MatchWorld::overlap(hand, ring)) << "the hand does not reach its ring";
            // Positive when the hand lies on the same side of the ring as the screen's middle. At
            // width 1280, a ring at 200 and a hand at 300 give 100 * 440, above 0; a hand at 100
            // gives -100 * 440, below 0. For a ring at 1100 and a hand at 1000 both factors are
            // negative, so the product is positive again.
            const float towardsMiddle =
                (hand.centre().x - ring.centre().x) * (float(c.width) * 0.5f - ring.centre().x);
            EXPECT_GT(towardsMiddle, 0.0f) << "the hand comes from the outer side";
            // The path ends in a slash; cutting it off names the screen object itself, whose
            // rectangle is the card.
            const engine::ScreenRect card = rect(at.substr(0, at.size() - 1));
            EXPECT_TRUE(inside(card, screen));
            for (const Spot& spot : spots[step]) {
                EXPECT_FALSE(MatchWorld::overlap(card, rect(at + spot.ring)))
                    << "the card covers " << spot.target;
            }
            w.keepPicture("tutorial_" + name + "_" + std::to_string(step + 1) + ".png");
            // The player's picture is not among the ringed controls, yet a tap on it moves the
            // tutorial on too. The wait after it outlasts the 0.3 s delay, so the next screen is
            // up for the next round.
            w.tap("PlayerPic");
            w.run("wait 0.35");
        }
    }
}

} // namespace
