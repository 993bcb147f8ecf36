/*
 * Keeps one process-wide list of listeners, each paired with a link to its owning component, and
 * passes each announced hit to those whose owner still exists.
 */
#include "game/fight/HitEvents.h"

#include "engine/core/Component.h"

#include <algorithm>

namespace game {

std::vector<HitEvents::Entry>& HitEvents::entries() {
    static std::vector<Entry> all;
    return all;
}

void HitEvents::listen(engine::Component& owner, HitListener& listener) {
    // Removing first keeps a listener from being told twice; listening again moves it to the end
    // of the order.
    stopListening(listener);
    entries().push_back({engine::Link<engine::Component>(&owner), &listener});
}

void HitEvents::stopListening(const HitListener& listener) {
    auto& all = entries();
    // Entries whose owner has gone are swept out here too.
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&](const Entry& e) { return e.listener == &listener || !e.owner; }),
              all.end());
}

void HitEvents::announce(const HitEvent& hit) {
    // A copy: a listener may start or stop listening while it is told.
    const std::vector<Entry> now = entries();
    for (const Entry& e : now) {
        if (e.owner) {
            e.listener->onHit(hit);
        }
    }
}

} // namespace game
