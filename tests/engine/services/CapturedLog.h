// Collects the log lines written while it is alive, instead of printing them.
#pragma once

#include "engine/core/Log.h"

#include <algorithm>
#include <string>
#include <vector>

namespace services_testing {

class CapturedLog {
  public:
    CapturedLog() {
        engine::setLogLevel(engine::LogLevel::Info);
        engine::setLogSink(
            [this](engine::LogLevel, const std::string& line) { lines_.push_back(line); });
    }
    ~CapturedLog() { engine::setLogSink({}); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    /// Lines that contain `text`.
    int count(const std::string& text) const {
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const auto& l) {
            return l.find(text) != std::string::npos;
        }));
    }
    void clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
};

} // namespace services_testing
