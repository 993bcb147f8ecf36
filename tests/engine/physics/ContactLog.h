// A test component that writes down every contact call its object receives, with the other
// side's name, tag and collider and the frame it came in, and can remove either side when a
// trigger contact arrives (as a projectile hit does in the game).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct HeardContact {
    std::string kind; ///< "enter", "exit" or "trigger"
    std::string other;
    std::string otherTag;
    engine::Collider* collider = nullptr;
    std::uint64_t frame = 0;
};

class ContactLog : public engine::Component {
  public:
    bool destroyOtherOnTrigger = false;
    bool destroySelfOnTrigger = false;
    std::vector<HeardContact> heard;

    /// Calls that reached any log although its object's removal had been requested. Kept
    /// class-wide, because a removed object's log is gone by the time a test could read it.
    static int& callsWhileRemoved() {
        static int n = 0;
        return n;
    }

    void onCollisionEnter(const engine::Contact& c) override { note("enter", c); }
    void onCollisionExit(const engine::Contact& c) override { note("exit", c); }
    void onTriggerEnter(const engine::Contact& c) override {
        note("trigger", c);
        if (destroyOtherOnTrigger) {
            world().destroy(*c.object);
        }
        if (destroySelfOnTrigger) {
            world().destroy(object());
        }
    }

    int count(const std::string& kind) const {
        int n = 0;
        for (const auto& h : heard) {
            n += h.kind == kind;
        }
        return n;
    }
    /// "kind:other" for every call, in order: compact for EXPECT_EQ.
    std::vector<std::string> summary() const {
        std::vector<std::string> out;
        for (const auto& h : heard) {
            out.push_back(h.kind + ":" + h.other);
        }
        return out;
    }

    static void registerOnce() {
        static bool done = false;
        if (!done) {
            done = true;
            engine::TypeRegistry::instance()
                .add<ContactLog>("ContactLog")
                .field("destroyOtherOnTrigger", &ContactLog::destroyOtherOnTrigger)
                .field("destroySelfOnTrigger", &ContactLog::destroySelfOnTrigger);
        }
    }

  private:
    void note(const std::string& kind, const engine::Contact& c) {
        if (object().removalRequested()) {
            ++callsWhileRemoved();
        }
        heard.push_back(
            {kind, c.object->name(), c.object->tag(), c.collider, engine().time().frameCount});
    }
};

/// The ContactLog on the object at `path`, or null.
inline ContactLog* logAt(engine::Engine& e, const std::string& path) {
    engine::Object* o = e.world().findPath(path);
    return o ? o->getComponent<ContactLog>() : nullptr;
}

} // namespace testing_support
