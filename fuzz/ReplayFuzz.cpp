// A replay file: any bytes read as the game reads an opened replay (under the rules the bytes
// themselves name, so inputs get past that check); one that is accepted is written again and
// must read back the same, and its first frames' input is applied to an input snapshot, as
// the engine would apply it.
#include "FuzzTarget.h"
#include "engine/input/Input.h"
#include "engine/runtime/Replay.h"

#include <cstdlib>

namespace {

/// The rules a replay's header names, or nothing: magic and format, then a length and text.
std::string namedRules(const std::string& bytes) {
    std::size_t at = 5;
    std::size_t size = 0;
    for (int shift = 0; at < bytes.size() && shift < 28; shift += 7) {
        const auto b = static_cast<unsigned char>(bytes[at++]);
        size |= static_cast<std::size_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) {
            return size <= bytes.size() - at ? bytes.substr(at, size) : std::string();
        }
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::quietLog();
    const std::string bytes = fuzzing::text(data, size);
    engine::Replay replay;
    std::string error;
    if (!engine::decodeReplay(bytes, namedRules(bytes), replay, error)) {
        return 0;
    }
    const std::string again = engine::encodeReplay(replay);
    engine::Replay back;
    if (!engine::decodeReplay(again, replay.rules, back, error) ||
        engine::encodeReplay(back) != again) {
        std::abort(); // a replay the game wrote itself must read back as it was
    }
    engine::Input input;
    for (std::size_t i = 0; i < replay.frames.size() && i < 120; ++i) {
        for (const engine::InputEvent& e : replay.frames[i].events) {
            input.queue(e);
        }
        input.setPadHorizontal(replay.frames[i].padHorizontal);
        input.beginFrame();
        (void)input.axis("Horizontal");
    }
    return 0;
}
