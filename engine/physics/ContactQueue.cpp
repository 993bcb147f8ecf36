#include "engine/physics/ContactQueue.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

/// Removed objects are gone for contacts from the moment their removal is requested, and
/// hidden ones take no part.
bool takesPart(const Object& o) {
    return o.activeInHierarchy() && !o.removalRequested();
}

} // namespace

void ContactQueue::add(Collider* a, Collider* b, bool begin, bool trigger) {
    if (!a || !b) {
        return;
    }
    pending_.push_back({Link<Collider>(a), Link<Collider>(b), begin, trigger});
}

void ContactQueue::deliver() {
    delivering_.clear();
    delivering_.swap(pending_);
    for (const Record& r : delivering_) {
        Collider* a = r.a.get();
        Collider* b = r.b.get();
        if (!a || !b || !takesPart(a->object()) || !takesPart(b->object())) {
            continue;
        }
        if (r.trigger) {
            // Overlaps have no end call: a trigger only says that something came in.
            if (r.begin) {
                tell(*a, *b, Call::TriggerEnter);
                tell(*b, *a, Call::TriggerEnter);
            }
            continue;
        }
        const Call call = r.begin ? Call::CollisionEnter : Call::CollisionExit;
        tell(*a, *b, call);
        tell(*b, *a, call);
    }
    delivering_.clear();
}

void ContactQueue::tell(Collider& receiver, Collider& other, Call call) {
    Object& own = receiver.object();
    tellObject(own, other, call);
    // A hit on a child hit box is news for the fighter as a whole: its controller sits on the
    // body's object.
    if (Rigidbody2D* body = receiver.attachedBody()) {
        if (&body->object() != &own) {
            tellObject(body->object(), other, call);
        }
    }
}

void ContactQueue::tellObject(Object& object, Collider& other, Call call) {
    const Contact contact{&other, &other.object()};
    // By index: a handler may add components to the object it is told about.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        // Checked before every call: an earlier handler may have hidden or removed the receiver.
        // The other side still counts for this one contact even if a handler removed it, so
        // both sides hear of a hit whichever of them Box2D happened to list first.
        if (!takesPart(object)) {
            return;
        }
        Component* c = object.components()[i].get();
        if (!c->started()) {
            continue;
        }
        switch (call) {
        case Call::CollisionEnter:
            c->onCollisionEnter(contact);
            break;
        case Call::CollisionExit:
            c->onCollisionExit(contact);
            break;
        case Call::TriggerEnter:
            c->onTriggerEnter(contact);
            break;
        }
    }
}

} // namespace engine
