// Collects every log line written while it is alive, instead of printing them, so a test can
// ask what was reported and how often.
#pragma once

#include "engine/core/Log.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class LogCapture {
  public:
    LogCapture() {
        engine::setLogLevel(engine::LogLevel::Info);
        engine::setLogSink([this](engine::LogLevel level, const std::string& line) {
            lines_.push_back(line);
            levels_.push_back(level);
        });
    }
    ~LogCapture() { engine::setLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every line, in the order written.
    const std::vector<std::string>& lines() const { return lines_; }
    /// The lines of one level only (the errors of a long run, say).
    std::vector<std::string> lines(engine::LogLevel level) const {
        std::vector<std::string> picked;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (levels_[i] == level) {
                picked.push_back(lines_[i]);
            }
        }
        return picked;
    }
    /// Lines that contain `text`.
    int count(const std::string& text) const { return count({text}); }
    /// Lines that contain every one of `parts`.
    int count(std::initializer_list<std::string> parts) const {
        int n = 0;
        for (const std::string& line : lines_) {
            bool all = true;
            for (const std::string& part : parts) {
                all = all && line.find(part) != std::string::npos;
            }
            n += all ? 1 : 0;
        }
        return n;
    }
    void clear() {
        lines_.clear();
        levels_.clear();
    }

  private:
    std::vector<std::string> lines_;
    std::vector<engine::LogLevel> levels_;
};

} // namespace testing_support
