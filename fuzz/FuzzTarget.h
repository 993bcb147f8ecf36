// What every fuzz target shares. Each target is one function that takes any bytes and must
// neither crash nor trip a sanitizer, whatever they are. Built with clang's libFuzzer (the
// `fuzz` preset) it is fuzzed; built by the ordinary build it replays the regression inputs.
#pragma once

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzzing {

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// Thousands of inputs a second would each log a line: the log is silenced.
inline void quietLog() {
    static const bool once = [] {
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)once;
}

/// A headless engine on the built asset folder (the game's components registered), kept from
/// input to input, since building one takes longer than most inputs' own work; a new one
/// once an input has made the game quit.
engine::Engine& engineOnBuiltAssets();

/// A scratch folder of this process, removed at exit.
const std::filesystem::path& scratchFolder();

} // namespace fuzzing
