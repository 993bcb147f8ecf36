// Every shipped scene's list of likely next scenes names other scenes that exist, and the plan
// that feeds the fetching ahead keeps the whole list, likeliest first: a misspelt name would
// otherwise fetch nothing ahead on a phone without a word.
#include "engine/core/Assets.h"
#include "engine/render/ScenePictures.h"
#include "support/TestEngine.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

TEST(NextScenesTest, EveryShippedScenesListNamesOtherScenesThatExistAndIsKeptInOrder) {
    const engine::Assets library(testing_support::builtAssets());
    int listing = 0;
    for (const std::string& scene : library.sceneNames()) {
        SCOPED_TRACE(scene);
        std::ifstream in(library.sceneFile(scene));
        const auto data = nlohmann::json::parse(in, nullptr, false, true);
        ASSERT_TRUE(data.is_object());
        if (!data.contains("nextScenes")) {
            continue;
        }
        ++listing;
        const auto listed = data["nextScenes"].get<std::vector<std::string>>();
        for (const std::string& next : listed) {
            EXPECT_FALSE(library.sceneFile(next).empty()) << "no scene named " << next;
            EXPECT_NE(next, scene) << "a scene is not its own next scene";
        }
        const std::vector<std::string> found = engine::readScenePlan(library, scene).nextScenes;
        ASSERT_GE(found.size(), listed.size());
        EXPECT_EQ(std::vector<std::string>(found.begin(), found.begin() + listed.size()), listed);
    }
    EXPECT_GT(listing, 0) << "the menus name where they lead";
}

} // namespace
