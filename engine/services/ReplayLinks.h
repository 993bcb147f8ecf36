// Where a platform shares replays as links and tells the player about them: the browser puts a
// replay's bytes into a link (its fragment, which no server sees) and opens one by playing it.
// Platforms without links install none.
#pragma once

#include <string>

namespace engine {

class ReplayLinks {
  public:
    virtual ~ReplayLinks() = default;
    /// Makes a link that carries `bytes` and hands it to the player (the clipboard, the
    /// address bar); false with a reason. `message` says what became of it.
    virtual bool share(const std::string& bytes, std::string& message) = 0;
    /// Shows the player a notice over the game (a link's replay refused, and why).
    virtual void tell(const std::string& message) = 0;
    /// A replay file's bytes were written in the data folder: the browser copies the folder.
    virtual void filesWritten() = 0;
};

} // namespace engine
