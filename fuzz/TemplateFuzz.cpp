// Template data: any text as a template file, built into its prototype and copied into the
// scene, as the fight does with its fighters.
#include "FuzzTarget.h"
#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& game = fuzzing::engineOnBuiltAssets();
    const auto file = fuzzing::scratchFolder() / "FuzzTemplate.json";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    game.assets().addTemplateFile("FuzzTemplate", file);
    if (engine::Object* prototype = game.assets().prototype("FuzzTemplate")) {
        game.loadSceneText(R"({"objects": []})", "empty.json");
        game.world().instantiate(*prototype, {0, 0, 0});
        game.runFrames(1);
    }
    return 0;
}
