// What keyboard and pad focus adds to a menu frame, on the built menu and settings screens:
// nothing pressed with the focus hidden (a touch player's frame), the focus shown and resting
// (a key player looking), and an arrow pressed in every frame (the focus moving, which lays the
// screen out). The goal is at most 0.05 ms for each.
#include "engine/core/EngineContext.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/UiSystem.h"
#include "support/BuiltGame.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

enum class Keys { None, Resting, Moving };

void key(engine::Engine& e, const std::string& name, bool down) {
    e.input().queue(
        {down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp, 0, {}, name});
    e.input().beginFrame();
}

void BM_FocusFrame(benchmark::State& state, const std::string& scene, Keys keys) {
    auto e = bench_support::makeBuiltGame();
    e->store().setString("SoundOFFON", "OFF");
    e->loadSceneNow(scene);
    e->runFrames(2);
    engine::FocusNavigator& focus = e->system<engine::UiSystem>()->focus();
    if (keys != Keys::None) {
        key(*e, "down", true); // shows the focus
        focus.frame(*e);
        key(*e, "down", false);
        focus.frame(*e);
    }
    bool down = true;
    for (auto _ : state) {
        if (keys == Keys::Moving) {
            state.PauseTiming();
            // Down then up in turn, so the focus never sticks at an edge.
            key(*e, down ? "down" : "up", true);
            state.ResumeTiming();
            focus.frame(*e);
            state.PauseTiming();
            key(*e, down ? "down" : "up", false);
            down = !down;
            state.ResumeTiming();
        } else {
            focus.frame(*e);
        }
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_FocusFrame, MenuHidden, std::string("FirstScene"), Keys::None)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FocusFrame, MenuResting, std::string("FirstScene"), Keys::Resting)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FocusFrame, MenuMoving, std::string("FirstScene"), Keys::Moving)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FocusFrame, SettingsResting, std::string("Settings"), Keys::Resting)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FocusFrame, SettingsMoving, std::string("Settings"), Keys::Moving)
    ->Unit(benchmark::kMicrosecond);
