// A scene given only the files its plan lists reads nothing that is missing. Each run gets an
// asset folder holding every file of the build that is no picture or clip, plus exactly the
// pictures and clips engine::sceneFiles lists for the scene with the store as the menus left
// it, as a build that downloads its files fetches them. The real scene then runs on that folder:
// a whole fight with the bot playing to its end panel (campaign and free fight, sound on), and
// every other scene for a few frames, drawn by a software renderer. Every picture on any object
// of the world, each frame, and every clip the mixer is asked to play must have its file there,
// and nothing may log an error (a picture the drawing could not read is one).
#include "AutoplayWorld.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ScenePictures.h"
#include "engine/runtime/SceneFiles.h"
#include "game/fight/MatchChoice.h"
#include "game/shell/Roster.h"
#include "support/ShippedRoster.h"
#include "support/TempFolder.h"

#include <SDL2/SDL.h>
#include <functional>
#include <set>

namespace {

namespace fs = std::filesystem;
using autoplay_testing::AutoplayWorld;
using autoplay_testing::FightChoice;
using Plan = std::vector<fs::path>;

/// The build's pictures and clips, and the folders that hold them, read once.
struct BuiltMedia {
    std::set<fs::path> files;   ///< relative to the asset folder
    std::set<fs::path> folders; ///< every folder above one of them

    static const BuiltMedia& get() {
        static const BuiltMedia media = [] {
            BuiltMedia m;
            const fs::path built = testing_support::builtAssets();
            const engine::Assets library(built);
            std::vector<fs::path> all;
            for (const engine::Sprite* s : library.sprites()) {
                all.push_back(s->file);
            }
            for (const engine::AudioClip* c : library.clips()) {
                all.push_back(c->file);
            }
            for (const fs::path& file : all) {
                const fs::path relative = file.lexically_relative(built);
                m.files.insert(relative);
                for (fs::path up = relative.parent_path(); !up.empty(); up = up.parent_path()) {
                    m.folders.insert(up);
                }
            }
            return m;
        }();
        return media;
    }
};

/// The build's asset folder with only `plan`'s pictures and clips among its own. Folders that
/// hold no picture or clip are linked whole; the others are made, with their other files and
/// the planned pictures and clips linked one by one.
class StagedAssets {
  public:
    explicit StagedAssets(const Plan& plan) : wanted_(plan.begin(), plan.end()) { stage({}); }
    const fs::path& path() const { return folder_.path(); }

  private:
    void stage(const fs::path& relative) {
        const BuiltMedia& media = BuiltMedia::get();
        const fs::path built = testing_support::builtAssets();
        for (const auto& entry : fs::directory_iterator(built / relative)) {
            const fs::path inner = relative / entry.path().filename();
            if (entry.is_directory() && media.folders.count(inner)) {
                fs::create_directory(folder_.path() / inner);
                stage(inner);
            } else if (!media.files.count(inner) || wanted_.count(inner)) {
                fs::create_symlink(entry.path(), folder_.path() / inner);
            }
        }
    }

    testing_support::TempFolder folder_;
    std::set<fs::path> wanted_;
};

/// Keeps the clips it was asked to play in the last frame.
class ClipRecorder : public engine::AudioMixer {
  public:
    void update(const engine::AudioFrame& frame) override {
        lastFrame.clear();
        for (const engine::VoiceState& v : frame.voices) {
            if (v.clip) {
                lastFrame.insert(v.clip);
            }
        }
    }
    std::set<const engine::AudioClip*> lastFrame;
};

/// A small software renderer, so that the frames are drawn and every picture shown is decoded
/// from its file, as in a window.
class SurfaceTarget : public engine::RenderTarget {
  public:
    SurfaceTarget()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_RGB888)),
          renderer_(SDL_CreateSoftwareRenderer(surface_)) {}
    ~SurfaceTarget() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    SurfaceTarget(const SurfaceTarget&) = delete;
    SurfaceTarget& operator=(const SurfaceTarget&) = delete;
    SDL_Renderer* renderer() override { return renderer_; }
    int width() const override { return 320; }
    int height() const override { return 180; }

  private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
};

/// A scene run on a staged folder, with what it showed or played that was not there.
class StagedRun {
  public:
    StagedRun(const Plan& plan, std::uint64_t seed) : staged_(plan), world_(seed, staged_.path()) {
        auto recorder = std::make_unique<ClipRecorder>();
        clips_ = recorder.get();
        world_.e().system<engine::AudioSystem>()->setMixer(std::move(recorder));
        world_.e().setService<engine::RenderTarget>(target_);
    }
    ~StagedRun() {
        world_.e().system<engine::RenderSystem>()->dropTextures();
        world_.e().setService<engine::RenderTarget>(nullptr);
    }
    StagedRun(const StagedRun&) = delete;
    StagedRun& operator=(const StagedRun&) = delete;

    AutoplayWorld& world() { return world_; }

    /// Notes the clips of the last frame and the pictures of every object now in the world.
    void look() {
        played_.insert(clips_->lastFrame.begin(), clips_->lastFrame.end());
        const engine::ScenePictures pictures = engine::scenePictures(world_.e().world());
        for (const auto* list : {&pictures.shown, &pictures.hidden}) {
            for (const engine::Sprite* s : *list) {
                if (!fs::exists(s->file)) {
                    missing_.insert(s->file.lexically_relative(staged_.path()).generic_string());
                }
            }
        }
    }

    /// Everything looked at or played whose file was missing.
    std::set<std::string> missing() const {
        std::set<std::string> all = missing_;
        for (const engine::AudioClip* c : played_) {
            if (!fs::exists(c->file)) {
                all.insert(c->file.lexically_relative(staged_.path()).generic_string());
            }
        }
        return all;
    }
    std::size_t clipsPlayed() const { return played_.size(); }

  private:
    StagedAssets staged_;
    AutoplayWorld world_;
    std::shared_ptr<SurfaceTarget> target_ = std::make_shared<SurfaceTarget>();
    ClipRecorder* clips_ = nullptr;
    std::set<const engine::AudioClip*> played_;
    std::set<std::string> missing_;
};

std::string joined(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        out += "\n  " + n;
    }
    return out;
}

/// The choices of a fight as the menus store them, with the sound on (so the voice lines play)
/// unless asked otherwise.
void storeChoices(AutoplayWorld& w, const FightChoice& c, bool soundOn = true) {
    w.choose(c);
    w.store().setString(game::keys::kSound.name, soundOn ? game::keys::kOn : game::keys::kOff);
}

/// The fighter folders and arenas a fight's plan draws on, by roster name and file.
struct PlanParts {
    std::set<std::string> fighters;     ///< folders under art/fighters
    std::set<std::string> portraitOnly; ///< of those, the ones with only a portrait
    std::set<std::string> arenas;       ///< files under art/arenas
    std::set<std::string> voices;       ///< files under voice
};

PlanParts partsOf(const Plan& plan) {
    PlanParts parts;
    std::set<std::string> more;
    for (const fs::path& f : plan) {
        const std::string file = f.filename().generic_string();
        const auto first = f.begin();
        if (*first == "art" && *std::next(first) == "fighters") {
            const std::string name = std::next(first, 2)->string();
            parts.fighters.insert(name);
            if (f.stem().string() != name + "_portrait") {
                more.insert(name);
            }
        } else if (*first == "art" && *std::next(first) == "arenas") {
            parts.arenas.insert(file);
        } else if (*first == "voice") {
            parts.voices.insert(file);
        }
    }
    for (const std::string& name : parts.fighters) {
        if (!more.count(name)) {
            parts.portraitOnly.insert(name);
        }
    }
    return parts;
}

std::string rosterName(int index) {
    return testing_support::shippedRoster().byIndex(index)->name;
}

struct FightCase {
    FightChoice choice;
    std::uint64_t seed;
    bool soundOn = true;
};

class PlannedFightTest : public ::testing::TestWithParam<FightCase> {};

TEST_P(PlannedFightTest, AWholeFightOnItsPlannedFilesReadsNothingMissing) {
    const FightChoice& c = GetParam().choice;
    const bool soundOn = GetParam().soundOn;
    SCOPED_TRACE(autoplay_testing::describe(c) + (soundOn ? "" : ", sound off"));
    Plan plan;
    {
        AutoplayWorld planner;
        storeChoices(planner, c, soundOn);
        plan = engine::sceneFiles(planner.e(), "GameScene");
    }

    // Only what the choices pick: the two fighters whole, the arena, both fighters' lines, and
    // in a campaign the portrait of the opponent the end panel names next.
    const PlanParts parts = partsOf(plan);
    const std::string mine = rosterName(c.fighter);
    const std::string theirs = rosterName(c.opponent);
    std::set<std::string> fighters = {mine, theirs};
    std::set<std::string> portraits;
    if (c.campaign) {
        for (bool won : {true, false}) {
            const int next = game::MatchChoice::campaignOpponent(c.fightNumber, c.party, won);
            if (next >= 0 && !fighters.count(rosterName(next))) {
                portraits.insert(rosterName(next));
            }
        }
    }
    std::set<std::string> expected = fighters;
    expected.insert(portraits.begin(), portraits.end());
    EXPECT_EQ(parts.fighters, expected);
    EXPECT_EQ(parts.portraitOnly, portraits);
    EXPECT_EQ(parts.arenas.size(), 1u);
    if (soundOn) {
        EXPECT_EQ(parts.voices, (std::set<std::string>{mine + "_lose.ogg", mine + "_open.ogg",
                                                       mine + "_win.ogg", theirs + "_lose.ogg",
                                                       theirs + "_open.ogg", theirs + "_win.ogg"}));
    } else {
        // With the sound off nothing plays, so no clip is fetched: no music, effect or line.
        const engine::Assets library(testing_support::builtAssets());
        for (const fs::path& f : plan) {
            EXPECT_EQ(library.clip(f.stem().string()), nullptr) << f << " is a clip";
        }
    }

    StagedRun run(plan, GetParam().seed);
    AutoplayWorld& w = run.world();
    storeChoices(w, c, soundOn);
    w.open();
    ASSERT_FALSE(HasFatalFailure());
    game::GameManager& m = w.manager();
    constexpr int kFrameCap = 200 * 60;
    for (int f = 0; f < kFrameCap && !m.completefight; ++f) {
        w.e().runFrames(1);
        run.look();
    }
    ASSERT_TRUE(m.completefight) << "the fight never reached its end panel";
    // The panel's own sounds and pictures come in over its first seconds.
    for (int f = 0; f < 180; ++f) {
        w.e().runFrames(1);
        run.look();
    }
    EXPECT_EQ(run.missing(), std::set<std::string>{})
        << "read but not planned:" << joined(run.missing());
    if (soundOn) {
        EXPECT_GT(run.clipsPlayed(), 6u) << "the voice lines and the music should have played";
    } else {
        EXPECT_EQ(run.clipsPlayed(), 0u) << "a clip played with the sound off";
    }
    EXPECT_TRUE(w.errors().empty()) << "first error: " << w.errors().front();
}

FightChoice campaignFight() {
    FightChoice c;
    c.campaign = true;
    c.party = game::kRepublican;
    c.fightNumber = "FightThree";
    c.fighter = 14;
    c.opponent = game::MatchChoice::campaignOpponent(c.fightNumber, c.party, false);
    c.tutorialDone = false; // the campaign's first fights show the tutorial
    return c;
}

FightChoice freeFight() {
    FightChoice c;
    c.fighter = 5;
    c.opponent = 9;
    c.arena = 7;
    return c;
}

INSTANTIATE_TEST_SUITE_P(Fights, PlannedFightTest,
                         ::testing::Values(FightCase{campaignFight(), 3}, FightCase{freeFight(), 5},
                                           FightCase{campaignFight(), 7, false}),
                         [](const ::testing::TestParamInfo<FightCase>& info) {
                             return std::string(info.param.choice.campaign ? "Campaign"
                                                                           : "FreeFight") +
                                    (info.param.soundOn ? "" : "SoundOff");
                         });

TEST(PlannedFightChoicesTest, StoredIndicesOutsideTheListsPlanTheFirstEntriesTheFightFallsBackTo) {
    AutoplayWorld planner;
    FightChoice c;
    c.fighter = 40;
    c.opponent = -3;
    c.arena = 25;
    storeChoices(planner, c);
    const PlanParts parts = partsOf(engine::sceneFiles(planner.e(), "GameScene"));
    const std::string first = rosterName(0);
    EXPECT_EQ(parts.fighters, std::set<std::string>{first});
    EXPECT_EQ(parts.arenas, std::set<std::string>{"arena_00.webp"});
    EXPECT_EQ(parts.voices, (std::set<std::string>{first + "_lose.ogg", first + "_open.ogg",
                                                   first + "_win.ogg"}));
}

TEST(PlannedFighterChoiceTest, TheCampaignsFighterChoicePlansOnlyTheStoredPartysPictures) {
    for (const char* party : {game::kDemocratic, game::kRepublican}) {
        SCOPED_TRACE(party);
        AutoplayWorld planner;
        planner.store().setString(game::keys::kParty.name, party);
        const PlanParts parts = partsOf(engine::sceneFiles(planner.e(), "ChooseCampaignFighter"));
        std::set<std::string> fighters;
        for (const game::RosterEntry* e : testing_support::shippedRoster().campaignList(party)) {
            fighters.insert(e->name);
        }
        EXPECT_EQ(parts.fighters, fighters);
    }
}

/// What the menus may have stored when a scene opens.
struct StoredState {
    const char* name;
    std::function<void(AutoplayWorld&)> apply;
};

const std::vector<StoredState>& storedStates() {
    static const std::vector<StoredState> states = {
        {"nothing stored", [](AutoplayWorld&) {}},
        {"the sound off",
         [](AutoplayWorld& w) { w.store().setString(game::keys::kSound.name, game::keys::kOff); }},
        {"a campaign under way", [](AutoplayWorld& w) { storeChoices(w, campaignFight()); }},
        {"a campaign won",
         [](AutoplayWorld& w) {
             FightChoice c = campaignFight();
             c.party = game::kDemocratic;
             c.fighter = 3;
             storeChoices(w, c);
             for (const game::FloatKey& fight : game::keys::kFightKeys) {
                 w.store().setFloat(fight.name, 42.0f);
             }
         }},
    };
    return states;
}

/// Every other scene, loaded on its planned files with each of those stores, runs its first
/// second reading nothing missing.
TEST(PlannedScenesTest, EveryOtherSceneOnItsPlannedFilesReadsNothingMissing) {
    const engine::Assets library(testing_support::builtAssets());
    for (const std::string& scene : library.sceneNames()) {
        if (scene == "GameScene") {
            continue;
        }
        for (const StoredState& state : storedStates()) {
            SCOPED_TRACE(scene + ", " + state.name);
            AutoplayWorld stored;
            state.apply(stored);
            const Plan plan = engine::sceneFiles(library, stored.store(), scene);
            StagedRun run(plan, 1);
            AutoplayWorld& w = run.world();
            state.apply(w);
            std::string error;
            ASSERT_TRUE(w.e().loadSceneNow(scene, &error)) << error;
            // A scene that moves on by itself (the film to the menu) is followed no further: the
            // frame that loads the next scene reads that scene's plan.
            std::vector<std::string> errors = w.errors();
            run.look();
            for (int f = 0; f < 60; ++f) {
                w.e().runFrames(1);
                if (w.e().activeSceneName() != scene) {
                    break;
                }
                errors = w.errors();
                run.look();
            }
            EXPECT_EQ(run.missing(), std::set<std::string>{})
                << "read but not planned:" << joined(run.missing());
            EXPECT_TRUE(errors.empty()) << "first error: " << errors.front();
        }
    }
}

} // namespace
