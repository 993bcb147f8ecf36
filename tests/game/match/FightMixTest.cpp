// The fight's sound never drives the limiter: a whole fight with the sound on, fought by the
// bot from the opening lines through the hits and the closing lines to the result sound and
// the ambience under the end panel, is mixed through the software mixer the sound device
// uses, and no sum may reach the mixer's knee, where its soft clipping would begin.
#include "MatchWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/LoudnessMeter.h"
#include "engine/platform/sdl/SoftwareMixer.h"
#include "game/fight/AutoplayBot.h"

#include <cmath>

namespace {

using match_testing::MatchWorld;

/// Hands every frame's voices to a software mixer and mixes that frame's samples at once.
class RenderingMixer : public engine::AudioMixer {
  public:
    explicit RenderingMixer(const engine::Assets& assets) : assets_(assets) {}

    void update(const engine::AudioFrame& frame) override {
        for (const engine::VoiceState& voice : frame.voices) {
            if (voice.clip && voice.clip->samples.empty()) {
                assets_.loadSamples(*voice.clip);
            }
        }
        heard = heard || !frame.voices.empty();
        mixer_.follow(frame);
        due_ += frame.frameTime * kRate;
        const int frames = static_cast<int>(due_);
        due_ -= frames;
        buffer_.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
        mixer_.mix(buffer_.data(), frames);
        for (float sample : buffer_) {
            if (std::fabs(sample) > peak) {
                loudest.clear();
                for (const engine::VoiceState& voice : frame.voices) {
                    loudest += (voice.clip ? voice.clip->name : "?") + " ";
                }
            }
            peak = std::max(peak, std::fabs(sample));
            overKnee += std::fabs(sample) > engine::SoftwareMixer::kKnee;
        }
        samples += buffer_.size();
    }

    static constexpr int kRate = 44100;
    float peak = 0.0f;
    long overKnee = 0;
    long samples = 0;
    bool heard = false;
    std::string loudest; ///< the clips playing at the peak

  private:
    const engine::Assets& assets_;
    engine::SoftwareMixer mixer_{kRate};
    std::vector<float> buffer_;
    double due_ = 0.0;
};

TEST(FightMixTest, AWholeFightWithTheSoundOnNeverReachesTheLimiter) {
    for (int fighter : {3, 14}) {
        MatchWorld w;
        auto owned = std::make_unique<RenderingMixer>(w.e().assets());
        RenderingMixer& mix = *owned;
        w.e().system<engine::AudioSystem>()->setMixer(std::move(owned));
        w.freeFight(fighter, 7, 0);
        w.sound(true);
        game::AutoplayBot::enabled = true;
        game::AutoplayBot::keepPlaying = false;
        w.open();
        const int frames = w.runUntil([&w] { return w.match().completefight; }, 60 * 240);
        game::AutoplayBot::enabled = false;
        ASSERT_GT(frames, 0) << "the fight never ended";
        w.frames(4 * 60); // the result sound and the ambience under the panel
        ASSERT_TRUE(mix.heard);
        const double seconds = static_cast<double>(mix.samples) / 2 / RenderingMixer::kRate;
        RecordProperty("peak_dBFS", std::to_string(engine::LoudnessMeter::decibels(mix.peak)));
        EXPECT_EQ(mix.overKnee, 0)
            << "peak " << engine::LoudnessMeter::decibels(mix.peak) << " dBFS over " << seconds
            << " s of fight, playing " << mix.loudest;
        EXPECT_GT(mix.peak, 0.1f) << "the fight was heard";
    }
}

} // namespace
