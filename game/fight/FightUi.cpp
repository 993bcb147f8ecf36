/*
 * Stateless helpers that resolve a link at each call and do nothing, or answer false, when it is
 * empty, so callers need no checks of their own.
 */
#include "game/fight/FightUi.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace game::fightui {

void setShown(const engine::Link<engine::Object>& object, bool shown) {
    if (engine::Object* o = object.get()) {
        o->setActive(shown);
    }
}

bool isShown(const engine::Link<engine::Object>& object) {
    const engine::Object* o = object.get();
    return o && o->activeSelf();
}

void showPicture(const engine::Link<engine::Object>& object, const engine::Sprite* picture) {
    engine::Object* o = object.get();
    if (!o) {
        return;
    }
    // The UI image wins when an object carries both components; with neither, the call has no
    // effect.
    if (auto* image = o->getComponent<engine::Image>()) {
        image->sprite = picture;
    } else if (auto* sprite = o->getComponent<engine::SpriteRenderer>()) {
        sprite->sprite = picture;
    }
}

int listIndex(int index, std::size_t size, const std::string& what) {
    if (size == 0) {
        engine::logWarning(what + ": the list is empty, nothing is shown");
        return -1;
    }
    // The sign is tested before the cast, which would turn -1 into a huge number. With 3 entries,
    // 2 is kept, while 3 and -1 both give 0.
    if (index < 0 || static_cast<std::size_t>(index) >= size) {
        engine::logWarning(what + " " + std::to_string(index) + " is outside the list of " +
                           std::to_string(size) + "; using 0");
        return 0;
    }
    return index;
}

} // namespace game::fightui
