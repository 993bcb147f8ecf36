// A headless game on the built assets for the menu tests. The screens that other parts of the
// game own (the campaign fighter selection, the campaign map, the one-on-one selection and the
// fight) are replaced by empty stand-in scenes, so a test sees exactly which one the menus
// asked for, whatever state those screens are in.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/ScriptRunner.h"
#include "engine/services/GameServices.h"
#include "engine/services/HeadlessGameServices.h"
#include "engine/storage/Store.h"
#include "game/GameComponents.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <fstream>
#include <memory>
#include <string>

namespace menus_testing {

class MenuWorld {
  public:
    /// The stand-in scenes; each holds one object named "<scene>Marker".
    static constexpr const char* kStandIns[] = {"ChooseCampaignFighter", "ArcadeScene",
                                                "ChooseACharacter", "GameScene"};

    MenuWorld() {
        game::registerGameComponents();
        game = testing_support::makeEngine(testing_support::builtAssets());
        for (const char* scene : kStandIns) {
            const auto file = dir.path() / (std::string(scene) + ".json");
            std::ofstream(file) << R"({"scene": ")" << scene << R"(", "objects": [{"name": ")"
                                << scene << R"(Marker"}]})";
            game->assets().addSceneFile(scene, file);
        }
    }

    engine::Engine& e() { return *game; }
    engine::Store& store() { return game->store(); }

    /// Loads a scene now and runs its first frame (the start steps).
    void open(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(game->loadSceneNow(scene, &error)) << error;
        game->runFrames(1);
    }

    /// Taps a shown UI object through the pointer routing and runs the frame that delivers it.
    void tap(const std::string& object) {
        engine::ScriptRunner runner(*game);
        std::string error;
        ASSERT_TRUE(runner.runLine("tap " + object, error)) << error;
        game->runFrames(1);
    }

    /// A shown or hidden object by path ("/Canvas/ExitPanel"), or null.
    engine::Object* at(const std::string& path) const { return game->world().findPath(path); }
    bool shown(const std::string& path) const {
        engine::Object* o = at(path);
        return o && o->activeInHierarchy();
    }

    template <class T> T* component(const std::string& path) const {
        engine::Object* o = at(path);
        return o ? o->getComponent<T>() : nullptr;
    }

    engine::HeadlessGameServices& gameServices() const {
        return static_cast<engine::HeadlessGameServices&>(*game->service<engine::GameServices>());
    }

    testing_support::TempFolder dir;
    std::unique_ptr<engine::Engine> game;
};

} // namespace menus_testing
