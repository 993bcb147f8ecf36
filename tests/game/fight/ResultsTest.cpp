// The end panels read as a results screen: the fight's time, the blows the player landed and
// blocked, the specials used and the health left (with its unit); in a campaign the new
// running total in the map's form and the next opponent, or after a loss the same one as a
// rematch, with an ambience loop under the panel.
#include "MatchWorld.h"
#include "engine/core/ScreenLocator.h"
#include "game/fight/FightStats.h"
#include "game/shell/CampaignTotal.h"
#include "game/shell/Roster.h"
#include "support/ShippedRoster.h"

#include <cmath>
#include <cstdlib>

namespace {

using match_testing::MatchWorld;

const char* const kArcade = "/Overlay/GameOverArcade/Panel/";
const char* const kNormal = "/Overlay/GameOverNormal/Panel/";

/// A thrown weapon of the named kind appears on the target's body; the next physics step
/// judges it.
void throwAt(MatchWorld& w, game::CharacterMovement& target, const char* projectile) {
    std::string error;
    engine::Object* proto = w.e().assets().prototype(projectile, &error);
    ASSERT_NE(proto, nullptr) << error;
    engine::Vec3 at = target.object().worldPosition();
    at.y += 2.0f;
    w.e().world().instantiate(*proto, at);
    w.frames(3);
}

/// Plays the third campaign fight: a special at the start, then, with the fight paused so the
/// computer stays out of it, two weapons blocked by the player and three landed on the
/// opponent; then a knock-out (of the opponent, or of the player when `lose`).
void playThirdFight(MatchWorld& w, bool lose, int& landedBeforePause) {
    w.campaignFight("Democratic", "FightThree", 2, 12);
    w.store().setFloat("FightOne", 40.5f);
    w.store().setFloat("FightTwo", 52.25f);
    w.store().setInt("tutorial", 1);
    w.sound(true);
    w.open();
    w.waitForFight();
    w.tap("SpecialButton");
    w.frames(120);
    landedBeforePause = w.component<game::FightStats>("FightStats")->landed();
    w.tap("PauseButton");
    w.player().block = true;
    throwAt(w, w.player(), "StavroWep");
    throwAt(w, w.player(), "StavroWep");
    w.player().block = false;
    for (int i = 0; i < 3; ++i) {
        throwAt(w, w.ai(), "MurnessaWep");
    }
    w.tap("PauseButton");
    if (lose) {
        w.hitWithWeapon(w.player(), 4.0f);
    } else {
        w.hitWithWeapon(w.ai(), 4.0f);
    }
    ASSERT_GT(w.runUntil([&w] { return w.match().completefight; }, 1800), 0);
    w.frames(1);
}

TEST(ResultsTest, ACampaignWinShowsTheFiguresTheNewTotalAndTheNextOpponent) {
    MatchWorld w;
    int before = 0;
    playThirdFight(w, false, before);
    const std::string panel = kArcade;
    EXPECT_EQ(w.label(panel + "Stats/Time/Value"), game::GameManager::clockText(w.match().t));
    EXPECT_EQ(w.label(panel + "Stats/Landed/Value"), std::to_string(before + 4));
    EXPECT_EQ(w.label(panel + "Stats/Blocked/Value"), "2");
    EXPECT_EQ(w.label(panel + "Stats/Specials/Value"), "1");
    const int health = static_cast<int>(std::ceil(w.player().health));
    EXPECT_EQ(w.label(panel + "Stats/Health/Value"), std::to_string(health) + "%");
    // The total in the campaign map's form, the same figure the map will show.
    EXPECT_EQ(w.label(panel + "Total/Value"),
              game::CampaignTotal::text(40.5f + 52.25f + w.store().getFloat("FightThree")));
    // The fourth fight of the Democratic ladder is against roster index 13.
    EXPECT_EQ(w.label(panel + "NextOpponent/Caption"), "NEXT");
    EXPECT_EQ(w.label(panel + "NextOpponent/Name"),
              testing_support::shippedRoster().byIndex(13)->name);
    EXPECT_EQ(w.picture(panel + "NextOpponent/Portrait"), "Yarlo_portrait");
    EXPECT_EQ(MatchWorld::playing(*w.component<engine::AudioSource>("FightStats")), "music_map");
    w.keepPicture("results_campaign.png");
}

TEST(ResultsTest, ACampaignLossOffersARematchAndKeepsTheOldTotal) {
    MatchWorld w;
    int before = 0;
    playThirdFight(w, true, before);
    const std::string panel = kArcade;
    EXPECT_EQ(w.label(panel + "Stats/Health/Value"), "0%") << "a knocked-out player has none";
    EXPECT_EQ(w.label(panel + "Total/Value"), "00:01:32");
    EXPECT_EQ(w.label(panel + "NextOpponent/Caption"), "REMATCH");
    EXPECT_EQ(w.label(panel + "NextOpponent/Name"), "Stavro");
    EXPECT_EQ(w.picture(panel + "NextOpponent/Portrait"), "Stavro_portrait");
    w.keepPicture("results_rematch.png");
}

TEST(ResultsTest, AFreeFightShowsItsFiguresAndWithTheSoundOffStaysSilent) {
    MatchWorld w;
    w.freeFightUnderWay();
    w.frames(30);
    w.hitWithWeapon(w.ai(), 4.0f);
    ASSERT_GT(w.runUntil([&w] { return w.match().completefight; }), 0);
    w.frames(1);
    const std::string panel = kNormal;
    EXPECT_EQ(w.label(panel + "Stats/Time/Value"), game::GameManager::clockText(w.match().t));
    EXPECT_NE(w.label(panel + "Stats/Landed/Value"), "0");
    EXPECT_EQ(w.label(panel + "Stats/Specials/Value"), "0");
    EXPECT_EQ(w.label(panel + "Stats/Health/Value"),
              std::to_string(static_cast<int>(std::ceil(w.player().health))) + "%");
    EXPECT_FALSE(w.component<engine::AudioSource>("FightStats")->isPlaying());
    w.keepPicture("results_free.png");
}

} // namespace
