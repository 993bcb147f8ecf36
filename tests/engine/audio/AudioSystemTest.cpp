// What the mixer is told: which players are heard, where they are, and the master mute.
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioMixer.h"
#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "support/TestEngine.h"

#include <functional>

using engine::AudioSource;
using engine::VoiceState;

namespace {

// Gives each test a fresh engine and a one-second clip, then lets it read back what the mixer was
// last told. A frame is a sixtieth of a second, so 60 frames play the clip through once, and
// expected positions are frame counts divided by 60.
class AudioSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game = testing_support::makeEngine();
        engine::AudioClip c;
        c.name = "tone";
        c.sampleRate = 22050;
        c.channels = 2;
        c.frames = 22050; // one second
        // Keeps the address of the library's own clip, not of the local c, so players can use it
        // after SetUp returns and a voice's clip can be compared by pointer.
        tone = &game->assets().addClip(c);
    }

    engine::AudioSystem& audio() { return *game->system<engine::AudioSystem>(); }
    // The cast is unchecked and relies on the test engine running the headless mixer. The frame
    // changes only as the engine runs, so a change to a player shows up here after the next
    // runFrame.
    const engine::AudioFrame& heard() {
        return static_cast<engine::HeadlessAudioMixer&>(audio().mixer()).lastFrame();
    }
    // Finds a player's voice by its play id, since players here share one clip. Null means the
    // player was not in the last mix, which may be so while it is still playing. The result points
    // into that frame's list, so look it up again after each runFrame.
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
    EXPECT_TRUE(music->isPlaying()) << "playOnAwake starts it when the object is first shown";
    EXPECT_FALSE(quiet->isPlaying());
    // 90 frames are 1.5 s, so the looping one-second clip is half a second into its second pass.
    game->runFrames(90);
    ASSERT_EQ(heard().voices.size(), 1u);
    const VoiceState& voice = heard().voices[0];
    EXPECT_EQ(voice.clip, tone);
    EXPECT_TRUE(voice.loop);
    EXPECT_EQ(voice.volume, 1.0f) << "clamped";
    EXPECT_NEAR(voice.position, 0.5, 1e-6);
}

TEST_F(AudioSystemTest, AClipStartedLateInAFrameReachesTheMixerAtItsStart) {
    auto& player = game->world().createObject("P").addComponent<AudioSource>();
    player.clip = tone;
    // With a delay of 0, Play runs inside the next runFrame, not here. The clip must then enter
    // the mix at 0 rather than already one frame in, and move on by a sixtieth of a second only in
    // the frame after.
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
    // 10 frames heard, 20 hidden and 1 shown again make 31.
    EXPECT_NEAR(voiceOf(player)->position, 31.0 / 60.0, 1e-6) << "the time hidden was not lost";
    // These bring the total to 60 frames, the clip's full second. It does not loop, so it ends and
    // leaves the mix in that same frame.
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
        s->loop = true;
        s->play();
    }
    game->runFrame();
    EXPECT_EQ(heard().voices.size(), 2u);
    // Both players use the same clip, so the play id is what shows which one is left. The
    // reference a must not be used from here on, as its object is going away.
    game->world().destroy(doomed);
    game->runFrame();
    ASSERT_EQ(heard().voices.size(), 1u);
    EXPECT_EQ(heard().voices[0].playId, b.playId());
    b.stop();
    game->runFrame();
    EXPECT_TRUE(heard().voices.empty());
    // A silent mix alone would not prove this: the system must also have let go of both players,
    // the destroyed one and the stopped one.
    EXPECT_EQ(audio().trackedCount(), 0u);
}

TEST_F(AudioSystemTest, MuteSilencesTheMixWithoutStoppingAnyPlayer) {
    auto& player = game->world().createObject("P").addComponent<AudioSource>();
    player.clip = tone;
    player.play();
    // Set before the first frame, so all five frames count as muted.
    audio().setMuted(true);
    game->runFrames(5);
    auto& mixer = static_cast<engine::HeadlessAudioMixer&>(audio().mixer());
    EXPECT_TRUE(heard().muted);
    EXPECT_EQ(mixer.mutedFrames(), 5u);
    EXPECT_EQ(heard().voices.size(), 1u) << "the voices go on, so unmuting resumes in place";
    audio().setMuted(false);
    game->runFrame();
    EXPECT_FALSE(heard().muted);
    EXPECT_EQ(mixer.voiceStarts(), 1u) << "one start, however many frames it was heard";
    EXPECT_TRUE(player.isPlaying());
}

// The music dips under a voice line: in the frame the line is first heard, and it lifts over
// the release after the line ends. A line nobody can hear (its group at 0, or hidden) makes
// no dip, and where two rules dip one group the deeper holds.
TEST_F(AudioSystemTest, AGroupDipsWhileAVoiceLineIsHeardAndLiftsOverTheRelease) {
    auto make = [this](const char* name, const char* bus) -> AudioSource& {
        auto& source = game->world().createObject(name).addComponent<AudioSource>();
        source.clip = tone;
        source.bus = bus;
        return source;
    };
    AudioSource& music = make("Music", "music");
    AudioSource& line = make("Line", "voice");
    AudioSource& crowd = make("Crowd", "crowd");
    // The test runs well past one second, and without looping the music would end and
    // voiceOf(music) would return null.
    music.loop = true;
    music.volume = 0.8f;
    music.play();
    // The last two arguments are the gain while dipped and the release in seconds. Voice halves
    // the music and takes half a second to let go; crowd cuts it to a quarter and lets go at once.
    audio().setDucking("music", "voice", 0.5f, 0.5f);
    audio().setDucking("music", "crowd", 0.25f, 0.0f);
    game->runFrame();
    EXPECT_FLOAT_EQ(voiceOf(music)->volume, 0.8f) << "nothing to dip under";

    line.play();
    game->runFrame();
    EXPECT_FLOAT_EQ(voiceOf(music)->volume, 0.4f) << "dipped in the line's first frame";
    EXPECT_FLOAT_EQ(voiceOf(line)->volume, 1.0f) << "the line itself is not touched";
    game->runFrames(59); // the one-second line ends
    EXPECT_FALSE(line.isPlaying());
    game->runFrames(14); // with the frame it ended in, a quarter of a second of lifting
    // 15 of the release's 30 frames have passed, so the gain is halfway from 0.5 to 1, which is
    // 0.75.
    EXPECT_NEAR(voiceOf(music)->volume, 0.8f * 0.75f, 1e-5f) << "half way back up";
    game->runFrames(30);
    EXPECT_FLOAT_EQ(voiceOf(music)->volume, 0.8f) << "all the way back";

    crowd.loop = true;
    crowd.play();
    line.play();
    game->runFrame();
    // The dips do not multiply, which would give 0.125.
    EXPECT_FLOAT_EQ(audio().duckGain("music"), 0.25f) << "the deeper of two dips";
    crowd.stop();
    game->runFrame();
    // The line is still playing, so its own dip takes over as soon as the crowd's is gone.
    EXPECT_FLOAT_EQ(audio().duckGain("music"), 0.5f) << "a release of 0 lifts at once";
    line.stop();

    for (const auto& silence : std::vector<std::function<void()>>{
             [&] { audio().setBusGain("voice", 0.0f); },
             [&] { line.object().setActive(false); },
         }) {
        // Undoes the silence left by the pass before, so each case is tested alone.
        audio().setBusGain("voice", 1.0f);
        line.object().setActive(true);
        game->runFrames(60); // the last dip has lifted
        // Silenced before the line starts, so there is no frame in which it could be heard and
        // begin a dip.
        silence();
        line.play();
        game->runFrame();
        EXPECT_FLOAT_EQ(voiceOf(music)->volume, 0.8f) << "a line nobody hears dips nothing";
        // Left playing, the one-second line would become audible when the next pass restores it,
        // and the music would still be dipped at that pass's check.
        line.stop();
    }
}

} // namespace
