// The controllers of one engine, read on first use and shared by every animator that names
// them, so ten fighters on one controller cost one file read.
#pragma once

#include "engine/animation/AnimatorController.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

class Assets;

class ControllerLibrary {
  public:
    /// The controller `name` (animations/<name>.json under the asset folder), read the first
    /// time it is asked for. Null if the file is missing or bad: the error is logged on that
    /// first request only, and later requests get null without another read.
    std::shared_ptr<const AnimatorController> get(const Assets& assets, const std::string& name);
    /// Files read so far, good or bad.
    int filesRead() const { return filesRead_; }

  private:
    std::map<std::string, std::shared_ptr<const AnimatorController>> byKey_;
    int filesRead_ = 0;
};

} // namespace engine
