// Scene data: any text as a scene file on the real asset folder, loaded and, if it loads,
// run for two frames, so every value reaches the systems (physics bodies, drawing sizes) that
// once aborted on it.
#include "FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& game = fuzzing::engineOnBuiltAssets();
    if (game.loadSceneText(fuzzing::text(data, size), "fuzz.json")) {
        game.runFrames(2);
    }
    return 0;
}
