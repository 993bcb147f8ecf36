// Collects every log line written while it is alive, instead of printing them.
#pragma once

#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace engine::testing {

class LogCapture {
  public:
    LogCapture() {
        setLogLevel(LogLevel::Info);
        setLogSink([this](LogLevel, const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() { setLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
};

} // namespace engine::testing
