// The intro video's scene: plays the intro film full screen and then opens the main menu.
// The platform's player holds the game until the film has ended; the routine relies on that
// and opens the menu two frame ends after the playback call has returned.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <memory>
#include <string>

namespace engine {
class Routine;
}

namespace game {

class IntroVideoCoding : public engine::Component {
  public:
    /// The film's file name.
    std::string movie = "introvideo.mp4";
    /// Where the game keeps its films, inside the asset folder.
    std::string folder = "video";

    /// Starts `streamvideo` with `movie`.
    void start() override;

    /// The waiting routine, for looking at where it stands (null before the start step).
    const engine::Routine* routine() const { return routine_.get(); }

    static void reflect(engine::TypeBuilder<IntroVideoCoding> t);

  private:
    /// Step 0 plays the film, step 1 waits one more frame end, step 2 opens the main menu.
    void streamvideo(const std::string& name);

    std::shared_ptr<engine::Routine> routine_;
};

} // namespace game
