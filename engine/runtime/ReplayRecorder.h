// Records the fights: from the load of a scene it is told to record until the next scene load
// (or `finish`), the seed it gives the scene, the clock, every stored value, and each frame's
// input as it stands before the engine applies it, so touch, mouse, keys and pads are kept
// alike. It only looks: nothing it does changes what the frame does.
#pragma once

#include "engine/runtime/Engine.h"
#include "engine/runtime/Replay.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ReplayRecorder : public FrameTap {
  public:
    /// Receives each finished replay.
    using Finished = std::function<void(Replay&&)>;

    ReplayRecorder(std::vector<std::string> scenes, std::string rules, Finished finished)
        : scenes_(std::move(scenes)), rules_(std::move(rules)), finished_(std::move(finished)) {}

    void sceneLoading(Engine& engine, const std::string& scene) override;
    void frameBegins(Engine& engine, float& frameTime) override;
    void frameEnds(Engine& engine) override;
    /// Ends the recording under way, if any, and hands it on; `withoutThisFrame` leaves out
    /// the frame that just ran (the press that asked to watch the fight again).
    void finish(bool withoutThisFrame = false);
    bool recording() const { return replay_.has_value(); }

  private:
    std::vector<std::string> scenes_;
    std::string rules_;
    Finished finished_;
    std::optional<Replay> replay_;
    /// Wall time not yet given to a frame (a window's frames go in whole physics steps).
    float wallCarry_ = 0.0f;
    /// The frames the recording keeps, once a frame has asked for another scene.
    std::optional<std::size_t> leaveAt_;
};

} // namespace engine
