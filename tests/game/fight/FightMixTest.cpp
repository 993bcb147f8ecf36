// The fight's sound never drives the limiter, and its kinds sit where the mix wants them as
// played: whole fights with the sound on, fought by the bot from the opening lines through the
// hits and the closing lines to the result sound and the ambience under the end panel, are
// mixed through the software mixer the sound device uses, and no sum may reach the mixer's
// knee, where its soft clipping would begin. The closing lines start in the frame the
// knock-out lands, so over many fights some start right on a blow; every line is also started
// on the same sample as the loudest blows, the worst case those fights can only come near.
#include "MatchWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/LoudnessMeter.h"
#include "engine/platform/sdl/SoftwareMixer.h"
#include "game/fight/AutoplayBot.h"
#include "support/ShippedRoster.h"

#include <array>
#include <cmath>

namespace {

using match_testing::MatchWorld;

enum class Kind { Music, Blow, Voice, Other };
constexpr std::array<Kind, 3> kMeasured{Kind::Music, Kind::Blow, Kind::Voice};

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

/// What a clip is in the fight's mix, by its name.
Kind kindOf(const engine::AudioClip& clip) {
    static const std::vector<std::string> blows{
        "punch1", "punch2", "punch3", "block", "weapon_hit", "special_ai", "special_player"};
    if (clip.name == "music_fight") {
        return Kind::Music;
    }
    if (std::find(blows.begin(), blows.end(), clip.name) != blows.end()) {
        return Kind::Blow;
    }
    if (endsWith(clip.name, "_open") || endsWith(clip.name, "_win") ||
        endsWith(clip.name, "_lose")) {
        return Kind::Voice;
    }
    return Kind::Other;
}

/// Hands every frame's voices to a software mixer and mixes that frame's samples at once.
/// With `keepKinds` it also mixes the music, the blows and the voices each on their own, as
/// they are heard in the whole mix (same volumes, same dips), to measure them as played.
class RenderingMixer : public engine::AudioMixer {
  public:
    RenderingMixer(const engine::Assets& assets, bool keepKinds)
        : assets_(assets), keepKinds_(keepKinds) {}

    void update(const engine::AudioFrame& frame) override {
        bool voiceStarts = false;
        bool blowSounds = false;
        for (const engine::VoiceState& voice : frame.voices) {
            if (voice.clip && voice.clip->samples.empty()) {
                assets_.loadSamples(*voice.clip);
            }
            const Kind kind = voice.clip ? kindOf(*voice.clip) : Kind::Other;
            // A line reaches the mixer at position 0 in the frame it starts.
            voiceStarts = voiceStarts || (kind == Kind::Voice && voice.position < 0.008);
            blowSounds = blowSounds || (kind == Kind::Blow && voice.position < 0.2);
        }
        if (voiceStarts && blowSounds) {
            ++linesOverBlows;
            watchUntil_ = samples + 2 * kRate; // the next second of sound
        }
        heard = heard || !frame.voices.empty();
        due_ += frame.frameTime * kRate;
        const int frames = static_cast<int>(due_);
        due_ -= frames;
        mixer_.follow(frame);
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
            if (samples < watchUntil_) {
                peakOverBlows = std::max(peakOverBlows, std::fabs(sample));
            }
        }
        samples += static_cast<long>(buffer_.size());
        if (keepKinds_) {
            for (std::size_t k = 0; k < kMeasured.size(); ++k) {
                mixKind(k, frame, frames);
            }
        }
    }

    /// The loudness of one kind as played, over the whole run.
    engine::Loudness asPlayed(Kind kind) const {
        const auto k = static_cast<std::size_t>(
            std::find(kMeasured.begin(), kMeasured.end(), kind) - kMeasured.begin());
        return engine::LoudnessMeter::measure(kinds_[k].samples, 2, kRate);
    }

    static constexpr int kRate = 44100;
    float peak = 0.0f;
    long overKnee = 0;
    long samples = 0;
    bool heard = false;
    std::string loudest;        ///< the clips playing at the peak
    int linesOverBlows = 0;     ///< voice lines that started while a blow was sounding
    float peakOverBlows = 0.0f; ///< the loudest sum in the second after such a start

  private:
    struct KindMix {
        engine::SoftwareMixer mixer{kRate};
        engine::AudioFrame frame;
        std::vector<float> samples;
    };

    void mixKind(std::size_t k, const engine::AudioFrame& frame, int frames) {
        KindMix& mix = kinds_[k];
        mix.frame = frame;
        mix.frame.voices.clear();
        for (const engine::VoiceState& voice : frame.voices) {
            if (voice.clip && kindOf(*voice.clip) == kMeasured[k]) {
                mix.frame.voices.push_back(voice);
            }
        }
        mix.mixer.follow(mix.frame);
        const std::size_t at = mix.samples.size();
        mix.samples.resize(at + static_cast<std::size_t>(frames) * 2, 0.0f);
        mix.mixer.mix(mix.samples.data() + at, frames);
    }

    const engine::Assets& assets_;
    bool keepKinds_;
    engine::SoftwareMixer mixer_{kRate};
    std::array<KindMix, kMeasured.size()> kinds_;
    std::vector<float> buffer_;
    double due_ = 0.0;
    long watchUntil_ = 0;
};

/// Plays one bot-fought free fight with the sound on, from the opening lines to a few seconds
/// of the end panel, into `mix`.
void playFight(MatchWorld& w, int fighter, int opponent, int background) {
    w.freeFight(fighter, opponent, background);
    w.sound(true);
    game::AutoplayBot::enabled = true;
    game::AutoplayBot::keepPlaying = false;
    w.open();
    const int frames = w.runUntil([&w] { return w.match().completefight; }, 60 * 240);
    game::AutoplayBot::enabled = false;
    ASSERT_GT(frames, 0) << "the fight never ended";
    w.frames(4 * 60); // the result sound and the ambience under the panel
}

double dB(double linear) {
    return engine::LoudnessMeter::decibels(linear);
}

TEST(FightMixTest, FightsWithTheSoundOnNeverReachTheLimiterNotEvenWhereALineStartsOnABlow) {
    int linesOverBlows = 0;
    float worst = 0.0f;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        MatchWorld w(testing_support::builtAssets(), seed);
        auto owned = std::make_unique<RenderingMixer>(w.e().assets(), false);
        RenderingMixer& mix = *owned;
        w.e().system<engine::AudioSystem>()->setMixer(std::move(owned));
        const int fighter = static_cast<int>(seed * 5 % 19);
        const int opponent = static_cast<int>((seed * 7 + 3) % 19);
        playFight(w, fighter, opponent == fighter ? (opponent + 1) % 19 : opponent,
                  static_cast<int>(seed % 3));
        ASSERT_TRUE(mix.heard);
        EXPECT_GT(mix.peak, 0.1f) << "the fight was heard";
        EXPECT_EQ(mix.overKnee, 0)
            << "seed " << seed << ": peak " << dB(mix.peak) << " dBFS, playing " << mix.loudest;
        linesOverBlows += mix.linesOverBlows;
        worst = std::max(worst, mix.peak);
    }
    RecordProperty("peak_dBFS", std::to_string(dB(worst)));
    EXPECT_GT(linesOverBlows, 0) << "no fight had a closing line start over a blow";
}

TEST(FightMixTest, AsPlayedTheBlowsAndTheVoicesStandSixToTenLuAboveTheMusic) {
    MatchWorld w;
    auto owned = std::make_unique<RenderingMixer>(w.e().assets(), true);
    RenderingMixer& mix = *owned;
    w.e().system<engine::AudioSystem>()->setMixer(std::move(owned));
    playFight(w, 3, 7, 0);
    const double music = mix.asPlayed(Kind::Music).lufs;
    const double blows = mix.asPlayed(Kind::Blow).lufs;
    const double voices = mix.asPlayed(Kind::Voice).lufs;
    RecordProperty("music_LUFS", std::to_string(music));
    RecordProperty("blows_LUFS", std::to_string(blows));
    RecordProperty("voices_LUFS", std::to_string(voices));
    ASSERT_TRUE(std::isfinite(music) && std::isfinite(blows) && std::isfinite(voices))
        << "every kind was heard";
    for (const auto& [name, level] : {std::pair{"blows", blows}, std::pair{"voices", voices}}) {
        EXPECT_GE(level - music, 6.0) << name << " at " << level << " LUFS, music " << music;
        EXPECT_LE(level - music, 10.0) << name << " at " << level << " LUFS, music " << music;
    }
}

// The rules under their worst case: every voice line started on the same sample as each blow,
// and as the two loudest blows together (both fighters landing in the knock-out's frame).
TEST(FightMixTest, EveryLineStartedOnTheSameSampleAsTheLoudestBlowsStaysUnderTheKnee) {
    MatchWorld w;
    engine::Engine& game = w.e();
    auto owned = std::make_unique<RenderingMixer>(game.assets(), false);
    RenderingMixer& mix = *owned;
    game.system<engine::AudioSystem>()->setMixer(std::move(owned));
    testing_support::loadScene(game, R"({"objects": [
        {"name": "Mix", "components": [{"type": "MixLevels"}]},
        {"name": "Line", "components": [{"type": "AudioSource", "bus": "voice"}]},
        {"name": "Blow", "components": [{"type": "AudioSource", "bus": "effects"}]},
        {"name": "Other", "components": [{"type": "AudioSource", "bus": "effects"}]}
    ]})");
    auto* line = game.world().find("Line")->getComponent<engine::AudioSource>();
    auto* blow = game.world().find("Blow")->getComponent<engine::AudioSource>();
    auto* other = game.world().find("Other")->getComponent<engine::AudioSource>();
    const std::vector<std::pair<const char*, const char*>> blows{
        {"punch1", nullptr},         {"punch2", nullptr},     {"punch3", nullptr},
        {"block", nullptr},          {"weapon_hit", nullptr}, {"special_ai", nullptr},
        {"special_player", nullptr}, {"weapon_hit", "punch3"}};
    const auto start = [](engine::AudioSource* source, const engine::AudioClip* clip) {
        source->stop();
        source->setClip(clip);
        source->setTime(0.0f);
        if (clip) {
            source->play();
        }
    };
    int lines = 0;
    int over = 0;
    std::string firstOver;
    for (const engine::AudioClip* clip : game.assets().clips()) {
        if (kindOf(*clip) != Kind::Voice) {
            continue;
        }
        const std::string& name = clip->name;
        ++lines;
        for (const auto& [first, second] : blows) {
            start(line, clip);
            start(blow, game.assets().clip(first));
            start(other, second ? game.assets().clip(second) : nullptr);
            const long before = mix.overKnee;
            game.runFrames(60); // the blows ring out within a second
            if (mix.overKnee > before && over++ == 0) {
                firstOver = name + " over " + first + (second ? std::string(" and ") + second : "");
            }
        }
        line->stop();
        game.runFrames(30); // the dips lift before the next line
    }
    EXPECT_EQ(lines, static_cast<int>(testing_support::shippedRoster().count()) * 3)
        << "every fighter's three lines";
    RecordProperty("peak_dBFS", std::to_string(dB(mix.peak)));
    EXPECT_EQ(over, 0) << over << " of " << lines * blows.size() << " starts, the first "
                       << firstOver << "; peak " << dB(mix.peak) << " dBFS";
}

} // namespace
