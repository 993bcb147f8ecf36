// Diagnostic log: one line per message on stderr, prefixed with the frame number, so a
// report from a headless run can be matched to the frame that produced it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// Writes one line. Messages never end the program.
void log(LogLevel level, const std::string& message);
inline void logInfo(const std::string& message) {
    log(LogLevel::Info, message);
}
inline void logWarning(const std::string& message) {
    log(LogLevel::Warning, message);
}
inline void logError(const std::string& message) {
    log(LogLevel::Error, message);
}

/// Writes the line only the first time `key` is seen in this process; later calls are silent.
/// Used for faults that would otherwise repeat every frame (an unknown animation parameter).
void logOnce(const std::string& key, LogLevel level, const std::string& message);

/// The frame number shown in every line; the engine sets it at the start of each frame.
void setLogFrame(std::uint64_t frame);

/// Replaces where lines go (tests capture them). An empty function restores stderr.
using LogSink = std::function<void(LogLevel, const std::string& line)>;
void setLogSink(LogSink sink);

/// Sets the least level that is written (tests and benchmarks quieten the log).
void setLogLevel(LogLevel least);

} // namespace engine
