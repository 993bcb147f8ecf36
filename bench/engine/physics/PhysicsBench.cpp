// A fight-like physics world stepped through the engine and the same bodies stepped in a bare
// Box2D world, side by side in one loop: two fighters of five colliders each (a solid body
// box and four trigger hit boxes on children), a floor, two walls and N projectiles (trigger
// boxes on dynamic bodies) flying back and forth through the fighters.
//
// The engine side is one physics step as the engine runs it: the components' physics-step
// calls, then PhysicsSystem::physicsStep (syncing, Box2D's step, writing back, delivering
// contacts). The bare side is b2World::Step with a listener that keeps the contacts.
// Counters: engine_us and bare_us per step, ratio = engine / bare, and the cost per projectile
// over the N = 0 world, in each world and added by the engine (filled in when the N = 0 case
// ran first, as it does by default).
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Modules.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kFlipEvery = 120; // steps between projectile turnarounds
constexpr float kProjectileSpeed = 6.0f;

/// What a fighter's controller does with a hit in the bench: count it.
class HitCounter : public engine::Component {
  public:
    int hits = 0;
    void onTriggerEnter(const engine::Contact&) override { ++hits; }
    void onCollisionEnter(const engine::Contact&) override {}
    static void registerOnce() {
        static bool done = false;
        if (!done) {
            done = true;
            engine::TypeRegistry::instance().add<HitCounter>("HitCounter");
        }
    }
};

struct Projectile {
    float x, y, vx;
};

/// Where the projectiles start and which way they fly; the same in both worlds.
std::vector<Projectile> projectiles(int n) {
    std::vector<Projectile> out;
    for (int i = 0; i < n; ++i) {
        const float x = -8.0f + 16.0f * static_cast<float>((i * 37) % 101) / 100.0f;
        const float y = 0.3f + 2.5f * static_cast<float>((i * 53) % 97) / 96.0f;
        out.push_back({x, y, (i % 2 ? 1.0f : -1.0f) * kProjectileSpeed});
    }
    return out;
}

struct HitBox {
    const char* name;
    float x, y;
};
constexpr HitBox kHitBoxes[] = {
    {"FistL", -0.6f, 0.5f}, {"FistR", 0.6f, 0.5f}, {"FootL", -0.3f, -0.8f}, {"FootR", 0.3f, -0.8f}};

// --- The engine's world ------------------------------------------------------------------------

std::string num(float v) {
    return std::to_string(v);
}

std::string fighterJson(const std::string& name, float x) {
    std::string children;
    for (const HitBox& h : kHitBoxes) {
        children += (children.empty() ? "" : ",") + std::string(R"({"name": ")") + h.name +
                    R"(", "position": [)" + num(h.x) + ", " + num(h.y) +
                    R"(], "components": [{"type": "BoxCollider2D", "size": [0.3, 0.3],
                      "isTrigger": true}]})";
    }
    return R"({"name": ")" + name + R"(", "position": [)" + num(x) +
           R"(, 1.015], "components": [
               {"type": "Rigidbody2D", "mass": 70, "fixedRotation": true},
               {"type": "BoxCollider2D", "size": [0.8, 2]}, {"type": "HitCounter"}],
             "children": [)" +
           children + "]}";
}

std::string staticBoxJson(const std::string& name, float x, float y, float w, float h) {
    return R"({"name": ")" + name + R"(", "position": [)" + num(x) + ", " + num(y) +
           R"(], "components": [{"type": "BoxCollider2D", "size": [)" + num(w) + ", " + num(h) +
           "]}]}";
}

std::string sceneJson(const std::vector<Projectile>& shots) {
    std::string objects = fighterJson("Red", -2.0f) + "," + fighterJson("Blue", 2.0f) + "," +
                          staticBoxJson("Floor", 0, -0.5f, 20, 1) + "," +
                          staticBoxJson("WallL", -10, 5, 1, 10) + "," +
                          staticBoxJson("WallR", 10, 5, 1, 10);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        objects += R"(, {"name": "Bolt)" + std::to_string(i) + R"(", "position": [)" +
                   num(shots[i].x) + ", " + num(shots[i].y) + R"(], "components": [
                       {"type": "Rigidbody2D", "gravityScale": 0},
                       {"type": "BoxCollider2D", "size": [0.2, 0.2], "isTrigger": true}]})";
    }
    return R"({"scene": "PhysicsBench", "objects": [)" + objects + "]}";
}

struct EngineWorld {
    std::unique_ptr<engine::Engine> game;
    engine::PhysicsSystem* physics = nullptr;
    std::vector<engine::Rigidbody2D*> bolts;

    explicit EngineWorld(const std::vector<Projectile>& shots) {
        engine::setLogLevel(engine::LogLevel::Error);
        HitCounter::registerOnce();
        game = std::make_unique<engine::Engine>(engine::EngineConfig{});
        engine::installEngineSystems(*game);
        game->loadSceneText(sceneJson(shots), "PhysicsBench.json");
        physics = game->system<engine::PhysicsSystem>();
        for (std::size_t i = 0; i < shots.size(); ++i) {
            auto* rb =
                game->world().find("Bolt" + std::to_string(i))->getComponent<engine::Rigidbody2D>();
            rb->setVelocity({shots[i].vx, 0});
            bolts.push_back(rb);
        }
        game->runFrame(); // start steps, fixtures
    }
    void step() {
        game->world().runFixedUpdates();
        physics->physicsStep(*game, kStep);
    }
    void flip() {
        for (auto* rb : bolts) {
            rb->setVelocity(rb->velocity() * -1.0f);
        }
    }
};

// --- The bare Box2D world ----------------------------------------------------------------------

class KeepContacts final : public b2ContactListener {
  public:
    struct Pair {
        b2Fixture* a;
        b2Fixture* b;
        bool begin;
    };
    std::vector<Pair> pairs;
    void BeginContact(b2Contact* c) override {
        pairs.push_back({c->GetFixtureA(), c->GetFixtureB(), true});
    }
    void EndContact(b2Contact* c) override {
        pairs.push_back({c->GetFixtureA(), c->GetFixtureB(), false});
    }
};

class NoTriggerPairs final : public b2ContactFilter {
  public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return !(a->IsSensor() && b->IsSensor()) && b2ContactFilter::ShouldCollide(a, b);
    }
};

struct BareWorld {
    b2World world{b2Vec2(0.0f, -9.81f)};
    KeepContacts contacts;
    NoTriggerPairs filter;
    std::vector<b2Body*> bolts;

    explicit BareWorld(const std::vector<Projectile>& shots) {
        world.SetAllowSleeping(false);
        world.SetContactListener(&contacts);
        world.SetContactFilter(&filter);
        addStatic(0, -0.5f, 20, 1);
        addStatic(-10, 5, 1, 10);
        addStatic(10, 5, 1, 10);
        addFighter(-2.0f);
        addFighter(2.0f);
        for (const Projectile& p : shots) {
            b2Body* b = addBody(b2_dynamicBody, p.x, p.y);
            b->SetGravityScale(0.0f);
            addBox(b, 0.2f, 0.2f, 0, 0, true);
            b->SetLinearVelocity(b2Vec2(p.vx, 0.0f));
            bolts.push_back(b);
        }
        step();
    }
    b2Body* addBody(b2BodyType type, float x, float y) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(x, y);
        def.allowSleep = false;
        return world.CreateBody(&def);
    }
    void addBox(b2Body* body, float w, float h, float x, float y, bool sensor) {
        b2PolygonShape shape;
        shape.SetAsBox(0.5f * w, 0.5f * h, b2Vec2(x, y), 0.0f);
        b2FixtureDef def;
        def.shape = &shape;
        def.density = sensor ? 0.0f : 1.0f;
        def.isSensor = sensor;
        body->CreateFixture(&def);
    }
    void addStatic(float x, float y, float w, float h) {
        addBox(addBody(b2_staticBody, x, y), w, h, 0, 0, false);
    }
    void addFighter(float x) {
        b2Body* b = addBody(b2_dynamicBody, x, 1.015f);
        b->SetFixedRotation(true);
        addBox(b, 0.8f, 2.0f, 0, 0, false);
        for (const HitBox& h : kHitBoxes) {
            addBox(b, 0.3f, 0.3f, h.x, h.y, true);
        }
        b2MassData md;
        b->GetMassData(&md);
        md.mass = 70.0f;
        b->SetMassData(&md);
    }
    void step() {
        contacts.pairs.clear();
        world.Step(kStep, 8, 3);
    }
    void flip() {
        for (b2Body* b : bolts) {
            b->SetLinearVelocity(-b->GetLinearVelocity());
        }
    }
};

// --- The benchmarks ------------------------------------------------------------------------

struct Measured {
    double engineUs = 0.0;
    double bareUs = 0.0;
};
std::map<int, Measured>& measured() {
    static std::map<int, Measured> m;
    return m;
}

void BM_FightWorldStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto shots = projectiles(n);
    EngineWorld engineWorld(shots);
    BareWorld bareWorld(shots);
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0.0;
    double bareSeconds = 0.0;
    long steps = 0;
    for (auto _ : state) {
        if (++steps % kFlipEvery == 0) {
            engineWorld.flip();
            bareWorld.flip();
        }
        const auto t0 = Clock::now();
        bareWorld.step();
        const auto t1 = Clock::now();
        engineWorld.step();
        const auto t2 = Clock::now();
        const double bare = std::chrono::duration<double>(t1 - t0).count();
        const double eng = std::chrono::duration<double>(t2 - t1).count();
        bareSeconds += bare;
        engineSeconds += eng;
        state.SetIterationTime(eng);
    }
    const double engineUs = 1e6 * engineSeconds / static_cast<double>(steps);
    const double bareUs = 1e6 * bareSeconds / static_cast<double>(steps);
    state.counters["engine_us"] = engineUs;
    state.counters["bare_us"] = bareUs;
    state.counters["ratio"] = engineUs / bareUs;
    measured()[n] = {engineUs, bareUs};
    auto base = measured().find(0);
    if (n > 0 && base != measured().end()) {
        state.counters["engine_ns_per_bolt"] = 1e3 * (engineUs - base->second.engineUs) / n;
        state.counters["bare_ns_per_bolt"] = 1e3 * (bareUs - base->second.bareUs) / n;
        // What the engine adds per projectile on top of Box2D's own cost.
        state.counters["added_ns_per_bolt"] =
            1e3 * ((engineUs - bareUs) - (base->second.engineUs - base->second.bareUs)) / n;
    }
    state.SetLabel(
        "hits heard: " +
        std::to_string(engineWorld.game->world().find("Red")->getComponent<HitCounter>()->hits));
}
BENCHMARK(BM_FightWorldStep)
    ->Arg(0)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

/// The whole engine frame around the step, for scale (input, starts, updates, systems).
void BM_FightWorldFrame(benchmark::State& state) {
    const auto shots = projectiles(static_cast<int>(state.range(0)));
    EngineWorld engineWorld(shots);
    long steps = 0;
    for (auto _ : state) {
        if (++steps % kFlipEvery == 0) {
            engineWorld.flip();
        }
        engineWorld.game->runFrame();
    }
}
BENCHMARK(BM_FightWorldFrame)->Arg(0)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
