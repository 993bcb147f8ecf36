// The match from set-up to end panel on the real fight scene: the opening and closing voice
// lines that hold the fight and the panel, the fight clock, the campaign's stored times, and
// the fall-backs for stored values the menus never write.
#include "MatchWorld.h"
#include "engine/services/HeadlessNumberFormat.h"
#include "support/TempFolder.h"

#include <cmath>

namespace {

using game::CharacterSounds;
using game::GameManager;
using match_testing::MatchWorld;

// Plays whole matches on a headless engine, from the stored menu choices to the end panel. A
// MatchFlow test writes those choices first and opens the scene afterwards, since the set-up reads
// them then. With the sound on, the opening lines must end before gamestarts rises, and the
// closing lines before the panel appears; with it off, both waits fall away. Fights end through a
// weapon hit followed by one frame, after which the winner, store, panel and music are compared.
// The match flags are static and outlive a world, so opening the scene has to reset them.
constexpr float kFrame = 1.0f / 60.0f;

// A missing clip counts as 0 seconds, the same as a clip that has no length.
float clipLength(MatchWorld& w, const std::string& clip) {
    const engine::AudioClip* c = w.e().assets().clip(clip);
    return c ? c->length() : 0.0f;
}

TEST(MatchFlow, FreeFightWithSoundHoldsTheFightForTheOpeningLinesAndThePanelForTheClosingOnes) {
    MatchWorld w;
    w.sound(true);
    w.freeFight(3, 12, 7);
    w.open();
    // Read after open() has already run the first frame, which is one reason the opening's length
    // is checked with a tolerance of three frames.
    const double openedAt = w.e().time().elapsed;

    // The set-up: both fighters from the stored indices, linked, the screen dressed.
    game::CharacterMovement& player = w.player();
    game::CharacterMovement& ai = w.ai();
    // Stored index 3 gives Murnessa, 12 gives Stavro and background 7 gives arena_07.
    EXPECT_EQ(player.object().name(), "Murnessa(Clone)");
    EXPECT_EQ(ai.object().name(), "Stavro(Clone)");
    EXPECT_EQ(player.object().localScale().x, -1.0f);
    EXPECT_EQ(ai.object().localScale().x, 1.0f);
    EXPECT_EQ(player.AiOrPlayer, "Player");
    EXPECT_EQ(ai.AiOrPlayer, "Ai");
    // The fighters point at each other's objects, while HealthManager holds the fighter components
    // themselves.
    EXPECT_EQ(player.enemy.get(), &ai.object());
    EXPECT_EQ(ai.enemy.get(), &player.object());
    EXPECT_EQ(game::HealthManager::Player.get(), &player);
    EXPECT_EQ(game::HealthManager::Ai.get(), &ai);
    EXPECT_EQ(w.picture("Background"), "arena_07");
    EXPECT_EQ(w.picture("PlayerPic"), "Murnessa_portrait");
    EXPECT_EQ(w.picture("AiPic"), "Stavro_portrait");
    EXPECT_EQ(w.picture("SpecialButton"), "Murnessa_special");
    EXPECT_EQ(GameManager::winner, "none");

    // The opening: the player's fighter speaks first; nothing moves and attack does nothing,
    // whatever the player does.
    EXPECT_EQ(w.voiceLine(), "Murnessa_open");
    const float playerX = player.object().worldPosition().x;
    const float aiX = ai.object().worldPosition().x;
    const float coolDown = player.StartFistOrLeg;
    // The key goes down now and is released only after the fight has begun, so the later walk
    // needs no new key press.
    w.run("key right down");
    w.tap("AttackButton");
    w.frames(10);
    // The unchanged StartFistOrLeg shows that the tap did not even touch the counter, beyond
    // starting no attack.
    EXPECT_FALSE(player.attackfist || player.legattack);
    EXPECT_EQ(player.StartFistOrLeg, coolDown);
    EXPECT_EQ(w.animState(player), "idle");
    ASSERT_GT(w.runUntil([&] { return w.voiceLine() == "Stavro_open"; }), 0);
    EXPECT_FALSE(CharacterSounds::gamestarts);
    w.tap("AttackButton");
    EXPECT_EQ(player.StartFistOrLeg, coolDown);
    w.waitForFight();
    // Checked in the very frame the fight begins: the held key has not moved the player yet, and
    // the clock still reads zero.
    EXPECT_NEAR(player.object().worldPosition().x, playerX, 1e-4f);
    EXPECT_NEAR(ai.object().worldPosition().x, aiX, 1e-4f);
    EXPECT_EQ(w.label("Time"), "0:0.00");
    const double opening = w.e().time().elapsed - openedAt;
    EXPECT_NEAR(opening, clipLength(w, "Murnessa_open") + clipLength(w, "Stavro_open"), 3 * kFrame);

    // The fight: the walking key held all along now walks, the music and the clock run.
    w.frames(10);
    // Ten frames last about 0.17 seconds, so covering 0.3 units takes a speed of at least 1.8
    // units per second.
    EXPECT_GT(player.object().worldPosition().x, playerX + 0.3f);
    EXPECT_EQ(MatchWorld::playing(w.musicPlayer()), "music_fight");
    EXPECT_NE(w.label("Time"), "0:0.00");
    w.run("key right up");
    w.frames(3);
    w.tap("AttackButton");
    // Either attack is accepted. runUntil gives -1 on a timeout, so a result above 0 means the
    // state was reached within ten frames.
    ASSERT_GT(
        w.runUntil([&] { return w.animState(player) == "punch" || w.animState(player) == "kick"; },
                   10),
        0);

    // The knock-out: the winner is named at once and the music ends, but the panel waits for
    // the player's win line and the opponent's lose line.
    w.hitWithWeapon(ai, 3.0f);
    w.frames(1);
    ASSERT_TRUE(GameManager::gameEnd);
    EXPECT_EQ(GameManager::winner, "player");
    EXPECT_EQ(MatchWorld::playing(w.musicPlayer()), "");
    ASSERT_GT(w.runUntil([&] { return w.voiceLine() == "Murnessa_win"; }, 3), 0);
    EXPECT_FALSE(w.shown("GameOverNormal"));
    // 400 frames are about 6.7 seconds, which leaves room for the win line to finish first.
    ASSERT_GT(w.runUntil([&] { return w.voiceLine() == "Stavro_lose"; }, 400), 0);
    EXPECT_FALSE(w.shown("GameOverNormal"));
    EXPECT_FALSE(w.match().completefight);
    const int waited = w.runUntil([&] { return w.shown("GameOverNormal"); }, 400);
    ASSERT_GT(waited, 0);
    EXPECT_TRUE(CharacterSounds::showpop);
    EXPECT_EQ(w.voiceLine(), "");
    EXPECT_TRUE(w.match().completefight);
    // Both end panels have an object at Panel/Result, and a search by bare name returns the first
    // match, so the full path is needed to pick the right one.
    EXPECT_EQ(w.picture("/Overlay/GameOverNormal/Panel/Result"), "result_win");
    EXPECT_EQ(MatchWorld::playing(w.musicPlayer()), "applause");
    EXPECT_FALSE(w.shown("GameOverArcade"));
    // A free fight stores no time.
    for (const game::FloatKey& key : game::keys::kFightKeys) {
        EXPECT_FALSE(w.store().hasKey(key.name)) << key.name;
    }
}

/// The built assets seen through links, with one voice clip replaced by `wav`.
void assetsWithVoice(const std::filesystem::path& into, const std::string& clip,
                     const std::string& wav) {
    namespace fs = std::filesystem;
    const fs::path built = testing_support::builtAssets();
    for (const auto& entry : fs::directory_iterator(built)) {
        // The voice folder is made as a real directory instead of a link: writing through a link
        // would change the built assets themselves.
        if (entry.path().filename() != "voice") {
            fs::create_directory_symlink(entry.path(), into / entry.path().filename());
        }
    }
    fs::create_directory(into / "voice");
    for (const auto& entry : fs::directory_iterator(built / "voice")) {
        // Comparing the stem leaves the original clip out whatever its extension, so it cannot
        // stand beside the replacement.
        if (entry.path().stem() != clip) {
            fs::create_symlink(entry.path(), into / "voice" / entry.path().filename());
        }
    }
    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
    // statement, before an engine opens the file.
    std::ofstream(into / "voice" / (clip + ".wav"), std::ios::binary) << wav;
}

TEST(MatchFlow, AVoiceClipWhoseHeaderLiesIsSilentAndTheFightStillStarts) {
    // The header claims a rate of 1 Hz and 4 GB of samples: taken at its word the line would
    // last for ages and the fight would never begin.
    std::string liar("RIFF\xff\xff\xff\xffWAVEfmt \x10\0\0\0\x01\0\x01\0\x01\0\0\0"
                     "\x02\0\0\0\x02\0\x10\0data\xf0\xff\xff\xff",
                     44);
    // Only 64 bytes of sample data really follow, far fewer than the header claims.
    liar += std::string(64, '\x11');
    // Declared before the world so that it is destroyed after it: the engine's asset folder must
    // exist as long as the engine does.
    testing_support::TempFolder dir;
    assetsWithVoice(dir.path(), "Murnessa_open", liar);
    MatchWorld w(dir.path());
    w.sound(true);
    w.freeFight(3, 12, 7);
    w.open();
    // The clip ends up with length 0, so it adds nothing to the opening and the opponent's line
    // can follow within five frames.
    EXPECT_EQ(clipLength(w, "Murnessa_open"), 0.0f);
    ASSERT_GT(w.runUntil([&] { return w.voiceLine() == "Stavro_open"; }, 5), 0)
        << "the silent line ends at once and the opponent speaks";
    ASSERT_GT(w.runUntil([&] { return CharacterSounds::gamestarts; }), 0);
}

TEST(MatchFlow, CampaignFightWithSoundStoresTheClockAtTheKnockOutAndShowsOnlyTheNextButton) {
    MatchWorld w;
    w.sound(true);
    w.campaignFight("Republican", "FightTwo", 12, 4);
    w.open();
    EXPECT_EQ(w.picture("Background"), "arena_13") << "the Republican arena of the second fight";
    EXPECT_FALSE(w.shown("Screen1")) << "only the first campaign fight teaches";
    EXPECT_EQ(w.voiceLine(), "Stavro_open");
    w.waitForFight();
    // 90 frames at 60 per second give the 1.5 seconds expected on the clock below.
    w.frames(90);
    w.hitWithWeapon(w.ai(), 3.0f);
    w.frames(1);
    ASSERT_EQ(GameManager::winner, "player");
    // Taken in the frame of the knock-out. The store must hold this value at once, although the
    // panel is still hidden behind the closing lines.
    const float clock = w.match().t;
    EXPECT_NEAR(clock, 1.5f, 2 * kFrame);
    EXPECT_FLOAT_EQ(w.store().getFloat("FightTwo"), clock);
    EXPECT_FALSE(w.shown("GameOverArcade"));
    ASSERT_GT(w.runUntil([&] { return w.shown("GameOverArcade"); }, 600), 0);
    EXPECT_FLOAT_EQ(w.store().getFloat("FightTwo"), clock) << "the clock stood still meanwhile";
    EXPECT_EQ(w.label("Time"), GameManager::clockText(clock));
    EXPECT_TRUE(w.shown("NextButton"));
    EXPECT_FALSE(w.shown("RetryButton"));
    EXPECT_FALSE(w.shown("MapButton"));
    EXPECT_EQ(w.picture("/Overlay/GameOverArcade/Panel/Result"), "result_win");
}

TEST(MatchFlow, WithTheSoundOffTheFightBeginsAtOnceAndThePanelShowsInTheFrameOfTheKnockOut) {
    MatchWorld w;
    w.sound(false);
    w.freeFight(0, 10, 2);
    w.open();
    EXPECT_TRUE(CharacterSounds::gamestarts);
    EXPECT_EQ(w.voiceLine(), "");
    w.frames(30);
    EXPECT_EQ(MatchWorld::playing(w.musicPlayer()), "") << "no music with the sound off";
    // The player is the one hit here, so this also covers a lost free fight.
    w.hitWithWeapon(w.player(), 3.0f);
    w.frames(1);
    ASSERT_TRUE(GameManager::gameEnd);
    EXPECT_EQ(GameManager::winner, "ai");
    EXPECT_TRUE(w.shown("GameOverNormal"));
    EXPECT_EQ(w.picture("/Overlay/GameOverNormal/Panel/Result"), "result_lose");
    EXPECT_EQ(MatchWorld::playing(w.musicPlayer()), "");
    // Two more seconds show that no closing line starts late. showpop stays false, so the panel
    // did not depend on it.
    w.frames(120);
    EXPECT_EQ(w.voiceLine(), "");
    EXPECT_FALSE(CharacterSounds::showpop);
}

TEST(MatchFlow, TenSecondsOfPauseAddNothingToTheClock) {
    MatchWorld w;
    w.sound(false);
    w.freeFight(1, 11, 0);
    w.open();
    w.run("wait 1");
    w.tap("PauseButton");
    ASSERT_TRUE(GameManager::pause);
    // Read after the tap's own frame, when the pause is already in force, so the values must stay
    // exactly equal through the wait.
    const float before = w.match().t;
    const std::string shownBefore = w.label("Time");
    w.run("wait 10");
    EXPECT_EQ(w.match().t, before);
    EXPECT_EQ(w.label("Time"), shownBefore);
    w.tap("PauseButton");
    ASSERT_FALSE(GameManager::pause);
    w.run("wait 1");
    // One second before the pause and one after it make 2. The tolerance covers the extra frames
    // the two taps run.
    EXPECT_NEAR(w.match().t, 2.0f, 3 * kFrame);
}

TEST(MatchFlow, CampaignResultsStoreTheClockForAWinAndZeroForALossEvenOverAnEarlierWin) {
    struct Case {
        const char* name;
        float playerHealth; ///< the player's health when the computer's fighter goes down
        bool playerKnockedOut;
        float earlierTime;
        bool won;
    };
    // Health 0 still counts as standing, while -2 does not: with the opponent knocked out in both
    // cases, the first is a win and the second a loss.
    const Case cases[] = {
        {"a win", 100.0f, false, 0.0f, true},
        {"a win over an earlier win", 100.0f, false, 33.0f, true},
        {"a loss over an earlier win", 100.0f, true, 42.5f, false},
        {"a player standing at exactly 0 who knocks the opponent out wins", 0.0f, false, 17.0f,
         true},
        {"both below 0 in the same frame: the player has lost", -2.0f, false, 17.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchWorld w;
        w.sound(false);
        w.campaignFight("Democratic", "FightThree", 2, 11);
        // An earlier time of 0 means that nothing is stored beforehand.
        if (c.earlierTime > 0.0f) {
            w.store().setFloat("FightThree", c.earlierTime);
        }
        w.open();
        EXPECT_EQ(w.picture("Background"), "arena_12");
        w.run("wait 2");
        // Set after the two seconds of fighting, so any damage taken meanwhile does not matter.
        // For a knocked-out player, hitWithWeapon replaces it with 3.
        w.player().health = c.playerHealth;
        if (c.playerKnockedOut) {
            w.hitWithWeapon(w.player(), 3.0f);
        } else {
            w.hitWithWeapon(w.ai(), 3.0f);
        }
        w.frames(1);
        ASSERT_TRUE(GameManager::gameEnd);
        ASSERT_TRUE(w.shown("GameOverArcade"));
        EXPECT_EQ(GameManager::winner, c.won ? "player" : "ai");
        // A win replaces the earlier 33.0 with this fight's clock of about 2, and a loss wipes the
        // earlier 42.5 to 0.
        EXPECT_FLOAT_EQ(w.store().getFloat("FightThree"), c.won ? w.match().t : 0.0f);
        if (c.won) {
            EXPECT_NEAR(w.match().t, 2.0f, 2 * kFrame);
        }
        EXPECT_EQ(w.shown("NextButton"), c.won);
        EXPECT_EQ(w.shown("RetryButton"), !c.won);
        EXPECT_EQ(w.shown("MapButton"), !c.won);
        EXPECT_EQ(w.picture("/Overlay/GameOverArcade/Panel/Result"),
                  c.won ? "result_win" : "result_lose");
    }
}

TEST(MatchFlow, AProjectileLandingDuringTheClosingLinesTurnsAWonFightIntoALoss) {
    MatchWorld w;
    w.sound(true);
    w.campaignFight("Democratic", "FightFive", 4, 15);
    w.open();
    w.waitForFight();
    w.frames(60);
    w.hitWithWeapon(w.ai(), 3.0f);
    w.frames(1);
    ASSERT_EQ(GameManager::winner, "player");
    EXPECT_GT(w.store().getFloat("FightFive"), 0.0f);
    ASSERT_GT(w.runUntil([&] { return w.voiceLine() == "Orvalyn_win"; }, 3), 0);

    // Still in flight when the fight was decided, it lands while the first closing line plays.
    w.frames(20);
    // A health of 4 is still below 6, so this hit knocks the player out as well.
    w.hitWithWeapon(w.player(), 4.0f);
    w.frames(1);
    // The result is judged again after gameEnd, and the stored time follows it back to 0.
    EXPECT_EQ(GameManager::winner, "ai");
    EXPECT_EQ(w.store().getFloat("FightFive"), 0.0f);
    EXPECT_EQ(w.voiceLine(), "Orvalyn_win") << "a started line is never cut";
    // The second line is picked when it starts, not at the knock-out, so the opponent now speaks a
    // win line instead of a lose line.
    ASSERT_GT(w.runUntil([&] { return w.voiceLine() == "Tamsel_win"; }, 400), 0)
        << "the opponent's line follows the new result";
    ASSERT_GT(w.runUntil([&] { return w.shown("GameOverArcade"); }, 400), 0);
    EXPECT_EQ(w.picture("/Overlay/GameOverArcade/Panel/Result"), "result_lose");
    EXPECT_EQ(MatchWorld::playing(w.musicPlayer()), "lose");
    EXPECT_TRUE(w.shown("RetryButton"));
    EXPECT_FALSE(w.shown("NextButton"));
}

TEST(MatchFlow, StoredIndicesOutsideTheirListsFallBackToTheFirstEntryWithOneLineEach) {
    MatchWorld w;
    w.sound(true);
    // 40 and 25 lie past the end of their lists and -3 before the start; all three must land on
    // entry 0.
    w.freeFight(40, -3, 25);
    w.open();
    EXPECT_EQ(w.player().object().name(), "Zephrina(Clone)");
    EXPECT_EQ(w.ai().object().name(), "Zephrina(Clone)");
    EXPECT_EQ(w.picture("Background"), "arena_00");
    EXPECT_EQ(w.picture("PlayerPic"), "Zephrina_portrait");
    EXPECT_EQ(w.picture("SpecialButton"), "Zephrina_special");
    EXPECT_EQ(w.voiceLine(), "Zephrina_open") << "the voice follows the fighter in the arena";
    EXPECT_EQ(w.logged("FighterChoose 40"), 1);
    EXPECT_EQ(w.logged("FighterOponent -3"), 1);
    EXPECT_EQ(w.logged("background 25"), 1);
    w.waitForFight();
    // The opening has run for many frames by now, so a report repeated per frame would push the
    // count above 3.
    EXPECT_EQ(w.logged("outside the list"), 3) << "reported once, not every frame";
}

TEST(MatchFlow, AStoreWithoutAModePlaysAFreeFight) {
    MatchWorld w;
    w.sound(false);
    // Only the fighter is stored: the mode is absent, and so are the opponent and the background.
    w.store().setInt("FighterChoose", 5);
    w.open();
    EXPECT_EQ(w.match().ArcadeOrNormal, "Normal");
    EXPECT_EQ(w.player().object().name(), "Krastow(Clone)");
    EXPECT_EQ(w.logged("neither campaign nor free fight"), 1);
    w.hitWithWeapon(w.ai(), 3.0f);
    w.frames(1);
    EXPECT_TRUE(w.shown("GameOverNormal"));
}

TEST(MatchFlow, EnteringTheSceneAgainStartsFromFreshFlags) {
    MatchWorld w;
    w.sound(false);
    w.freeFight(2, 9, 1);
    w.open();
    w.tap("PauseButton");
    // Hitting during the pause leaves gameEnd and pause raised together, so the next opening has
    // both to clear.
    w.hitWithWeapon(w.ai(), 3.0f);
    w.frames(1);
    ASSERT_TRUE(GameManager::gameEnd && GameManager::pause);
    // With the sound still off, gamestarts would be true again right after the first frame, and
    // its reset could not be seen.
    w.sound(true);
    w.open();
    EXPECT_FALSE(GameManager::gameEnd);
    EXPECT_FALSE(GameManager::pause);
    EXPECT_EQ(GameManager::winner, "none");
    EXPECT_FALSE(CharacterSounds::gamestarts);
    EXPECT_FALSE(CharacterSounds::showpop);
    EXPECT_FALSE(w.shown("PauseText"));
    EXPECT_EQ(w.picture("PauseButton"), "ui_btn_pause");
}

TEST(MatchClock, TextRoundsToHundredthsBeforeSplittingMinutes) {
    // 59.994 rounds down to 59.99, but 59.996 rounds to 60.00 and must carry into the minutes as
    // 1:0.00, not show as 0:60.00. Seconds are not padded, and a negative time reads as zero.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0:0.00"},      {5.25f, "0:5.25"},  {59.994f, "0:59.99"}, {59.996f, "1:0.00"},
        {60.0f, "1:0.00"},     {75.5f, "1:15.50"}, {119.999f, "2:0.00"}, {600.0f, "10:0.00"},
        {3599.5f, "59:59.50"}, {-2.0f, "0:0.00"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(GameManager::clockText(seconds), text) << seconds;
    }
}

TEST(MatchClock, TheClockWritesTheDevicesDecimalSeparator) {
    EXPECT_EQ(GameManager::clockText(75.5f, ','), "1:15,50");
    EXPECT_EQ(GameManager::clockText(5.25f, ','), "0:5,25");

    // A device set to a comma locale: the running clock on screen uses it.
    MatchWorld w;
    // The cast relies on the headless engine supplying this class as its NumberFormat service. The
    // separator is set before the scene opens.
    static_cast<engine::HeadlessNumberFormat&>(*w.e().service<engine::NumberFormat>())
        .setDecimalSeparator(',');
    w.sound(false);
    w.freeFight(1, 11, 0);
    w.open();
    w.run("wait 2");
    EXPECT_EQ(w.label("Time"), GameManager::clockText(w.match().t, ','));
    // Looks for the comma by itself, so the check does not rest only on comparing the label with
    // clockText's own output.
    EXPECT_NE(w.label("Time").find(','), std::string::npos) << w.label("Time");
}

} // namespace
