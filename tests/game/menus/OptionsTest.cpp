// The player's options on the settings screen: each control stores its own key at once, shows
// what is stored when the screen opens again, and the next fight plays with it: the controls
// mirrored and resized, and each kind of sound at its volume in what the mixer is told.
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/OptionChoice.h"
#include "game/menus/OptionSlider.h"
#include "game/menus/OptionSwitch.h"
#include "game/shell/PlayerOptions.h"
#include "tests/game/fight/MatchWorld.h"

namespace {

using match_testing::MatchWorld;

/// Keeps the last voice list the audio system handed over.
class RecordingMixer : public engine::AudioMixer {
  public:
    void update(const engine::AudioFrame& frame) override { last = frame; }
    engine::AudioFrame last;
};

/// The volume the mixer is told for the voice playing `clip`, or -1 if none plays it.
float heardVolume(const RecordingMixer& mixer, const engine::AudioClip* clip) {
    for (const engine::VoiceState& voice : mixer.last.voices) {
        if (voice.clip == clip) {
            return voice.volume;
        }
    }
    return -1.0f;
}

void openSettings(MatchWorld& w) {
    std::string error;
    ASSERT_TRUE(w.e().loadSceneNow("Settings", &error)) << error;
    w.frames(1);
}

TEST(OptionsTest, FreshInstallShowsTheDefaultsAndStoresNothingUntilTouched) {
    MatchWorld w;
    openSettings(w);
    EXPECT_FLOAT_EQ(w.component<game::OptionSlider>("MusicSlider")->value(), 1.0f);
    EXPECT_EQ(w.label("/Canvas/ControlsBox/OpacityRow/OpacitySlider/Readout"), "60%");
    EXPECT_EQ(w.component<game::OptionChoice>("SizeRow")->chosen(), 1);
    EXPECT_FALSE(w.component<game::OptionSwitch>("LeftHandedSwitch")->isOn());
    for (const char* key : {game::keys::kMusicVolume.name, game::keys::kControlsSize.name,
                            game::keys::kControlsLeftHanded.name, game::keys::kReduceMotion.name}) {
        EXPECT_FALSE(w.store().hasKey(key)) << key;
    }
}

TEST(OptionsTest, ChoicesMadeOnTheSettingsScreenAreKeptAndPlayInTheNextFight) {
    MatchWorld w;
    openSettings(w);
    w.tap("LeftHandedSwitch");
    w.tap("SizeL");
    // Slid to 30 % of the track from the left; the opacity slider starts at its least, 0.2.
    w.run("drag MusicSlider -0.4 0\nframes 1\nrelease MusicSlider\nframes 1\n");
    w.run("drag VoiceSlider -1 0\nframes 1\nrelease VoiceSlider\nframes 1\n");
    w.run("drag OpacitySlider 1 0\nframes 1\nrelease OpacitySlider\nframes 1\n");
    EXPECT_EQ(w.store().getInt(game::keys::kControlsLeftHanded.name), 1);
    EXPECT_EQ(w.store().getInt(game::keys::kControlsSize.name), 2);
    EXPECT_NEAR(w.store().getFloat(game::keys::kMusicVolume.name), 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(w.store().getFloat(game::keys::kVoiceVolume.name), 0.0f);
    EXPECT_FLOAT_EQ(w.store().getFloat(game::keys::kControlsOpacity.name), 1.0f);
    EXPECT_EQ(w.label("/Canvas/SoundBox/MusicRow/MusicSlider/Readout"), "30%");

    // Opened again, the screen shows what is stored.
    openSettings(w);
    EXPECT_TRUE(w.component<game::OptionSwitch>("LeftHandedSwitch")->isOn());
    EXPECT_EQ(w.component<game::OptionChoice>("SizeRow")->chosen(), 2);
    EXPECT_EQ(w.label("/Canvas/SoundBox/MusicRow/MusicSlider/Readout"), "30%");

    // The fight: stick on the right, large controls, the music at 30 %, voices silent.
    auto mixer = std::make_unique<RecordingMixer>();
    RecordingMixer& heard = *mixer;
    w.e().system<engine::AudioSystem>()->setMixer(std::move(mixer));
    w.freeFight(3, 7, 0);
    w.sound(true);
    w.open();
    w.frames(1);
    EXPECT_GT(w.component<engine::RectTransform>("JoyStick")->screenRect().centre().x, 640.0f);
    EXPECT_FLOAT_EQ(w.named("AttackButton")->localScale().x, 1.12f);
    EXPECT_FLOAT_EQ(heardVolume(heard, w.voice().clip), 0.0f) << "the opening line";
    w.waitForFight();
    w.frames(2);
    EXPECT_NEAR(heardVolume(heard, w.musicPlayer().clip), 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(w.musicPlayer().volume, 1.0f) << "the player's own volume is untouched";
    EXPECT_FLOAT_EQ(w.component<engine::Image>("AttackButton")->color.a, 1.0f);

    // Changed during the fight, a volume applies in the next frame; so do the hand and size
    // of the controls, and their opacity at rest.
    w.store().setFloat(game::keys::kMusicVolume.name, 0.5f);
    w.store().setInt(game::keys::kControlsLeftHanded.name, 0);
    w.store().setInt(game::keys::kControlsSize.name, 0);
    w.store().setFloat(game::keys::kControlsOpacity.name, 0.2f);
    w.frames(1);
    EXPECT_NEAR(heardVolume(heard, w.musicPlayer().clip), 0.5f, 1e-5f);
    EXPECT_LT(w.component<engine::RectTransform>("JoyStick")->screenRect().centre().x, 640.0f);
    EXPECT_LT(w.named("AttackButton")->localScale().x, 1.0f);
    w.frames(60);
    EXPECT_NEAR(w.component<engine::Image>("AttackButton")->color.a, 0.2f, 1e-5f);
}

TEST(OptionsTest, ASliderMovedOnTheSettingsScreenIsHeardInTheNextFrame) {
    MatchWorld w;
    auto mixer = std::make_unique<RecordingMixer>();
    RecordingMixer& heard = *mixer;
    w.e().system<engine::AudioSystem>()->setMixer(std::move(mixer));
    w.sound(true);
    openSettings(w);
    w.frames(1);
    // The screen's own music, whichever voice carries it, plays at the stored volume.
    const auto musicVolume = [&heard] {
        float loudest = -1.0f;
        for (const engine::VoiceState& voice : heard.last.voices) {
            loudest = std::max(loudest, voice.volume);
        }
        return loudest;
    };
    ASSERT_FLOAT_EQ(musicVolume(), 1.0f) << "something plays on the settings screen";
    w.run("drag MusicSlider -0.4 0\nframes 1\nrelease MusicSlider\nframes 1\n");
    ASSERT_NEAR(w.store().getFloat(game::keys::kMusicVolume.name), 0.3f, 1e-5f);
    EXPECT_NEAR(musicVolume(), 0.3f, 1e-5f);
}

TEST(OptionsTest, StoredValuesTheGameNeverWritesFallBackWithOneLogLine) {
    MatchWorld w;
    w.store().setInt(game::keys::kControlsSize.name, 7);
    w.store().setFloat(game::keys::kMusicVolume.name, 3.0f);
    w.store().setFloat(game::keys::kControlsOpacity.name, -1.0f);
    const game::PlayerOptions read = game::PlayerOptions::read(w.store());
    EXPECT_EQ(read.controlSize, 1);
    EXPECT_FLOAT_EQ(read.musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(read.controlOpacity, game::PlayerOptions::kLeastOpacity);
    game::PlayerOptions::read(w.store());
    EXPECT_EQ(w.logged("stored ControlsSize"), 1);
    EXPECT_EQ(w.logged("stored MusicVolume"), 1);
}

} // namespace
