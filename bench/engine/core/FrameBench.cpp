// One frame of a scene of 1,000 objects, each with one component whose frame step is empty,
// and loading a 1,000-object scene file.
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Modules.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Both benchmarks get their engine from makeEngine, which registers this type, and then load the
// text that sceneOf writes, where each object names it as "Idle". Registration therefore has to
// come before the load. With an empty update, the frame timing is left with the engine's own work.
class Idle : public engine::Component {
  public:
    float value = 0.0f;
    void update() override {}
    static void registerOnce() {
        // makeEngine runs again each time a benchmark function is called in the same process; the
        // static flag keeps the type from being added twice.
        static bool done = false;
        if (!done) {
            done = true;
            engine::TypeRegistry::instance().add<Idle>("Idle").field("value", &Idle::value);
        }
    }
};

std::string sceneOf(int objects) {
    std::string text = R"({"scene": "Bench", "objects": [)";
    for (int i = 0; i < objects; ++i) {
        // The comma goes in front of an object unless i is 0, so the list has no trailing comma,
        // which JSON forbids.
        text += (i ? "," : "") + std::string(R"({"name": "O)") + std::to_string(i) +
                R"(", "position": [1, 2, 0], "components": [{"type": "Idle", "value": 0.5}]})";
    }
    return text + "]}";
}

std::unique_ptr<engine::Engine> makeEngine() {
    engine::setLogLevel(engine::LogLevel::Error);
    Idle::registerOnce();
    engine::EngineConfig config;
    auto e = std::make_unique<engine::Engine>(config);
    engine::installEngineSystems(*e);
    return e;
}

void BM_FrameOf1000Objects(benchmark::State& state) {
    auto e = makeEngine();
    e->loadSceneText(sceneOf(1000), "bench.json");
    // One untimed frame keeps first-frame work out of the loop.
    e->runFrame();
    for (auto _ : state) {
        e->runFrame();
    }
}
BENCHMARK(BM_FrameOf1000Objects)->Unit(benchmark::kMicrosecond);

void BM_Load1000ObjectScene(benchmark::State& state) {
    auto e = makeEngine();
    const std::string text = sceneOf(1000);
    for (auto _ : state) {
        e->loadSceneText(text, "bench.json");
    }
}
BENCHMARK(BM_Load1000ObjectScene)->Unit(benchmark::kMillisecond);

} // namespace
