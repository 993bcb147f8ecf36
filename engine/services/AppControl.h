// Control over the application itself.
#pragma once

namespace engine {

class AppControl {
  public:
    virtual ~AppControl() = default;
    /// Ends the game: the current frame finishes, no further frame runs.
    virtual void quit() = 0;
    /// False where the game cannot end itself (a browser tab): the exit control is hidden.
    virtual bool canQuit() const { return true; }
};

} // namespace engine
