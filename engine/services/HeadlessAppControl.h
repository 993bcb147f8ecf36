// Application control for headless runs: a quit is recorded and ends the engine's frame loop.
#pragma once

#include "engine/services/AppControl.h"

namespace engine {

class EngineContext;

class HeadlessAppControl : public AppControl {
  public:
    explicit HeadlessAppControl(EngineContext& engine) : engine_(engine) {}
    /// Records the request and asks the engine to stop running frames.
    void quit() override;
    /// Quits asked for so far.
    int quitCount() const { return quitCount_; }

  private:
    EngineContext& engine_;
    int quitCount_ = 0;
};

} // namespace engine
