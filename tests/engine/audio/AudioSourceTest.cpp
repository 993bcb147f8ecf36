// Audio players keep their playing state on game time: these tests count frames of 1/60 s.
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioMixer.h"
#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "support/LogCapture.h"
#include "support/TestEngine.h"

#include <functional>
#include <vector>

using engine::AudioClip;
using engine::AudioSource;

namespace {

/// Asks an audio player every frame whether it is playing, and can start it on a given frame
/// from its own frame step (the way game components start sounds).
class PlayingWatch : public engine::Component {
  public:
    // Must be set before the first frame runs, as update() uses it without a null check.
    AudioSource* source = nullptr;
    /// Frame numbers (engine frame count) on which the player was seen playing.
    std::vector<std::uint64_t> playingFrames;
    // Frame on which update() starts the player. Setting it back to 0 after frames have run turns
    // this off, since the count has moved past it.
    std::uint64_t playOnFrame = 0;

    void update() override {
        // The start comes before the question, so the frame that starts the player is itself
        // recorded as a playing frame.
        const std::uint64_t frame = engine().time().frameCount;
        if (frame == playOnFrame) {
            source->play();
        }
        if (source->isPlaying()) {
            playingFrames.push_back(frame);
        }
    }
};

class AudioSourceTest : public ::testing::Test {
  protected:
    // The speaker begins with the one-second clip and is not playing; tests start it themselves.
    void SetUp() override {
        game = testing_support::makeEngine();
        oneSecond = &clip("one", 1.0f);
        halfSecond = &clip("half", 0.5f);
        engine::Object& speaker = game->world().createObject("Speaker");
        source = &speaker.addComponent<AudioSource>();
        source->clip = oneSecond;
    }

    // Registers a clip with a length but no samples, which is enough for tests of playing time.
    // The assets keep the clip and the returned reference points at their copy, so `game` must
    // outlive its use. The length is cut to whole sample frames: 0.25 s becomes 12000.
    const AudioClip& clip(const std::string& name, float seconds) {
        AudioClip c;
        c.name = name;
        c.sampleRate = 48000;
        c.channels = 1;
        c.frames = static_cast<std::uint32_t>(seconds * 48000);
        return game->assets().addClip(c);
    }

    /// Frames until the player stops, up to `limit`.
    int framesUntilSilent(int limit = 1000) {
        // Asks before running a frame, so a player that is already silent gives 0. A player that
        // never stops gives `limit`, which fails the caller's comparison instead of hanging the
        // test.
        for (int n = 0; n < limit; ++n) {
            if (!source->isPlaying()) {
                return n;
            }
            game->runFrame();
        }
        return limit;
    }

    engine::HeadlessAudioMixer& mixer() {
        // The cast is unchecked, so it relies on the test engine having been built with the
        // headless mixer.
        return static_cast<engine::HeadlessAudioMixer&>(
            game->system<engine::AudioSystem>()->mixer());
    }

    std::unique_ptr<engine::Engine> game;
    const AudioClip* oneSecond = nullptr;
    const AudioClip* halfSecond = nullptr;
    AudioSource* source = nullptr;
};

// A length that is not a whole number of frames is rounded up: 1.01 s is 60.6 frames, so the
// player is last seen playing after 60 and is silent after 61. The position is back at 0 once the
// clip has ended.
TEST_F(AudioSourceTest, AOneShotPlaysForExactlyItsLengthInFrames) {
    struct Case {
        float seconds;
        int frames;
    };
    for (const Case c : {Case{1.0f, 60}, Case{0.5f, 30}, Case{0.25f, 15}, Case{1.01f, 61}}) {
        SCOPED_TRACE(c.seconds);
        source->setClip(&clip("c" + std::to_string(c.frames), c.seconds));
        source->play();
        EXPECT_TRUE(source->isPlaying()) << "playing from the moment of the call";
        EXPECT_EQ(framesUntilSilent(), c.frames);
        EXPECT_EQ(source->time(), 0.0f);
    }
}

TEST_F(AudioSourceTest, TheEndFrameDoesNotDependOnWhereInTheFrameTheClipStarted) {
    auto& watch = game->world().createObject("Watch").addComponent<PlayingWatch>();
    watch.source = source;
    watch.playOnFrame = 3;
    // Started on frame 3, the clip is seen on frames 3 to 62, which is 60 frames; 70 leave room to
    // notice one that runs on too long.
    game->runFrames(70);
    ASSERT_FALSE(watch.playingFrames.empty());
    EXPECT_EQ(watch.playingFrames.front(), 3u) << "started in this frame's step";
    EXPECT_EQ(watch.playingFrames.back(), 62u) << "60 frames of 1/60 s";
    EXPECT_EQ(watch.playingFrames.size(), 60u);

    // A delayed call runs after every frame step of its frame, and after the audio system's
    // own step: the clip must still end 60 frames after the frame it was started in.
    watch.playingFrames.clear();
    watch.playOnFrame = 0;
    game->world().invoke(*source, "Play", 0.0f);
    // The call waits for the next frame to run, whose number is one above the current count.
    const std::uint64_t startFrame = game->time().frameCount + 1;
    game->runFrames(70);
    ASSERT_FALSE(watch.playingFrames.empty());
    EXPECT_EQ(watch.playingFrames.front(), startFrame + 1) << "the watch looked before the call";
    // The watch sees 59 frames, startFrame + 1 to startFrame + 59. With the starting frame, which
    // it missed, that makes the same 60 as above.
    EXPECT_EQ(watch.playingFrames.back(), startFrame + 59);
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStoppedAndItsPositionWraps) {
    source->setLoop(true);
    source->play();
    // 630 frames are 10.5 s, so the one-second loop is halfway through its eleventh pass.
    game->runFrames(600 + 30);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-4);
    source->stop();
    EXPECT_FALSE(source->isPlaying()) << "stops at once, not at the end of the pass";
    EXPECT_EQ(source->time(), 0.0f);
    game->runFrame();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, TurningLoopingOffLetsTheCurrentPassFinish) {
    source->setLoop(true);
    source->play();
    // 225 frames are 3.75 s: three whole passes and 45 frames of the fourth, which leaves 15 to
    // play once looping is off.
    game->runFrames(60 * 3 + 45);
    source->setLoop(false);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(framesUntilSilent(), 15);
}

TEST_F(AudioSourceTest, ARestartCutsTheOldClipAndEndsOneLengthAfterTheRestart) {
    struct Case {
        const char* name;
        // Whether the old clip loops when the restart comes.
        bool fromLoop;
        std::function<void()> restart;
        // Length of the clip that is playing after the restart, in frames: 60 for one second, 30
        // for half a second.
        int framesAfterRestart;
    };
    const std::vector<Case> cases = {
        {"play while playing", false, [this] { source->play(); }, 60},
        {"new clip, then play", false,
         [this] {
             source->setClip(halfSecond);
             EXPECT_FALSE(source->isPlaying()) << "the old clip is cut off at once";
             source->play();
         },
         30},
        {"the game's play sequence, from a loop", true,
         [this] {
             source->stop();
             source->setClip(oneSecond);
             source->setLoop(false);
             source->setTime(0.0f);
             source->play();
         },
         60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back the clip and loop setting, because an earlier case may have left the shorter
        // clip in place.
        source->setClip(oneSecond);
        source->setLoop(c.fromLoop);
        source->play();
        game->runFrames(20); // still inside the shorter clip's length
        // Each start gets a new play id. The mixer's voice must carry the new one, which shows
        // that the old sound was replaced and not merely continued.
        const std::uint64_t oldVoice = source->playId();
        c.restart();
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(source->time(), 0.0f);
        EXPECT_NE(source->playId(), oldVoice);
        game->runFrame();
        ASSERT_EQ(mixer().lastFrame().voices.size(), 1u) << "only the new clip is heard";
        EXPECT_EQ(mixer().lastFrame().voices[0].playId, source->playId());
        // One frame has already run since the restart, so one less remains: 59 or 29.
        EXPECT_EQ(framesUntilSilent(), c.framesAfterRestart - 1);
    }
}

TEST_F(AudioSourceTest, ThePlayPositionSetsWhereTheClipStartsAndJumpsAPlayingClip) {
    // Set while stopped, the position is where the next start begins. From 0.25 s, 15 frames lead
    // to 0.5 s and the remaining half second takes 30.
    source->setTime(0.25f);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    source->play();
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    game->runFrames(15);
    EXPECT_NEAR(source->time(), 0.5f, 1e-5);
    EXPECT_EQ(framesUntilSilent(), 30);

    source->play();
    EXPECT_EQ(source->time(), 0.0f) << "the position given before the last start is used up";
    // Six frames reach 0.1 s; the jump to 0.75 s then leaves a quarter of a second, or 15 frames,
    // whatever was played before it.
    game->runFrames(6);
    const std::uint64_t beforeJump = source->playId();
    source->setTime(0.75f);
    EXPECT_FLOAT_EQ(source->time(), 0.75f);
    EXPECT_NE(source->playId(), beforeJump) << "the mixer must move its read cursor";
    EXPECT_EQ(framesUntilSilent(), 15);

    // Out-of-range positions are pulled to the nearer end of the one-second clip: -1 becomes 0 and
    // 9 becomes 1. Starting from 1 leaves nothing to play, so the player is silent straight away.
    source->setTime(-1.0f);
    EXPECT_EQ(source->time(), 0.0f);
    source->setTime(9.0f);
    EXPECT_FLOAT_EQ(source->time(), 1.0f) << "clamped to the clip";
    source->play();
    EXPECT_FALSE(source->isPlaying()) << "started at its end";
}

TEST_F(AudioSourceTest, PlayWithoutAClipDoesNothingAndSaysSoOnce) {
    testing_support::LogCapture log;
    // Two calls to play() without a clip give a single log line, so a game that tries again and
    // again does not flood the log.
    source->setClip(nullptr);
    source->play();
    source->play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.count("without a clip"), 1);
}

} // namespace
