// Contacts found while the physics world steps, held until the step is over. Box2D forbids
// removing bodies or fixtures inside its callbacks, and game handlers do exactly that (a hit
// removes the projectile, spawns a spark), so the callbacks only write records here and the
// records are delivered once the world is unlocked.
#pragma once

#include "engine/core/Link.h"

#include <vector>

namespace engine {

class Collider;
class Object;

class ContactQueue {
  public:
    /// Notes a contact begin or end between two colliders; `trigger` if either is a trigger.
    void add(Collider* a, Collider* b, bool begin, bool trigger);
    /// Delivers everything noted so far. Contacts noted while delivering wait for the next call.
    void deliver();
    void clear() { pending_.clear(); }
    bool empty() const { return pending_.empty(); }

  private:
    struct Record {
        Link<Collider> a;
        Link<Collider> b;
        bool begin = true;
        bool trigger = false;
    };
    enum class Call { CollisionEnter, CollisionExit, TriggerEnter };

    /// Calls every started component of `receiver`'s object and of its body's object.
    static void tell(Collider& receiver, Collider& other, Call call);
    static void tellObject(Object& object, Collider& other, Call call);

    std::vector<Record> pending_;
    std::vector<Record> delivering_;
};

} // namespace engine
