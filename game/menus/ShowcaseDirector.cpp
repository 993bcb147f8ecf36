/*
 * Shows the fighters a page at a time, one to a spot. start() puts up page 0, update() adds frame
 * time to clock_ until nextPage() moves both the page and the arena on, and showPage() does all
 * the drawing. page_, arena_ and shown_ record what is on screen. showPage() reads arena_, so
 * arena_ has to be set before the call.
 */
#include "game/menus/ShowcaseDirector.h"

#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

int ShowcaseDirector::pageCount() const {
    const int perPage = static_cast<int>(spots.size());
    if (perPage == 0 || fighters.empty()) {
        return 0;
    }
    // Rounds up so that a part-filled last page counts: 10 fighters on 4 spots give (10 + 3) / 4 =
    // 3 pages.
    return (static_cast<int>(fighters.size()) + perPage - 1) / perPage;
}

void ShowcaseDirector::start() {
    arena_ = 0;
    showPage(0);
}

void ShowcaseDirector::update() {
    if (secondsPerPage <= 0.0f) {
        return; // a page that never turns: handy for looking at one set of fighters
    }
    clock_ += engine().time().deltaTime;
    if (clock_ >= secondsPerPage) {
        nextPage();
    }
}

void ShowcaseDirector::nextPage() {
    // Reset here rather than in update(), so a page turned by a button also stays up for its full
    // time.
    clock_ = 0.0f;
    const int pages = pageCount();
    // The arenas run on independently of the pages, so that over time every arena is shown.
    if (!arenas.empty()) {
        // With 3 pages and 2 arenas, page 0 comes up over arena 0 in the first round and over
        // arena 1 in the next.
        arena_ = (arena_ + 1) % static_cast<int>(arenas.size());
    }
    // Without pages the remainder would divide by zero, so page 0 is shown instead.
    showPage(pages > 0 ? (page_ + 1) % pages : 0);
}

void ShowcaseDirector::showPage(int page) {
    page_ = page;
    for (auto& copy : shown_) {
        if (copy) {
            world().destroy(*copy);
        }
    }
    shown_.clear();
    if (background && !arenas.empty()) {
        background->sprite = arenas[static_cast<std::size_t>(arena_)];
    }
    const std::size_t perPage = spots.size();
    const std::size_t first = static_cast<std::size_t>(page) * perPage;
    if (specialIcon && first < fighters.size() && fighters[first]) {
        specialIcon->sprite = engine().assets().sprite(fighters[first]->name() + "_special");
    }
    for (std::size_t i = 0; i < perPage; ++i) {
        const std::size_t index = first + i;
        // Past the end of the roster there is no template: with 10 fighters and 4 spots, page 2
        // starts at 8, so spots 2 and 3 stay empty. Their portraits are hidden and their names
        // blanked below, or those of the page before would remain.
        engine::Object* proto = index < fighters.size() ? fighters[index].get() : nullptr;
        engine::Object* spot = spots[i].get();
        if (proto && spot) {
            engine::Object& copy = world().instantiate(*proto, spot->worldPosition());
            copy.setLocalScale(spot->localScale());
            shown_.emplace_back(&copy);
        }
        // Portraits are found by the fighter's name, as the art names them.
        const engine::Sprite* portrait =
            proto ? engine().assets().sprite(proto->name() + "_portrait") : nullptr;
        if (i < portraits.size() && portraits[i]) {
            portraits[i]->sprite = portrait;
            portraits[i]->object().setActive(portrait != nullptr);
        }
        if (i < names.size() && names[i]) {
            names[i]->text = proto ? proto->name() : std::string();
        }
    }
}

void ShowcaseDirector::reflect(engine::TypeBuilder<ShowcaseDirector> t) {
    t.field("fighters", &ShowcaseDirector::fighters)
        .field("arenas", &ShowcaseDirector::arenas)
        .field("secondsPerPage", &ShowcaseDirector::secondsPerPage)
        .field("background", &ShowcaseDirector::background)
        .field("spots", &ShowcaseDirector::spots)
        .field("portraits", &ShowcaseDirector::portraits)
        .field("names", &ShowcaseDirector::names)
        .field("specialIcon", &ShowcaseDirector::specialIcon)
        .method("nextPage", &ShowcaseDirector::nextPage);
}

} // namespace game
