#include "engine/runtime/ReplayRecorder.h"

#include "engine/core/Log.h"
#include "engine/storage/Store.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool fitsReplay(const std::vector<Store::Entry>& store) {
    if (store.size() > ReplayLimits::kMaxStored) {
        return false;
    }
    for (const Store::Entry& entry : store) {
        if (entry.key.size() > ReplayLimits::kMaxText ||
            entry.stringValue.size() > ReplayLimits::kMaxText) {
            return false;
        }
    }
    return true;
}

} // namespace

void ReplayRecorder::sceneLoading(Engine& engine, const std::string& scene) {
    finish();
    if (std::find(scenes_.begin(), scenes_.end(), scene) == scenes_.end()) {
        return;
    }
    Replay replay;
    replay.rules = rules_;
    replay.scene = scene;
    if (replayModeHooks().read) {
        replay.mode = replayModeHooks().read();
    }
    // A seed of the fight's own, drawn from the running game's dice: the fight is as random
    // as before, and one number is enough to deal it again.
    replay.seed = engine.random().next();
    engine.random().setSeed(replay.seed);
    replay.elapsed = engine.time().elapsed;
    replay.frameCount = engine.time().frameCount;
    replay.physicsCarry = engine.physicsCarry();
    replay.store = engine.store().entries();
    wallCarry_ = 0.0f;
    if (!fitsReplay(replay.store) || replay.mode.size() > ReplayLimits::kMaxText) {
        logWarning("replay: the stored values are more than a replay keeps; " + scene +
                   " is not recorded");
        return;
    }
    replay_ = std::move(replay);
}

void ReplayRecorder::frameBegins(Engine& engine, float& frameTime) {
    if (!replay_) {
        return;
    }
    if (replay_->frames.size() >= ReplayLimits::kMaxFrames) {
        finish(); // an hour on one scene: what there is is kept, the rest is not recorded
        return;
    }
    if (!engine.headless()) {
        // A window's frames each last what the wall clock says, a new number every frame. The
        // fight's physics steps in whole 1/60 s steps anyway; while it is recorded its frames
        // do too, as many steps as the wall clock has gone on by (the rest carried to the
        // next frame), so its pace is the clock's and a replay holds one number for a run of
        // frames instead of one for each.
        const float step = engine.time().fixedDeltaTime;
        wallCarry_ += frameTime;
        const float steps = std::min(std::floor((wallCarry_ + 1e-6f) / step),
                                     std::ceil(engine.time().maxDeltaTime / step));
        frameTime = steps * step;
        wallCarry_ = std::max(wallCarry_ - frameTime, 0.0f);
    }
    Input& input = engine.input();
    ReplayFrame frame;
    frame.frameTime = frameTime;
    frame.padHorizontal = input.padHorizontal();
    // What the game queued itself (the keys' and pad's pretend fingers on the on-screen
    // controls) it queues again when the replay plays: only what came from outside is kept.
    for (const InputEvent& e : input.queuedEvents()) {
        if (!e.synthetic) {
            frame.events.push_back(e);
        }
    }
    if (frame.events.size() > ReplayLimits::kMaxEventsPerFrame) {
        // No file could carry this frame: a replay without it would play another fight.
        logWarning("replay: a frame with " + std::to_string(frame.events.size()) +
                   " input events is more than a replay keeps; this fight is not recorded");
        replay_.reset();
        leaveAt_.reset();
        return;
    }
    replay_->frames.push_back(std::move(frame));
}

void ReplayRecorder::frameEnds(Engine& engine) {
    // The frame that asks for another scene (the end panel's way out) is no part of the
    // fight: played back, it would leave the replay for that scene.
    if (replay_ && !leaveAt_ && (engine.sceneLoadPending() || engine.sceneWait().waiting())) {
        leaveAt_ = replay_->frames.size() - std::min<std::size_t>(replay_->frames.size(), 1);
    }
}

void ReplayRecorder::finish(bool withoutThisFrame) {
    if (!replay_) {
        return;
    }
    Replay done = std::move(*replay_);
    replay_.reset();
    std::size_t keep = done.frames.size();
    if (withoutThisFrame && keep > 0) {
        --keep;
    }
    if (leaveAt_) {
        keep = std::min(keep, *leaveAt_);
    }
    leaveAt_.reset();
    done.frames.resize(keep);
    if (finished_ && !done.frames.empty()) {
        finished_(std::move(done));
    }
}

} // namespace engine
