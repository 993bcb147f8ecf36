// The headless fight frame against its floor: the real fight (the autoplay bot against the
// computer, as BM_AutoplayFightFrame plays it) beside a bare Box2D world holding the same
// bodies and boxes, stepped as the engine steps its own (same gravity, iterations, sleeping
// off, triggers never meeting), in interleaved rounds of one process.
//
// The bare world is a copy of the fight's physics taken once the fighting has begun: every
// body with its type, place, speed, mass and settings, every collider in the world with its
// box and trigger flag, on its body or on a static body of its own. It does no game work: it
// is what a frame costs at the least.
//
// Counters: frame_us (the whole fight frame), bare_us (one bare step), ratio (the median of
// the rounds' ratios). Target: ratio at most 1.25.
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/fight/GameManager.h"
#include "support/FightGame.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <chrono>
#include <map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class NoTriggerPairs final : public b2ContactFilter {
  public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return !(a->IsSensor() && b->IsSensor()) && b2ContactFilter::ShouldCollide(a, b);
    }
};

class KeepContacts final : public b2ContactListener {
  public:
    int begun = 0;
    int ended = 0;
    void BeginContact(b2Contact*) override { ++begun; }
    void EndContact(b2Contact*) override { ++ended; }
};

b2BodyType bodyTypeOf(const engine::Rigidbody2D& rb) {
    if (rb.bodyType() == "kinematic") {
        return b2_kinematicBody;
    }
    return rb.bodyType() == "static" ? b2_staticBody : b2_dynamicBody;
}

/// The fight's bodies and boxes, copied into a world of their own.
struct BareFightWorld {
    b2World world{b2Vec2(0.0f, -9.81f)};
    NoTriggerPairs filter;
    KeepContacts contacts;
    int velocityIterations = 8;
    int positionIterations = 3;
    int bodies = 0;
    int boxes = 0;

    explicit BareFightWorld(engine::Engine& fight) {
        const auto* physics = fight.system<engine::PhysicsSystem>();
        world.SetGravity(b2Vec2(physics->gravity().x, physics->gravity().y));
        velocityIterations = physics->velocityIterations();
        positionIterations = physics->positionIterations();
        world.SetAllowSleeping(false);
        world.SetContactFilter(&filter);
        world.SetContactListener(&contacts);
        std::map<const engine::Rigidbody2D*, b2Body*> copies;
        for (engine::Component* c : fight.world().components()) {
            auto* rb = dynamic_cast<engine::Rigidbody2D*>(c);
            if (!rb || !rb->inWorld() || !rb->object().activeInHierarchy()) {
                continue;
            }
            b2BodyDef def;
            def.type = bodyTypeOf(*rb);
            def.position.Set(rb->position().x, rb->position().y);
            def.linearVelocity.Set(rb->velocity().x, rb->velocity().y);
            def.fixedRotation = rb->fixedRotation();
            def.gravityScale = rb->gravityScale();
            def.linearDamping = rb->linearDamping();
            def.angularDamping = rb->angularDamping();
            def.allowSleep = false;
            copies[rb] = world.CreateBody(&def);
            ++bodies;
        }
        for (engine::Component* c : fight.world().components()) {
            auto* box = dynamic_cast<engine::BoxCollider2D*>(c);
            if (!box || !box->inWorld() || !box->enabled()) {
                continue;
            }
            const engine::Placement at = box->object().placement();
            const auto owner = copies.find(box->attachedBody());
            b2Body* body = owner != copies.end() ? owner->second : nullptr;
            if (!body) {
                b2BodyDef def;
                def.position.Set(at.tx, at.ty);
                body = world.CreateBody(&def);
                ++bodies;
            }
            engine::Vec2 corners[4];
            box->outline(corners);
            b2Vec2 points[4];
            for (int i = 0; i < 4; ++i) {
                const engine::Vec2 w = at.apply(corners[i]);
                points[i] = body->GetLocalPoint(b2Vec2(w.x, w.y));
            }
            b2PolygonShape shape;
            shape.Set(points, 4);
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.isSensor = box->isTrigger;
            fixture.density = box->isTrigger ? 0.0f : 1.0f;
            fixture.friction = box->friction;
            fixture.restitution = box->restitution;
            body->CreateFixture(&fixture);
            ++boxes;
        }
        for (const auto& [rb, body] : copies) {
            if (body->GetType() == b2_dynamicBody) {
                b2MassData mass;
                body->GetMassData(&mass);
                mass.mass = rb->mass();
                body->SetMassData(&mass);
            }
        }
    }
    void step() { world.Step(1.0f / 60.0f, velocityIterations, positionIterations); }
};

bool fightOver(engine::Engine& e) {
    engine::Object* o = e.world().findPath("/GameManager");
    game::GameManager* m = o ? o->getComponent<game::GameManager>() : nullptr;
    return !m || game::GameManager::gameEnd || m->t >= 180.0f;
}

void BM_FightFrameAgainstBareBox2D(benchmark::State& state) {
    constexpr int kRoundFrames = 500;
    auto fight = bench_support::makeFightGame(1);
    if (!bench_support::startFight(*fight)) {
        state.SkipWithError("the fight scene does not load");
        return;
    }
    // Into the fighting, so both fighters stand on the floor with their hit boxes out.
    for (int i = 0; i < 90; ++i) {
        fight->runFrame();
    }
    BareFightWorld bare(*fight);
    std::uint64_t seed = 1;
    std::vector<double> ratios;
    double frameSeconds = 0.0;
    double bareSeconds = 0.0;
    long frames = 0;
    for (auto _ : state) {
        double roundFrame = 0.0;
        double roundBare = 0.0;
        for (int i = 0; i < kRoundFrames; ++i) {
            if (fightOver(*fight)) {
                state.PauseTiming();
                fight->random().setSeed(++seed);
                bench_support::startFight(*fight);
                state.ResumeTiming();
            }
            const auto t0 = Clock::now();
            fight->runFrame();
            const auto t1 = Clock::now();
            bare.step();
            const auto t2 = Clock::now();
            roundFrame += std::chrono::duration<double>(t1 - t0).count();
            roundBare += std::chrono::duration<double>(t2 - t1).count();
        }
        ratios.push_back(roundFrame / roundBare);
        frameSeconds += roundFrame;
        bareSeconds += roundBare;
        frames += kRoundFrames;
        state.SetIterationTime(roundFrame);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["frame_us"] = 1e6 * frameSeconds / static_cast<double>(frames);
    state.counters["bare_us"] = 1e6 * bareSeconds / static_cast<double>(frames);
    state.counters["ratio"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
    state.counters["bodies"] = bare.bodies;
    state.counters["boxes"] = bare.boxes;
}
BENCHMARK(BM_FightFrameAgainstBareBox2D)
    ->UseManualTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

} // namespace
