#include "engine/platform/sdl/SoftwareMixer.h"

#include "engine/core/Assets.h"
#include "support/TestEngine.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioFrame;
using engine::SoftwareMixer;
using engine::VoiceState;

constexpr int kRate = 44100;

AudioClip makeClip(int rate, int channels, std::vector<std::int16_t> samples) {
    AudioClip clip;
    clip.name = "clip";
    clip.sampleRate = rate;
    clip.channels = channels;
    clip.frames = static_cast<std::uint32_t>(samples.size() / channels);
    clip.samples = std::move(samples);
    return clip;
}

AudioFrame frameOf(std::vector<VoiceState> voices, bool muted = false) {
    AudioFrame frame;
    frame.voices = std::move(voices);
    frame.muted = muted;
    return frame;
}

VoiceState voice(std::uint64_t id, const AudioClip& clip, double position = 0.0,
                 float volume = 1.0f, bool loop = false) {
    VoiceState v;
    v.playId = id;
    v.clip = &clip;
    v.position = position;
    v.volume = volume;
    v.loop = loop;
    return v;
}

std::vector<float> mixFrames(SoftwareMixer& mixer, int frames) {
    std::vector<float> out(2 * frames, -99.0f);
    mixer.mix(out.data(), frames);
    return out;
}

// A 22050 Hz mono voice line at half volume, looping, plus a 44100 Hz stereo music clip
// that ends after three frames: the half-rate clip is read at every half sample and heard in
// both channels at -3 dB (so two speakers play it as loud as it measures), the stereo one
// sample for sample as it is, and the sum stays below the soft clip's knee, so it is exact.
TEST(SoftwareMixerTest, ResamplesAndSumsAPairOfClips) {
    const AudioClip line = makeClip(22050, 1, {0, 8192, 16384, 8192});
    const AudioClip music = makeClip(44100, 2, {4096, -4096, 8192, -8192, 4096, 0});
    SoftwareMixer mixer(kRate);
    mixer.follow(frameOf({voice(1, line, 0.0, 0.5f, true), voice(2, music)}));

    const std::vector<float> out = mixFrames(mixer, 10);
    // The line at cursors 0, .5, 1, … 4.5: linear steps between its samples, wrapping to the
    // first sample after the last, times 0.5.
    const float lineAt[10] = {0.0f,    0.0625f, 0.125f,  0.1875f, 0.25f,
                              0.1875f, 0.125f,  0.0625f, 0.0f,    0.0625f};
    const float musicLeft[10] = {0.125f, 0.25f, 0.125f};
    const float musicRight[10] = {-0.125f, -0.25f, 0.0f};
    const float pan = SoftwareMixer::kMonoGain;
    EXPECT_NEAR(pan * pan * 2.0f, 1.0f, 1e-6f) << "the two channels' powers add up to the clip's";
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(out[2 * i], lineAt[i] * pan + musicLeft[i], 1e-6f) << "left " << i;
        EXPECT_NEAR(out[2 * i + 1], lineAt[i] * pan + musicRight[i], 1e-6f) << "right " << i;
    }
}

TEST(SoftwareMixerTest, OneShotFadesIntoSilenceAfterItsLastSampleAndLoopKeepsGoing) {
    const AudioClip line = makeClip(22050, 1, {16384, 16384});
    const AudioClip tick = makeClip(44100, 1, {16384, 16384});
    SoftwareMixer mixer(kRate);
    mixer.follow(frameOf({voice(1, line), voice(2, tick, 0.0, 1.0f, true)}));
    const std::vector<float> out = mixFrames(mixer, 6);
    // The half-rate one-shot is read at 0, .5, 1, 1.5: the last read blends its final sample
    // with the silence after it, then it has ended. The loop goes round and round.
    const float expected[6] = {1.0f, 1.0f, 1.0f, 0.75f, 0.5f, 0.5f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(out[2 * i], SoftwareMixer::softClip(expected[i] * SoftwareMixer::kMonoGain),
                    1e-6f)
            << i;
    }
}

// A song is decoded as it plays. Should the device ever read past the decoded part, it hears
// silence there (never the samples being written) and the voice keeps time; once the next
// frame's decoding has caught up, the voice list brings the rest.
TEST(SoftwareMixerTest, APartlyDecodedSongIsSilentPastItsDecodedPartAndKeepsTime) {
    const engine::Assets assets(testing_support::builtAssets());
    const AudioClip* song = assets.clip("music_fight");
    ASSERT_NE(song, nullptr);
    ASSERT_EQ(song->sampleRate, kRate) << "read sample for sample below";
    ASSERT_TRUE(assets.loadSamples(*song, 2048));
    const std::uint32_t ready = song->readyFrames();
    ASSERT_LT(ready, song->frames);
    const int past = 1000;
    // What lies past the decoded part may be mid-write on the main thread: stand in for that.
    std::fill(song->samples.begin() + std::ptrdiff_t(ready) * song->channels,
              song->samples.begin() + std::ptrdiff_t(ready + past) * song->channels,
              std::int16_t{12345});
    SoftwareMixer mixer(kRate);
    mixer.follow(frameOf({voice(1, *song)}));

    const std::vector<float> out = mixFrames(mixer, static_cast<int>(ready) + past);
    float heard = 0.0f;
    for (std::uint32_t i = 0; i + 1 < ready; ++i) {
        heard = std::max(heard, std::fabs(out[2 * i]));
    }
    EXPECT_GT(heard, 0.0f) << "the decoded part plays";
    for (std::uint32_t i = ready; i < ready + past; ++i) {
        ASSERT_EQ(out[2 * i], 0.0f) << "frame " << i << " is not decoded yet";
    }
    EXPECT_NEAR(mixer.cursorSeconds(1), double(ready + past) / kRate, 1e-9);

    ASSERT_TRUE(assets.loadSamples(*song, ready + 10 * past));
    mixer.follow(frameOf({voice(1, *song, double(ready + past) / kRate)}));
    const std::vector<float> later = mixFrames(mixer, past);
    const std::size_t at = static_cast<std::size_t>(ready + past) * song->channels;
    EXPECT_NEAR(later[0], song->samples[at] / 32768.0f, 1e-6f) << "the rest plays once decoded";
}

TEST(SoftwareMixerTest, SoftClipPassesQuietSumsAndBoundsLoudOnes) {
    EXPECT_FLOAT_EQ(SoftwareMixer::softClip(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(SoftwareMixer::softClip(-0.75f), -0.75f);
    float previous = 0.75f;
    for (float x : {0.8f, 1.0f, 1.5f, 2.0f}) {
        const float y = SoftwareMixer::softClip(x);
        EXPECT_GT(y, previous) << x;
        EXPECT_LE(y, 1.0f) << x;
        EXPECT_FLOAT_EQ(SoftwareMixer::softClip(-x), -y);
        previous = y;
    }
    EXPECT_LE(SoftwareMixer::softClip(50.0f), 1.0f);
    // No kink where the curve starts bending.
    EXPECT_NEAR(SoftwareMixer::softClip(0.7501f) - SoftwareMixer::softClip(0.75f), 0.0001f, 1e-6f);
}

class MixerFollowTest : public ::testing::Test {
  protected:
    // One second of a constant level at 44100 Hz, so a cursor moves 1/44100 s per frame.
    AudioClip second = makeClip(44100, 1, std::vector<std::int16_t>(44100, 8192));
    SoftwareMixer mixer{kRate};
};

TEST_F(MixerFollowTest, NewVoiceStartsAtItsPositionAndKnownOneKeepsItsCursor) {
    mixer.follow(frameOf({voice(7, second, 0.5)}));
    EXPECT_DOUBLE_EQ(mixer.cursorSeconds(7), 0.5);
    mixFrames(mixer, 441); // 10 ms
    // Game time says 0.53: within the drift window the device's own cursor stays.
    mixer.follow(frameOf({voice(7, second, 0.53)}));
    EXPECT_NEAR(mixer.cursorSeconds(7), 0.51, 1e-9);
}

TEST_F(MixerFollowTest, CursorThatStraysPastTheWindowIsPutBack) {
    mixer.follow(frameOf({voice(7, second, 0.2)}));
    mixer.follow(frameOf({voice(7, second, 0.2 + SoftwareMixer::kResyncSeconds + 0.01)}));
    EXPECT_NEAR(mixer.cursorSeconds(7), 0.26, 1e-9);
}

TEST_F(MixerFollowTest, LoopDriftIsMeasuredTheShortWayRound) {
    mixer.follow(frameOf({voice(3, second, 0.99, 1.0f, true)}));
    mixFrames(mixer, 882); // 20 ms: the cursor wraps to 0.01
    EXPECT_NEAR(mixer.cursorSeconds(3), 0.01, 1e-6);
    // Game time wrapped too, to 0.02: 10 ms apart, not 0.98 s, so no jump.
    mixer.follow(frameOf({voice(3, second, 0.02, 1.0f, true)}));
    EXPECT_NEAR(mixer.cursorSeconds(3), 0.01, 1e-6);
}

TEST_F(MixerFollowTest, MissingIdStopsAndRestartIsANewVoice) {
    mixer.follow(frameOf({voice(1, second, 0.4)}));
    mixer.follow(frameOf({voice(2, second, 0.0)}));
    EXPECT_LT(mixer.cursorSeconds(1), 0.0);
    EXPECT_DOUBLE_EQ(mixer.cursorSeconds(2), 0.0);
    EXPECT_EQ(mixer.voiceCount(), 1u);
    mixer.follow(frameOf({}));
    const std::vector<float> out = mixFrames(mixer, 4);
    for (float sample : out) {
        EXPECT_EQ(sample, 0.0f);
    }
}

TEST_F(MixerFollowTest, MutedIsSilentWhileTheCursorRuns) {
    mixer.follow(frameOf({voice(1, second, 0.0)}, true));
    const std::vector<float> out = mixFrames(mixer, 441);
    for (float sample : out) {
        ASSERT_EQ(sample, 0.0f);
    }
    EXPECT_NEAR(mixer.cursorSeconds(1), 0.01, 1e-9);
    mixer.follow(frameOf({voice(1, second, 0.01)}));
    EXPECT_NEAR(mixFrames(mixer, 1)[0], 0.25f * SoftwareMixer::kMonoGain, 1e-6f);
}

// A slider moved or the music dipping under a line: the level glides to the new volume over
// a few milliseconds instead of stepping (which clicks), a voice starts at its own volume at
// once, and a glide goes on across the device's buffers until it arrives.
TEST_F(MixerFollowTest, AChangedVolumeGlidesThereAndANewVoiceStartsAtItsVolume) {
    const float full = 0.25f * SoftwareMixer::kMonoGain; // the clip's level at volume 1
    mixer.follow(frameOf({voice(1, second, 0.0, 0.5f)}));
    EXPECT_NEAR(mixFrames(mixer, 1)[0], 0.5f * full, 1e-6f) << "no fade-in at the start";
    mixer.follow(frameOf({voice(1, second, 0.0, 1.0f)}));
    const int glide = static_cast<int>(SoftwareMixer::kGlideSeconds * kRate);
    const std::vector<float> first = mixFrames(mixer, glide / 4);
    const std::vector<float> rest = mixFrames(mixer, glide);
    for (std::size_t i = 2; i < first.size(); i += 2) {
        ASSERT_GT(first[i], first[i - 2]) << "rising, frame " << i / 2;
        ASSERT_LT(first[i] - first[i - 2], 2.0f * full / glide) << "no step, frame " << i / 2;
    }
    EXPECT_LT(first.back(), full) << "still on its way after the first buffer";
    EXPECT_NEAR(rest.back(), full, 1e-6f) << "there within the glide time";
}

TEST_F(MixerFollowTest, VoicesWithoutSamplesAreNotFollowed) {
    AudioClip unloaded = second;
    unloaded.samples.clear();
    mixer.follow(frameOf({voice(1, unloaded), voice(2, second)}));
    EXPECT_EQ(mixer.voiceCount(), 1u);
    EXPECT_LT(mixer.cursorSeconds(1), 0.0);
}

} // namespace
