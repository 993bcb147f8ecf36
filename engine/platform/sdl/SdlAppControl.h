// Application control in a window: quitting ends the frame loop, which then closes the
// window. The store writes every change as it is made, so there is nothing to save first.
#pragma once

#include "engine/services/AppControl.h"

namespace engine {

class Engine;

class SdlAppControl : public AppControl {
  public:
    explicit SdlAppControl(Engine& engine) : engine_(engine) {}
    /// The current frame finishes; no further frame runs.
    void quit() override;

  private:
    Engine& engine_;
};

} // namespace engine
