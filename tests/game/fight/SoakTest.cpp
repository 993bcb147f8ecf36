// The fight soak: the autoplay bot against the computer opponent over many headless fights on
// the real fight scene, each from its own seed, across free fights and campaign fights, many
// fighters and arenas. Every fight must end in a knock-out with a consistent result on the end
// panel, or run into the time limit with both fighters standing, and write no error; over all
// fights both sides must win sometimes. BB_SOAK_FIGHTS sets the number of fights (default 12).
#include "AutoplayWorld.h"
#include "game/shell/Roster.h"
#include "support/ShippedRoster.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using autoplay_testing::AutoplayWorld;
using autoplay_testing::FightChoice;

/// Fight time after which a fight counts as undecided.
constexpr float kTimeLimit = 180.0f;
constexpr int kDefaultFights = 12;
/// Below this many fights a one-sided tally proves nothing.
constexpr int kFightsForBothSides = 10;
constexpr float kBucketSeconds = 20.0f;

int fightsToPlay() {
    const char* env = std::getenv("BB_SOAK_FIGHTS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : kDefaultFights;
}

/// Fight i of the soak: free fights and campaign fights in turn, spread over the roster, the
/// arenas, both parties and the nine campaign fights (so all three difficulty levels).
FightChoice choiceFor(int i) {
    FightChoice c;
    c.campaign = i % 2 == 1;
    const int fighters = static_cast<int>(testing_support::shippedRoster().count());
    c.fighter = (i * 7) % fighters;
    c.opponent = (i * 5 + 3) % fighters;
    c.arena = i % 20;
    c.party = (i / 2) % 2 == 0 ? game::kDemocratic : game::kRepublican;
    c.fightNumber = game::keys::kFightKeys[(i / 2) % 9].name;
    return c;
}

enum class Outcome { PlayerWon, ComputerWon, TimeLimit };

struct Result {
    Outcome outcome = Outcome::TimeLimit;
    float seconds = 0.0f; ///< fight time, as the clock shows it
    std::vector<std::string> warnings;
};

/// Plays one fight to its end panel or to the time limit and checks how it ended.
Result playFight(int index) {
    const FightChoice choice = choiceFor(index);
    SCOPED_TRACE("fight " + std::to_string(index) + ": " + autoplay_testing::describe(choice));
    AutoplayWorld w(static_cast<std::uint64_t>(index) * 7919u + 17u);
    w.choose(choice);
    w.open();
    if (::testing::Test::HasFatalFailure()) {
        return {};
    }
    game::GameManager& m = w.manager();
    // The clock only runs once the fight has begun; the margin covers the start and the end.
    const int frameCap = static_cast<int>((kTimeLimit + 30.0f) * 60.0f);
    for (int f = 0; f < frameCap && !m.completefight && m.t < kTimeLimit; ++f) {
        w.e().runFrames(1);
    }

    EXPECT_TRUE(w.errors().empty()) << "first error: " << w.errors().front();
    Result r;
    r.seconds = m.t;
    r.warnings = w.warnings();
    const float playerHealth = w.player().health;
    const float aiHealth = w.ai().health;
    if (m.completefight) {
        EXPECT_TRUE(game::GameManager::gameEnd);
        EXPECT_TRUE(playerHealth < 0.0f || aiHealth < 0.0f) << "an end panel without a knock-out";
        // The player's fighter is looked at first: below 0 it has lost; at exactly 0 it stands.
        const std::string expected = playerHealth < 0.0f ? "ai" : "player";
        EXPECT_EQ(game::GameManager::winner, expected);
        engine::Object* panel = (choice.campaign ? m.gameoverarcade : m.gameovernormal).get();
        EXPECT_TRUE(panel && panel->activeInHierarchy()) << "the end panel is not showing";
        r.outcome = expected == "player" ? Outcome::PlayerWon : Outcome::ComputerWon;
    } else {
        EXPECT_GE(m.t, kTimeLimit) << "neither a knock-out nor the time limit";
        EXPECT_FALSE(game::GameManager::gameEnd);
        EXPECT_GE(playerHealth, 0.0f);
        EXPECT_GE(aiHealth, 0.0f);
        EXPECT_EQ(game::GameManager::winner, "none");
        r.outcome = Outcome::TimeLimit;
    }
    return r;
}

void printReport(const std::vector<Result>& results) {
    int won = 0, lost = 0, undecided = 0;
    std::vector<float> lengths;
    for (const Result& r : results) {
        won += r.outcome == Outcome::PlayerWon ? 1 : 0;
        lost += r.outcome == Outcome::ComputerWon ? 1 : 0;
        undecided += r.outcome == Outcome::TimeLimit ? 1 : 0;
        lengths.push_back(r.seconds);
    }
    std::sort(lengths.begin(), lengths.end());
    std::size_t warnings = 0;
    std::string firstWarning;
    for (const Result& r : results) {
        warnings += r.warnings.size();
        if (firstWarning.empty() && !r.warnings.empty()) {
            firstWarning = r.warnings.front();
        }
    }
    std::printf("[soak] %zu fights: bot won %d, computer won %d, time limit (%.0f s) %d\n",
                results.size(), won, lost, kTimeLimit, undecided);
    std::printf("[soak] warnings: %zu%s%s\n", warnings, warnings ? ", the first: " : "",
                firstWarning.c_str());
    std::printf("[soak] fight time: min %.1f s, median %.1f s, max %.1f s\n", lengths.front(),
                lengths[lengths.size() / 2], lengths.back());
    const int buckets = static_cast<int>(kTimeLimit / kBucketSeconds) + 1;
    std::vector<int> counts(static_cast<std::size_t>(buckets), 0);
    for (float s : lengths) {
        const int b = std::min(buckets - 1, static_cast<int>(s / kBucketSeconds));
        ++counts[static_cast<std::size_t>(b)];
    }
    for (int b = 0; b < buckets; ++b) {
        const int n = counts[static_cast<std::size_t>(b)];
        const std::string bar(
            static_cast<std::size_t>((n * 50 + results.size() - 1) / results.size()), '#');
        std::printf("[soak] %3.0f-%3.0f s %5d %s\n", b * kBucketSeconds, (b + 1) * kBucketSeconds,
                    n, bar.c_str());
    }
}

TEST(SoakTest, TheBotAndTheComputerFightToAnEndOverManySeeds) {
    const int n = fightsToPlay();
    std::vector<Result> results;
    for (int i = 0; i < n; ++i) {
        results.push_back(playFight(i));
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
    printReport(results);
    if (n >= kFightsForBothSides) {
        const auto wins = [&](Outcome o) {
            return std::count_if(results.begin(), results.end(),
                                 [o](const Result& r) { return r.outcome == o; });
        };
        EXPECT_GT(wins(Outcome::PlayerWon), 0) << "the bot never won";
        EXPECT_GT(wins(Outcome::ComputerWon), 0) << "the computer never won";
    }
}

} // namespace
