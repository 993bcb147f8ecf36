// Control over the application itself.
#pragma once

namespace engine {

class AppControl {
  public:
    virtual ~AppControl() = default;
    /// Ends the game: the current frame finishes, no further frame runs.
    virtual void quit() = 0;
};

} // namespace engine
