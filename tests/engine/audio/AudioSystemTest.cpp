// What the mixer is told: which players are heard, where they are, and the master mute.
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioMixer.h"
#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "support/TestEngine.h"

using engine::AudioSource;
using engine::VoiceState;

namespace {

// Gives each test an engine with one registered stereo clip of a second, and looks at the mix
// through the last frame the headless mixer was handed. Players are created by the tests
// themselves.
class AudioSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game = testing_support::makeEngine();
        engine::AudioClip c;
        c.name = "tone";
        c.sampleRate = 22050;
        c.channels = 2;
        c.frames = 22050; // one second
        tone = &game->assets().addClip(c);
    }

    engine::AudioSystem& audio() { return *game->system<engine::AudioSystem>(); }
    // What the mixer received in the latest frame; run a frame after changing a player, or this
    // still shows the mix from before.
    const engine::AudioFrame& heard() {
        return static_cast<engine::HeadlessAudioMixer&>(audio().mixer()).lastFrame();
    }
    // Finds a player's voice by its current play id. Null means that the player is not in the mix,
    // though it may still be playing, as a hidden one does. The pointer leads into the last
    // frame's voices, so look it up again after running another frame.
    const VoiceState* voiceOf(const AudioSource& s) {
        for (const VoiceState& v : heard().voices) {
            if (v.playId == s.playId()) {
                return &v;
            }
        }
        return nullptr;
    }

    std::unique_ptr<engine::Engine> game;
    const engine::AudioClip* tone = nullptr;
};

TEST_F(AudioSystemTest, ASceneCanStartAPlayerAndTheMixerHearsItWithItsSettings) {
    testing_support::loadScene(*game, R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "tone", "loop": true,
                                           "volume": 1.5, "playOnAwake": true}]},
        {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "tone", "volume": 0.25}]}
    ]})");
    auto* music = game->world().find("Music")->getComponent<AudioSource>();
    auto* quiet = game->world().find("Quiet")->getComponent<AudioSource>();
    // No frame has run yet, so the scene load itself must have started the player. Quiet lacks
    // playOnAwake and stays silent, which is why a single voice is expected later.
    EXPECT_TRUE(music->isPlaying()) << "playOnAwake starts it when the object is first shown";
    EXPECT_FALSE(quiet->isPlaying());
    game->runFrames(90);
    ASSERT_EQ(heard().voices.size(), 1u);
    const VoiceState& voice = heard().voices[0];
    EXPECT_EQ(voice.clip, tone);
    EXPECT_TRUE(voice.loop);
    EXPECT_EQ(voice.volume, 1.0f) << "clamped";
    // 90 frames are 1.5 s, and the one-second loop wraps that to 0.5.
    EXPECT_NEAR(voice.position, 0.5, 1e-6);
}

TEST_F(AudioSystemTest, AClipStartedLateInAFrameReachesTheMixerAtItsStart) {
    auto& player = game->world().createObject("P").addComponent<AudioSource>();
    player.clip = tone;
    // The delayed call runs after the audio system's step, so the new clip must not be charged for
    // the frame it starts in: the mixer first gets position 0, then 1/60 s a frame later.
    game->world().invoke(player, "Play", 0.0f);
    game->runFrame();
    const VoiceState* voice = voiceOf(player);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->position, 0.0);
    game->runFrame();
    ASSERT_NE(voiceOf(player), nullptr);
    EXPECT_NEAR(voiceOf(player)->position, 1.0 / 60.0, 1e-6);
}

TEST_F(AudioSystemTest, AHiddenObjectKeepsPlayingOnGameTimeButIsNotHeard) {
    engine::Object& owner = game->world().createObject("Hidden");
    auto& player = owner.addComponent<AudioSource>();
    player.clip = tone;
    player.play();
    game->runFrames(10);
    owner.setActive(false);
    game->runFrames(20);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(voiceOf(player), nullptr);
    owner.setActive(true);
    game->runFrame();
    ASSERT_NE(voiceOf(player), nullptr);
    // 10 frames shown, 20 hidden and 1 shown again make 31. Had the clock paused while hidden,
    // this would be 11/60.
    EXPECT_NEAR(voiceOf(player)->position, 31.0 / 60.0, 1e-6) << "the time hidden was not lost";
    // These 29 frames complete the 60 of the clip, so it ends on time despite having been hidden.
    game->runFrames(29);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(heard().voices.empty());
}

TEST_F(AudioSystemTest, RemovedAndStoppedPlayersLeaveTheMixAndAreNoLongerFollowed) {
    engine::Object& doomed = game->world().createObject("Doomed");
    auto& a = doomed.addComponent<AudioSource>();
    auto& b = game->world().createObject("Kept").addComponent<AudioSource>();
    for (AudioSource* s : {&a, &b}) {
        s->clip = tone;
        // Looping keeps both players from ending by themselves, so they can leave the mix only by
        // being destroyed or stopped.
        s->loop = true;
        s->play();
    }
    game->runFrame();
    EXPECT_EQ(heard().voices.size(), 2u);
    // Destroying the object takes its player along, so `a` must not be used from here on.
    game->world().destroy(doomed);
    game->runFrame();
    ASSERT_EQ(heard().voices.size(), 1u);
    EXPECT_EQ(heard().voices[0].playId, b.playId());
    b.stop();
    game->runFrame();
    EXPECT_TRUE(heard().voices.empty());
    // An empty mix alone would not show this, as a hidden player is also missing from it. The
    // count proves that the system has let go of both the destroyed and the stopped player.
    EXPECT_EQ(audio().trackedCount(), 0u);
}

TEST_F(AudioSystemTest, MuteSilencesTheMixWithoutStoppingAnyPlayer) {
    auto& player = game->world().createObject("P").addComponent<AudioSource>();
    player.clip = tone;
    player.play();
    // Muting is a flag passed on with each frame, not a change to the voices: all five muted
    // frames are counted and the voice is still listed.
    audio().setMuted(true);
    game->runFrames(5);
    auto& mixer = static_cast<engine::HeadlessAudioMixer&>(audio().mixer());
    EXPECT_TRUE(heard().muted);
    EXPECT_EQ(mixer.mutedFrames(), 5u);
    EXPECT_EQ(heard().voices.size(), 1u) << "the voices go on, so unmuting resumes in place";
    audio().setMuted(false);
    game->runFrame();
    EXPECT_FALSE(heard().muted);
    // The voice keeps its play id through muting and unmuting, so the mixer counts one start over
    // the six frames. A second start would mean that the clip had been restarted.
    EXPECT_EQ(mixer.voiceStarts(), 1u) << "one start, however many frames it was heard";
    EXPECT_TRUE(player.isPlaying());
}

} // namespace
