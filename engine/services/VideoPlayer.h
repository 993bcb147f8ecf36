// Full-screen video playback (the intro film).
#pragma once

#include <string>

namespace engine {

class VideoPlayer {
  public:
    virtual ~VideoPlayer() = default;
    /// Plays `file` full-screen and returns when it has ended; the game is held meanwhile.
    /// A relative file is looked up in the asset folder. A file that cannot be opened is
    /// logged and the call returns at once. True if the video was played.
    virtual bool play(const std::string& file) = 0;
};

} // namespace engine
