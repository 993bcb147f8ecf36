// A test component that writes every engine call it receives into a shared journal, so tests
// can check the order of the lifecycle by reading the journal.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/runtime/Engine.h"

#include <string>
#include <vector>

namespace testing_support {

class Probe : public engine::Component {
  public:
    std::string label;
    int value = 0;
    engine::Link<engine::Object> other;
    engine::Link<engine::Object> spawnInStart; ///< a template copied during the start step
    std::vector<engine::Link<engine::Object>> others;
    int calls = 0;
    int valueSeenAtStart = -1;
    int hits = 0; ///< play state: counted while the game runs, never set from data

    static std::vector<std::string>& journal() {
        static std::vector<std::string> entries;
        return entries;
    }
    static engine::Link<engine::Object>& classWideLink() {
        static engine::Link<engine::Object> link;
        return link;
    }
    static int classWideCounter;

    void awake() override { note("awake"); }
    void start() override {
        note("start");
        valueSeenAtStart = value;
        if (auto* t = spawnInStart.get()) {
            engine::Object& copy = world().instantiate(*t, {1, 2, 0});
            // Fields set right after the copy call must be visible to the copy's start step.
            copy.getComponent<Probe>()->value = 42;
        }
    }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixed"); }
    void onDestroy() override { note("destroy"); }
    void ping() {
        ++calls;
        note("ping");
    }
    void pingWith(int n) {
        calls += n;
        note("ping" + std::to_string(n));
    }

    static void reflect(engine::TypeBuilder<Probe> t) {
        t.field("label", &Probe::label)
            .field("value", &Probe::value)
            .field("other", &Probe::other)
            .field("others", &Probe::others)
            .field("spawnInStart", &Probe::spawnInStart)
            .field("calls", &Probe::calls)
            .runtimeState("hits", &Probe::hits)
            .staticField("classWideCounter", &Probe::classWideCounter)
            .method("ping", &Probe::ping)
            .method("pingWith", &Probe::pingWith);
    }
    static void registerOnce() {
        static bool done = false;
        if (!done) {
            done = true;
            reflect(engine::TypeRegistry::instance().add<Probe>("Probe"));
        }
    }

  private:
    void note(const std::string& what) {
        journal().push_back(what + ":" + (label.empty() ? object().name() : label));
    }
};

inline int Probe::classWideCounter = 0;

/// Index of an entry in the journal, or -1.
inline int journalIndex(const std::string& entry) {
    const auto& j = Probe::journal();
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (j[i] == entry) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

inline int journalCount(const std::string& entry) {
    int n = 0;
    for (const auto& e : Probe::journal()) {
        n += e == entry;
    }
    return n;
}

} // namespace testing_support
