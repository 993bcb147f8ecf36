/*
 * Filters messages by level, prefixes them with the current frame number and hands them to the
 * installed sink, or to stderr when there is none. The frame, sink and least level are
 * process-wide state changed through the setters.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <unordered_set>

namespace engine {
namespace {

std::uint64_t currentFrame = 0;
LogSink sink;
LogLevel leastLevel = LogLevel::Info;

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

// A function-local static, so the set exists even if a static initialiser elsewhere logs first.
std::unordered_set<std::string>& seenKeys() {
    static std::unordered_set<std::string> keys;
    return keys;
}

} // namespace

void log(LogLevel level, const std::string& message) {
    // Relies on LogLevel listing its values from least to most severe.
    if (static_cast<int>(level) < static_cast<int>(leastLevel)) {
        return;
    }
    std::string line =
        "[frame " + std::to_string(currentFrame) + "] " + levelName(level) + ": " + message;
    if (sink) {
        sink(level, line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void logOnce(const std::string& key, LogLevel level, const std::string& message) {
    // The key is remembered even when the level filter drops the message.
    if (seenKeys().insert(key).second) {
        log(level, message);
    }
}

void setLogFrame(std::uint64_t frame) {
    currentFrame = frame;
}

void setLogSink(LogSink newSink) {
    sink = std::move(newSink);
}

void setLogLevel(LogLevel least) {
    leastLevel = least;
}

} // namespace engine
