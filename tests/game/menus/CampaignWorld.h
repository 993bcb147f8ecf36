// A headless game on the built assets for the tests of the selection screens and the campaign
// map. The screens these hand over to and that other parts of the game own (the main menu and
// the fight) are replaced by empty stand-in scenes, so a test sees which one was asked for
// whatever state those screens are in. Scripts drive the screens through the same pointer
// routing a player's finger takes.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/ScriptRunner.h"
#include "engine/services/GameServices.h"
#include "engine/services/HeadlessGameServices.h"
#include "engine/storage/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/services/GPGSIds.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace campaign_testing {

class CampaignWorld {
  public:
    static constexpr const char* kStandIns[] = {"FirstScene", "GameScene"};

    CampaignWorld() {
        game::registerGameComponents();
        game = testing_support::makeEngine(testing_support::builtAssets());
        for (const char* scene : kStandIns) {
            const auto file = dir.path() / (std::string(scene) + ".json");
            std::ofstream(file) << R"({"scene": ")" << scene << R"(", "objects": []})";
            game->assets().addSceneFile(scene, file);
        }
    }

    engine::Engine& e() { return *game; }
    engine::Store& store() { return game->store(); }

    /// Loads a scene now and runs its first frame (the start steps). A scene that does not
    /// load ends the test: everything after it would only look at the previous scene.
    void open(const std::string& scene) {
        std::string error;
        if (!game->loadSceneNow(scene, &error)) {
            throw std::runtime_error("scene " + scene + " did not load: " + error);
        }
        game->runFrames(1);
    }

    /// Runs script lines ("tap X", "frames 2", "expect-scene Y"), failing the test at the first
    /// line that fails.
    void run(const std::string& script) {
        engine::ScriptRunner runner(*game);
        std::string error;
        ASSERT_TRUE(runner.runText(script, "test script", error)) << error;
    }

    /// Taps a shown UI object and runs the frame that delivers the tap.
    void tap(const std::string& object) { run("tap " + object + "\nframes 1\n"); }

    /// The first object of that name, shown or hidden, or null.
    engine::Object* named(const std::string& name) const {
        for (engine::Object* o : game->world().allObjects()) {
            if (o->name() == name) {
                return o;
            }
        }
        return nullptr;
    }
    bool shown(const std::string& name) const {
        engine::Object* o = named(name);
        return o && o->activeInHierarchy();
    }
    /// The name of the picture an object's image shows; empty without one.
    std::string picture(const std::string& name) const {
        engine::Object* o = named(name);
        auto* image = o ? o->getComponent<engine::Image>() : nullptr;
        return image && image->sprite ? image->sprite->name : std::string();
    }
    std::string label(const std::string& name) const {
        engine::Object* o = named(name);
        auto* text = o ? o->getComponent<engine::Text>() : nullptr;
        return text ? text->text : std::string("<no label>");
    }
    bool interactable(const std::string& name) const {
        engine::Object* o = named(name);
        auto* button = o ? o->getComponent<engine::Button>() : nullptr;
        return button && button->interactable;
    }
    template <class T> T* component(const std::string& name) const {
        engine::Object* o = named(name);
        return o ? o->getComponent<T>() : nullptr;
    }
    /// How many objects among `names` are shown.
    int shownCount(const std::vector<std::string>& names) const {
        int n = 0;
        for (const auto& name : names) {
            n += shown(name);
        }
        return n;
    }

    engine::HeadlessGameServices& gameServices() const {
        return static_cast<engine::HeadlessGameServices&>(*game->service<engine::GameServices>());
    }
    const game::GPGSIds& ids() const { return game::GPGSIds::of(*game); }
    /// How many achievement reports of `id` were made.
    int reports(const std::string& id) const {
        int n = 0;
        for (const auto& c : gameServices().calls()) {
            n += c.call == engine::HeadlessGameServices::Call::ReportProgress && c.id == id;
        }
        return n;
    }
    /// Every score posted, as (leaderboard, score).
    std::vector<std::pair<std::string, std::int64_t>> scores() const {
        std::vector<std::pair<std::string, std::int64_t>> out;
        for (const auto& c : gameServices().calls()) {
            if (c.call == engine::HeadlessGameServices::Call::ReportScore) {
                out.emplace_back(c.id, c.score);
            }
        }
        return out;
    }
    /// Log lines so far that contain `text`.
    int logged(const std::string& text) const { return log.count(text); }

    testing_support::TempFolder dir;
    std::unique_ptr<engine::Engine> game;
    testing_support::LogCapture log;
};

} // namespace campaign_testing
