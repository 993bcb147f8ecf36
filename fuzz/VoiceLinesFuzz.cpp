// The voice lines file: any text, read as the fight's captions read it.
#include "FuzzTarget.h"
#include "game/fight/VoiceLines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::map<std::string, game::VoiceLines::Line> lines;
    std::string error;
    game::VoiceLines::parse(fuzzing::text(data, size), "voicelines.json", lines, error);
    return 0;
}
