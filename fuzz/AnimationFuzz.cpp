// Animation data: any text as an animation controller with its clips.
#include "FuzzTarget.h"
#include "engine/animation/ControllerParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::engineOnBuiltAssets(); // registers the component types that curves may name
    std::string error;
    engine::ControllerParser::parseText(fuzzing::text(data, size), "fuzz", "fuzz.json", error);
    return 0;
}
