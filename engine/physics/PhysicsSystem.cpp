#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactQueue.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

constexpr float kRadiansToDegrees = 180.0f / 3.14159265358979f;
// Box2D cannot build a polygon thinner than its linear slop; a collider scaled to nothing
// keeps this much.
constexpr float kMinHalfExtent = 0.005f;
// Differences below these are float rounding from writing the body back to its object, not
// code moving the object or animation moving a collider.
constexpr float kPositionTolerance = 1e-5f;
constexpr float kRotationTolerance = 1e-5f;
constexpr float kOutlineTolerance = 5e-5f;

Collider* colliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

bool takesPart(const Object& o) {
    return o.activeInHierarchy() && !o.removalRequested();
}

b2BodyType bodyTypeOf(const Rigidbody2D& body) {
    const std::string& name = body.bodyType();
    if (name == "dynamic") {
        return b2_dynamicBody;
    }
    if (name == "kinematic") {
        return b2_kinematicBody;
    }
    if (name == "static") {
        return b2_staticBody;
    }
    logOnce("bodyType:" + name, LogLevel::Warning,
            "unknown bodyType '" + name + "' on '" + body.object().path() +
                "' (dynamic, kinematic or static); using dynamic");
    return b2_dynamicBody;
}

bool differs(float a, float b, float tolerance) {
    return std::fabs(a - b) > tolerance * std::max(1.0f, std::fabs(a));
}

/// The rotation of a placement as cosine and sine, without trigonometry: the mirroring goes
/// into the x scale, as Placement::angle() has it.
b2Rot rotationOf(const Placement& p) {
    const float sx = std::sqrt(p.a * p.a + p.b * p.b);
    b2Rot r;
    if (sx < 1e-12f) {
        r.SetIdentity();
        return r;
    }
    const float sign = p.mirrored() ? -1.0f : 1.0f;
    r.c = sign * p.a / sx;
    r.s = sign * p.b / sx;
    return r;
}

/// Whether the object's placement and the Box2D body have parted: code moved the object.
bool placementDiffers(const Placement& p, const b2Rot& rotation, const b2Transform& xf) {
    return differs(p.tx, xf.p.x, kPositionTolerance) || differs(p.ty, xf.p.y, kPositionTolerance) ||
           std::fabs(rotation.c - xf.q.c) > kRotationTolerance ||
           std::fabs(rotation.s - xf.q.s) > kRotationTolerance;
}

/// Fills a Box2D polygon from four corners in body space. A rectangle (the usual case, also
/// when mirrored or turned) goes through SetAsBox, which is cheap and never fails; only a
/// sheared outline (a rotated child under a non-uniformly scaled parent) needs the hull.
void buildShape(b2PolygonShape& shape, const Vec2 (&c)[4]) {
    const b2Vec2 e1(c[1].x - c[0].x, c[1].y - c[0].y);
    const b2Vec2 e2(c[3].x - c[0].x, c[3].y - c[0].y);
    const float l1 = e1.Length();
    const float l2 = e2.Length();
    const b2Vec2 centre(0.25f * (c[0].x + c[1].x + c[2].x + c[3].x),
                        0.25f * (c[0].y + c[1].y + c[2].y + c[3].y));
    const bool rectangle = std::fabs(b2Dot(e1, e2)) <= 1e-4f * l1 * l2;
    const bool thin = l1 < 4.0f * kMinHalfExtent || l2 < 4.0f * kMinHalfExtent;
    if (rectangle || thin) {
        const float angle = l1 > 0.0f ? std::atan2(e1.y, e1.x) : 0.0f;
        shape.SetAsBox(std::max(0.5f * l1, kMinHalfExtent), std::max(0.5f * l2, kMinHalfExtent),
                       centre, angle);
        return;
    }
    const b2Vec2 points[4] = {
        {c[0].x, c[0].y}, {c[1].x, c[1].y}, {c[2].x, c[2].y}, {c[3].x, c[3].y}};
    shape.Set(points, 4);
}

/// Writes down the contacts Box2D reports; nothing of the game runs inside the step.
class ContactRecorder final : public b2ContactListener {
  public:
    explicit ContactRecorder(ContactQueue& queue) : queue_(queue) {}
    void BeginContact(b2Contact* contact) override { note(contact, true); }
    void EndContact(b2Contact* contact) override { note(contact, false); }

  private:
    void note(b2Contact* contact, bool begin) {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        queue_.add(colliderOf(a), colliderOf(b), begin, a->IsSensor() || b->IsSensor());
    }
    ContactQueue& queue_;
};

/// Two triggers never meet: fist against fist is not a hit for either fighter.
class TriggerPairFilter final : public b2ContactFilter {
  public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (a->IsSensor() && b->IsSensor()) {
            return false;
        }
        return b2ContactFilter::ShouldCollide(a, b);
    }
};

} // namespace

struct PhysicsSystem::Impl {
    Impl() : world(b2Vec2(0.0f, -9.81f)), recorder(contacts) {
        world.SetContactListener(&recorder);
        world.SetContactFilter(&filter);
        // A sleeping body never notices a fixture created next to it, so a hit box switched
        // on against a resting fighter would never report. Nothing sleeps.
        world.SetAllowSleeping(false);
    }

    ContactQueue contacts;
    b2World world;
    ContactRecorder recorder;
    TriggerPairFilter filter;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider*> colliders;
    std::unordered_map<const Object*, Rigidbody2D*> bodyByObject;
    /// Goes up whenever a body comes or goes, so colliders look for their owner again.
    std::uint64_t generation = 1;
    /// Goes up at every step (and every out-of-step sync), so placements are worked out anew.
    std::uint64_t stamp = 0;
};

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {}

PhysicsSystem::~PhysicsSystem() {
    // The Box2D world takes every body and fixture with it; components that outlive the
    // system must not reach for them.
    for (Rigidbody2D* body : impl_->bodies) {
        body->system_ = nullptr;
        body->body_ = nullptr;
    }
    for (Collider* c : impl_->colliders) {
        c->system_ = nullptr;
        c->fixture_ = nullptr;
        c->host_ = nullptr;
        c->staticBody_ = nullptr;
    }
}

void PhysicsSystem::setGravity(Vec2 gravity) {
    gravity_ = gravity;
    impl_->world.SetGravity(b2Vec2(gravity.x, gravity.y));
}

void PhysicsSystem::setIterations(int velocity, int position) {
    velocityIterations_ = std::max(1, velocity);
    positionIterations_ = std::max(1, position);
}

std::size_t PhysicsSystem::worldBodyCount() const {
    return static_cast<std::size_t>(impl_->world.GetBodyCount());
}

void PhysicsSystem::sceneLoaded(EngineContext&) {
    // Whatever the old scene's removal reported concerns objects that are gone.
    impl_->contacts.clear();
}

// --- Stepping -------------------------------------------------------------------------------

void PhysicsSystem::physicsStep(EngineContext&, float dt) {
    prepareStep();
    impl_->world.Step(dt, velocityIterations_, positionIterations_);
    for (Rigidbody2D* body : impl_->bodies) {
        writeBack(*body);
    }
    // The world is unlocked now: handlers may remove and create bodies and fixtures.
    impl_->contacts.deliver();
}

void PhysicsSystem::prepareStep() {
    ++impl_->stamp;
    for (Rigidbody2D* body : impl_->bodies) {
        syncBody(*body);
    }
    for (Collider* c : impl_->colliders) {
        refreshCollider(*c);
    }
    for (Rigidbody2D* body : impl_->bodies) {
        if (body->geometryMoved_) {
            body->geometryMoved_ = false;
            // Setting the transform it already has makes Box2D refresh the fixtures' bounds
            // now and look for new contacts at the start of the step.
            body->body_->SetTransform(body->body_->GetPosition(), body->body_->GetAngle());
        }
    }
}

const Placement& PhysicsSystem::frameOf(Rigidbody2D& body) {
    if (body.frameStamp_ != impl_->stamp) {
        body.frameStamp_ = impl_->stamp;
        body.frame_ = body.object().placement();
    }
    return body.frame_;
}

void PhysicsSystem::syncBody(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    if (!b) {
        return;
    }
    // Hidden or on its way out: out of the world at once, so it stops colliding.
    if (!takesPart(rb.object())) {
        if (b->IsEnabled()) {
            b->SetEnabled(false);
        }
        return;
    }
    const Placement& frame = frameOf(rb);
    const b2Rot rotation = rotationOf(frame);
    const bool wasOut = !b->IsEnabled();
    if (wasOut) {
        b->SetEnabled(true);
    }
    if (wasOut || placementDiffers(frame, rotation, b->GetTransform())) {
        b->SetTransform(b2Vec2(frame.tx, frame.ty), frame.angle());
    }
}

void PhysicsSystem::writeBack(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) {
        return;
    }
    Object& o = rb.object();
    Transform& t = o.transform();
    const b2Vec2 p = b->GetPosition();
    const float angle = b->GetAngle();
    if (!o.parent()) {
        t.position.x = p.x;
        t.position.y = p.y;
        if (!rb.fixedRotation()) {
            t.rotation.z = angle * kRadiansToDegrees;
        }
        return;
    }
    const Placement parent = o.parent()->placement();
    const Vec2 local = parent.inverse({p.x, p.y});
    t.position.x = local.x;
    t.position.y = local.y;
    if (!rb.fixedRotation()) {
        // Under a mirrored parent a turn to the left shows as a turn to the right.
        const float parentAngle = parent.angle();
        const float turn = parent.mirrored() ? parentAngle - angle : angle - parentAngle;
        t.rotation.z = turn * kRadiansToDegrees;
    }
}

// --- Bodies ---------------------------------------------------------------------------------

void PhysicsSystem::addBody(Rigidbody2D& rb) {
    if (rb.system_) {
        return;
    }
    rb.system_ = this;
    rb.index_ = impl_->bodies.size();
    impl_->bodies.push_back(&rb);
    impl_->bodyByObject.emplace(&rb.object(), &rb); // the first body on an object counts
    ++impl_->generation;

    const Placement p = rb.object().placement();
    b2BodyDef def;
    def.type = bodyTypeOf(rb);
    def.position.Set(p.tx, p.ty);
    def.angle = p.angle();
    def.linearVelocity.Set(rb.pendingVelocity_.x, rb.pendingVelocity_.y);
    def.fixedRotation = rb.fixedRotation();
    def.gravityScale = rb.gravityScale();
    def.linearDamping = rb.linearDamping();
    def.angularDamping = rb.angularDamping();
    def.allowSleep = false;
    def.enabled = takesPart(rb.object());
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
    rb.body_ = impl_->world.CreateBody(&def);
    applyMass(rb);
}

void PhysicsSystem::removeBody(Rigidbody2D& rb) {
    if (rb.system_ != this) {
        return;
    }
    if (rb.body_) {
        // The fixtures go with the body; their colliders must not keep pointing at them.
        for (b2Fixture* f = rb.body_->GetFixtureList(); f; f = f->GetNext()) {
            Collider* c = colliderOf(f);
            c->fixture_ = nullptr;
            c->host_ = nullptr;
        }
        impl_->world.DestroyBody(rb.body_);
        rb.body_ = nullptr;
    }
    auto it = impl_->bodyByObject.find(&rb.object());
    if (it != impl_->bodyByObject.end() && it->second == &rb) {
        impl_->bodyByObject.erase(it);
    }
    auto& list = impl_->bodies;
    list[rb.index_] = list.back();
    list[rb.index_]->index_ = rb.index_;
    list.pop_back();
    rb.system_ = nullptr;
    ++impl_->generation;
}

void PhysicsSystem::applyBodyType(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    const b2BodyType type = bodyTypeOf(rb);
    if (!b || type == b->GetType()) {
        return;
    }
    b->SetType(type);
    if (type == b2_kinematicBody) {
        // Made kinematic, a body holds still until code moves it.
        b->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        b->SetAngularVelocity(0.0f);
    }
    applyMass(rb); // Box2D gives kinematic and static bodies no mass, and a dynamic one its own
}

void PhysicsSystem::applyMass(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    if (b->GetType() != b2_dynamicBody) {
        return; // Box2D gives kinematic and static bodies no mass
    }
    // Fixtures carry no density of their own: the body's mass is the `mass` field, spread
    // over the solid outlines (hit boxes weigh nothing). A body of triggers only (a
    // projectile) spreads it over those.
    bool anySolid = false;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        anySolid = anySolid || !f->IsSensor();
    }
    float shapeMass = 0.0f;
    b2Vec2 moment(0.0f, 0.0f);
    float inertia = 0.0f;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        if (anySolid && f->IsSensor()) {
            continue;
        }
        b2MassData md;
        f->GetShape()->ComputeMass(&md, 1.0f);
        shapeMass += md.mass;
        moment += md.mass * md.center;
        inertia += md.I;
    }
    b2MassData data;
    data.mass = rb.mass() > 0.0f ? rb.mass() : 1.0f;
    if (shapeMass > 0.0f) {
        data.center = (1.0f / shapeMass) * moment;
        data.I = inertia * (data.mass / shapeMass);
    } else {
        data.center.SetZero();
        data.I = 0.0f;
    }
    b->SetMassData(&data);
}

// --- Colliders ------------------------------------------------------------------------------

void PhysicsSystem::addCollider(Collider& c) {
    if (c.system_) {
        return;
    }
    c.system_ = this;
    c.index_ = impl_->colliders.size();
    c.ownerGeneration_ = 0;
    impl_->colliders.push_back(&c);
    // The fixture is made at the next step, when every body of a freshly built tree exists.
}

void PhysicsSystem::removeCollider(Collider& c) {
    if (c.system_ != this) {
        return;
    }
    dropFixture(c);
    dropStaticBody(c);
    auto& list = impl_->colliders;
    list[c.index_] = list.back();
    list[c.index_]->index_ = c.index_;
    list.pop_back();
    c.system_ = nullptr;
    c.owner_.reset();
}

void PhysicsSystem::syncCollider(Collider& c) {
    if (c.system_ != this) {
        return;
    }
    ++impl_->stamp; // outside a step, placements may have changed since the last one
    refreshCollider(c);
}

Rigidbody2D* PhysicsSystem::findOwner(Collider& c) {
    const Object* parent = c.object().parent();
    if (c.ownerGeneration_ == impl_->generation && c.ownerLookupParent_ == parent) {
        return c.owner_.get();
    }
    c.ownerGeneration_ = impl_->generation;
    c.ownerLookupParent_ = parent;
    for (const Object* o = &c.object(); o; o = o->parent()) {
        auto it = impl_->bodyByObject.find(o);
        if (it != impl_->bodyByObject.end()) {
            return it->second;
        }
    }
    return nullptr;
}

void PhysicsSystem::dropFixture(Collider& c) {
    if (!c.fixture_) {
        return;
    }
    // Destroying the fixture ends its contacts now (the ends are delivered after the next
    // step), and a fixture made later starts them afresh. Filtering it out instead would end
    // one step late and begin two steps late.
    c.host_->DestroyFixture(c.fixture_);
    c.fixture_ = nullptr;
    c.host_ = nullptr;
    if (Rigidbody2D* owner = c.owner_.get(); owner && owner->body_) {
        applyMass(*owner);
    }
}

void PhysicsSystem::dropStaticBody(Collider& c) {
    if (!c.staticBody_) {
        return;
    }
    if (c.host_ == c.staticBody_) {
        dropFixture(c);
    }
    impl_->world.DestroyBody(c.staticBody_);
    c.staticBody_ = nullptr;
}

void PhysicsSystem::refreshCollider(Collider& c) {
    Object& o = c.object();
    Rigidbody2D* owner = findOwner(c);
    if (owner != c.owner_.get()) {
        dropFixture(c);
        c.owner_ = owner;
    }
    if (owner) {
        dropStaticBody(c);
    }
    if (!c.enabled_ || !takesPart(o) || (owner && !owner->body_)) {
        dropFixture(c);
        return;
    }

    // The frame the fixture is expressed in: the body's object, or the collider's own object
    // for a static collider.
    Placement own;
    const Placement* frame = nullptr;
    b2Body* host = nullptr;
    if (owner) {
        frame = &frameOf(*owner);
        host = owner->body_;
    } else {
        own = o.placement();
        frame = &own;
    }
    const b2Rot rotation = rotationOf(*frame);
    if (!owner) {
        if (!c.staticBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position.Set(frame->tx, frame->ty);
            def.angle = frame->angle();
            c.staticBody_ = impl_->world.CreateBody(&def);
        } else if (placementDiffers(*frame, rotation, c.staticBody_->GetTransform())) {
            c.staticBody_->SetTransform(b2Vec2(frame->tx, frame->ty), frame->angle());
        }
        host = c.staticBody_;
    }

    // The collider's placement relative to the frame, through the cheapest route.
    Placement placed;
    if (!owner || &owner->object() == &o) {
        placed = *frame;
    } else if (o.parent() == &owner->object()) {
        placed = frame->then(o.ownPlacement());
    } else {
        placed = o.placement();
    }
    Vec2 corners[4];
    c.outline(corners);
    bool moved = false;
    for (int i = 0; i < 4; ++i) {
        const Vec2 w = placed.apply(corners[i]);
        const float dx = w.x - frame->tx;
        const float dy = w.y - frame->ty;
        corners[i] = {rotation.c * dx + rotation.s * dy, -rotation.s * dx + rotation.c * dy};
        moved = moved || std::fabs(corners[i].x - c.appliedCorners_[i].x) > kOutlineTolerance ||
                std::fabs(corners[i].y - c.appliedCorners_[i].y) > kOutlineTolerance;
    }

    if (!c.fixture_ || c.appliedTrigger_ != c.isTrigger || c.host_ != host) {
        dropFixture(c);
        b2PolygonShape shape;
        buildShape(shape, corners);
        b2FixtureDef def;
        def.shape = &shape;
        def.density = 0.0f; // the body's mass field decides (applyMass)
        def.friction = c.friction;
        def.restitution = c.restitution;
        def.isSensor = c.isTrigger;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
        c.fixture_ = host->CreateFixture(&def);
        c.host_ = host;
        std::copy(corners, corners + 4, c.appliedCorners_);
        c.appliedTrigger_ = c.isTrigger;
        c.appliedFriction_ = c.friction;
        c.appliedRestitution_ = c.restitution;
        if (owner) {
            applyMass(*owner);
        }
        return;
    }
    if (moved) {
        // Reshaping in place keeps the fixture's contacts: a hit box sliding along with its
        // limb stays in contact instead of ending and beginning every step.
        buildShape(*static_cast<b2PolygonShape*>(c.fixture_->GetShape()), corners);
        std::copy(corners, corners + 4, c.appliedCorners_);
        if (owner) {
            owner->geometryMoved_ = true;
            if (!c.isTrigger) {
                applyMass(*owner);
            }
        } else {
            host->SetTransform(host->GetPosition(), host->GetAngle());
        }
    }
    if (c.friction != c.appliedFriction_) {
        c.appliedFriction_ = c.friction;
        c.fixture_->SetFriction(c.friction);
    }
    if (c.restitution != c.appliedRestitution_) {
        c.appliedRestitution_ = c.restitution;
        c.fixture_->SetRestitution(c.restitution);
    }
}

} // namespace engine
