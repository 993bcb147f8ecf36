// The headless platform services: each records what the game asked for.
#include "engine/runtime/Engine.h"
#include "engine/services/AppControl.h"
#include "engine/services/HeadlessAppControl.h"
#include "engine/services/HeadlessGameServices.h"
#include "engine/services/HeadlessUrlOpener.h"
#include "engine/services/HeadlessVibration.h"
#include "engine/services/HeadlessVideoPlayer.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <fstream>

using engine::HeadlessGameServices;

namespace {

using Call = HeadlessGameServices::Call;

// Game code knows only the interface, so the engine hands that out. The cast reaches the recording
// class behind it, whose counts and lists the tests read.
template <class Headless, class Interface> Headless& headless(engine::Engine& e) {
    auto* service = dynamic_cast<Headless*>(e.service<Interface>());
    EXPECT_NE(service, nullptr) << "the headless engine installs the recording stand-in";
    return *service;
}

TEST(PlatformServicesTest, VibrationAndAddressesAreRecordedInOrder) {
    auto game = testing_support::makeEngine();
    game->service<engine::Vibration>()->vibrate();
    game->service<engine::Vibration>()->vibrate();
    game->service<engine::UrlOpener>()->open("https://example.org/about");
    game->service<engine::UrlOpener>()->open("mailto:team@example.org");
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((headless<engine::HeadlessVibration, engine::Vibration>(*game).count()), 2);
    const std::vector<std::string> expected = {"https://example.org/about",
                                               "mailto:team@example.org"};
    EXPECT_EQ((headless<engine::HeadlessUrlOpener, engine::UrlOpener>(*game).opened()), expected);
}

TEST(PlatformServicesTest, QuitEndsTheFrameLoop) {
    auto game = testing_support::makeEngine();
    game->runFrames(2);
    // The quit comes between frames and takes effect without another one: two frames have run,
    // five more are asked for, and the count stays at 2.
    game->service<engine::AppControl>()->quit();
    EXPECT_TRUE(game->quitRequested());
    game->runFrames(5);
    EXPECT_EQ(game->time().frameCount, 2u) << "no frame runs after a quit";
    EXPECT_EQ((headless<engine::HeadlessAppControl, engine::AppControl>(*game).quitCount()), 1);
}

TEST(PlatformServicesTest, VideoReturnsAtOnceAndAMissingFileIsLoggedOnce) {
    testing_support::TempFolder assets;
    std::filesystem::create_directories(assets.path() / "video");
    // The content is no video, and play() still succeeds: the headless player checks that a file
    // is there and does not decode it.
    std::ofstream(assets.path() / "video" / "intro.mp4") << "not really a film";
    auto game = testing_support::makeEngine(assets.path());
    auto* video = game->service<engine::VideoPlayer>();
    // Starts after the engine is built, so lines from its start-up cannot disturb the counts.
    testing_support::LogCapture log;
    EXPECT_TRUE(video->play("video/intro.mp4"));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(video->play("video/missing.mp4"));
    EXPECT_FALSE(video->play("video")) << "a folder is not a film";
    EXPECT_EQ(log.count("missing.mp4"), 1);
    const auto& requests =
        headless<engine::HeadlessVideoPlayer, engine::VideoPlayer>(*game).requests();
    // Failed requests are recorded too, with found set to false, so the three calls give three
    // entries.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].file, "video/intro.mp4");
    EXPECT_TRUE(requests[0].found);
    EXPECT_EQ(requests[1].file, "video/missing.mp4");
    EXPECT_FALSE(requests[1].found);
}

TEST(PlatformServicesTest, TheRecordingGameServiceAnswersLikeAPlatformAndKeepsTheCallOrder) {
    auto game = testing_support::makeEngine();
    auto* service = game->service<engine::GameServices>();
    auto& recorder = headless<HeadlessGameServices, engine::GameServices>(*game);
    std::vector<bool> answers;
    // One completion serves all the calls, so the vector holds their answers in the order they
    // came.
    const auto answer = [&answers](bool ok) { answers.push_back(ok); };

    service->signIn(answer); // too early: nothing is set up
    service->initialize(engine::GameServices::buildDefaultConfig());
    service->activate();
    service->showAchievements(); // not signed in: no view
    EXPECT_EQ(service->pendingView(), engine::GameServicesView::None);
    service->signIn(answer);
    EXPECT_TRUE(service->isSignedIn());
    service->reportProgress("achievement_campaign_president", 100.0, answer);
    // The value is too large for 32 bits, so any narrowing on the way would change it.
    service->reportScore("leaderboard_campaign_democratic", 123456789012LL, answer);
    service->showLeaderboards();
    EXPECT_EQ(service->pendingView(), engine::GameServicesView::Leaderboards);
    service->clearPendingView();
    EXPECT_EQ(service->pendingView(), engine::GameServicesView::None);

    // The first false is the early sign-in. The later sign-in and the two reports succeed, and the
    // view calls take no completion.
    EXPECT_EQ(answers, (std::vector<bool>{false, true, true, true}));
    // Calls that were refused are recorded like the others: the early SignIn and the
    // ShowAchievements without a player are both here. Reading or clearing the pending view is not
    // recorded.
    const std::vector<Call> order = {
        Call::SignIn, Call::Initialize,     Call::Activate,    Call::ShowAchievements,
        Call::SignIn, Call::ReportProgress, Call::ReportScore, Call::ShowLeaderboards};
    // Stops the test if the lengths differ, because the loop and the fixed indexes below rely on
    // all eight entries. Index 5 is the progress report and index 6 the score.
    ASSERT_EQ(recorder.calls().size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(recorder.calls()[i].call, order[i]) << i;
    }
    EXPECT_EQ(recorder.calls()[5].id, "achievement_campaign_president");
    EXPECT_EQ(recorder.calls()[5].progress, 100.0);
    EXPECT_EQ(recorder.calls()[6].score, 123456789012LL) << "the score arrives unchanged";
    EXPECT_EQ(recorder.count(Call::SignIn), 2);

    // From here on reports answer false. The player is still signed in, so the refusal comes from
    // this switch and not from a missing sign-in.
    recorder.reportsSucceed = false;
    service->reportProgress("achievement_campaign_senate", 100.0, answer);
    EXPECT_FALSE(answers.back()) << "a test can make the platform refuse";
}

} // namespace
