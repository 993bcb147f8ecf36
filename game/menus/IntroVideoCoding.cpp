#include "game/menus/IntroVideoCoding.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/runtime/Engine.h"
#include "engine/services/VideoPlayer.h"
#include "game/shell/SceneNames.h"

namespace game {

void IntroVideoCoding::start() {
    streamvideo(movie);
}

void IntroVideoCoding::streamvideo(const std::string& name) {
    const std::string file = folder.empty() ? name : folder + "/" + name;
    routine_ = world().startRoutine(*this, [this, file](engine::Routine& r) {
        switch (r.step) {
        case 0:
            // Holds the game until the film has ended; a film that cannot be played returns
            // at once, and the menu still opens two frame ends later.
            if (auto* player = engine().service<engine::VideoPlayer>()) {
                player->play(file);
            } else {
                engine::logWarning("intro video: no video player installed; film skipped");
            }
            r.step = 1;
            return true; // wait for the end of the frame
        case 1:
            r.step = 2;
            return true; // and once more
        default:
            r.step = 3;
            engine().loadScene(scenes::kFirstScene);
            return false;
        }
    });
    // Like any waiting routine, the first step runs at once, up to its first wait.
    routine_->resume(world().now());
}

void IntroVideoCoding::reflect(engine::TypeBuilder<IntroVideoCoding> t) {
    t.field("movie", &IntroVideoCoding::movie).field("folder", &IntroVideoCoding::folder);
}

} // namespace game
