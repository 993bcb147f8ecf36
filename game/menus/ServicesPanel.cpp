/*
 * Builds the achievements and leaderboards views on demand. update polls the services for a
 * requested view, builds it, clears the request and shows the panel; close only hides it. Each
 * build starts with beginView, which sets the heading, drops the old rows and loads the catalogue,
 * and then adds rows whose components are created by type name. Ids come from GPGSIds, unlock
 * states and scores from the services; the catalogue supplies only titles, so without it the ids
 * are shown.
 */
#include "game/menus/ServicesPanel.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/services/GameServices.h"
#include "engine/services/GameServicesCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/GPGSIds.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace game {
namespace {

/// Makes a registered engine component by its type name, so that dumps and copies see it
/// exactly like one made from scene data.
template <class T> T& addByType(engine::Object& object, const char* typeName) {
    auto made = engine::TypeRegistry::instance().create(typeName);
    // The cast is unchecked, so T must be the very type registered under typeName.
    return static_cast<T&>(object.addComponent(std::move(made)));
}

engine::RectTransform& addRect(engine::Object& object, engine::Vec2 anchorMin,
                               engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 position,
                               engine::Vec2 size) {
    auto& rect = addByType<engine::RectTransform>(object, "RectTransform");
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

} // namespace

std::string ServicesPanel::timeText(std::int64_t milliseconds) {
    // Negative times count as 0 and parts of a second are dropped: 3725999 becomes 3725 seconds
    // and reads 01:02:05. Hours do not wrap at 24.
    const std::int64_t seconds = std::max<std::int64_t>(milliseconds, 0) / 1000;
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

void ServicesPanel::update() {
    auto* services = engine().service<engine::GameServices>();
    if (!services) {
        return;
    }
    switch (services->pendingView()) {
    case engine::GameServicesView::None:
        return;
    case engine::GameServicesView::Achievements:
        showAchievements(*services);
        break;
    case engine::GameServicesView::Leaderboards:
        showLeaderboards(*services);
        break;
    }
    // Without this the same view would be rebuilt on every update.
    services->clearPendingView();
    if (panel) {
        panel->setActive(true);
    }
}

void ServicesPanel::close() {
    if (panel) {
        panel->setActive(false);
    }
}

void ServicesPanel::clearRows() {
    if (!list) {
        return;
    }
    // Walking up by index works only while destroy leaves the child list alone until later; if it
    // shrank at once, every second row would be skipped.
    for (std::size_t i = 0; i < list->childCount(); ++i) {
        engine::Object* row = list->child(i);
        // Hidden now, so the old rows are not drawn under the new ones before they go.
        row->setActive(false);
        world().destroy(*row);
    }
    rowsMade_ = 0;
}

// Anchors to a share of the list's width and hangs from its top: column 1 of 3 spans one third to
// two thirds, and row 2 at height 60 sits 120 down. The offset of 10 and width of -20 leave a
// margin of 10 on both sides. Needs a list, which beginView has checked.
engine::Object& ServicesPanel::addRow(int column, int row, int columnCount) {
    engine::Object& made = list->createChild("Row" + std::to_string(rowsMade_++));
    const float left = static_cast<float>(column) / static_cast<float>(columnCount);
    const float right = static_cast<float>(column + 1) / static_cast<float>(columnCount);
    addRect(made, {left, 1.0f}, {right, 1.0f}, {0.0f, 1.0f},
            {10.0f, -static_cast<float>(row) * rowHeight}, {-20.0f, rowHeight});
    return made;
}

void ServicesPanel::addLabel(engine::Object& row, const std::string& text,
                             const engine::Color& color, float left, float size, bool bold) {
    engine::Object& label = row.createChild("Label");
    // Stretched over the row with its right edge fixed, the label gives up left units on its left
    // side, which is the room for an icon.
    addRect(label, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {-left, 0.0f});
    auto& t = addByType<engine::Text>(label, "Text");
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.bold = bold;
    t.verticalAlignment = "middle";
}

void ServicesPanel::addIcon(engine::Object& row, const engine::Sprite* sprite) {
    engine::Object& icon = row.createChild("Icon");
    const float side = rowHeight * 0.72f;
    addRect(icon, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {side, side});
    auto& image = addByType<engine::Image>(icon, "Image");
    image.sprite = sprite;
    image.raycastTarget = false;
}

bool ServicesPanel::beginView(const std::string& title, const std::string& view,
                              engine::GameServicesCatalogue& catalogue) {
    if (heading) {
        heading->text = title;
    }
    clearRows();
    if (!list) {
        return false;
    }
    std::string error;
    // A failed load is only logged and the view goes on, since a title that is not found falls
    // back to the id. Only a missing list makes the caller stop.
    if (!engine::GameServicesCatalogue::load(engine().assets().dataFile(catalogueFile), catalogue,
                                             error, &engine().assets())) {
        engine::logWarning(view + " view: " + error + "; showing the ids");
    }
    return true;
}

void ServicesPanel::showAchievements(engine::GameServices& services) {
    engine::GameServicesCatalogue catalogue;
    if (!beginView(achievementsHeading, "achievements", catalogue)) {
        return;
    }
    std::map<std::string, bool> unlocked;
    for (const auto& status : services.achievements()) {
        unlocked[status.id] = status.unlocked;
    }
    const auto constants = GPGSIds::of(engine()).achievements();
    // At least one column, or the next line would divide by zero.
    const int columnCount = std::max(columns, 1);
    // Rounds up, so 10 achievements in 3 columns give 4 per column, filled 4, 4 and 2. With none
    // it is 0, but then the loop that divides by it never runs.
    const int perColumn = (static_cast<int>(constants.size()) + columnCount - 1) / columnCount;
    // Uses the same 0.72 as the icon's side in addIcon, plus a gap of 18; the two must change
    // together.
    const float iconRoom = rowHeight * 0.72f + 18.0f;
    for (std::size_t i = 0; i < constants.size(); ++i) {
        const std::string& id = constants[i].second;
        const auto* entry = catalogue.findAchievement(id);
        // An achievement the services do not report counts as locked.
        const bool done = unlocked.count(id) != 0 && unlocked[id];
        // Fills downwards first: with 4 per column, index 5 lands in column 1, row 1.
        engine::Object& row =
            addRow(static_cast<int>(i) / perColumn, static_cast<int>(i) % perColumn, columnCount);
        addIcon(row, done ? unlockedIcon : lockedIcon);
        addLabel(row, entry ? entry->title : id, done ? unlockedColor : lockedColor, iconRoom,
                 fontSize, false);
    }
}

void ServicesPanel::showLeaderboards(engine::GameServices& services) {
    engine::GameServicesCatalogue catalogue;
    if (!beginView(leaderboardsHeading, "leaderboards", catalogue)) {
        return;
    }
    const GPGSIds& ids = GPGSIds::of(engine());
    const auto& boards = GPGSIds::leaderboardConstants();
    // One column for each board, whatever columns says.
    const int columnCount = static_cast<int>(boards.size());
    for (int b = 0; b < columnCount; ++b) {
        const std::string& id = ids.*(boards[static_cast<std::size_t>(b)].second);
        const auto* entry = catalogue.findLeaderboard(id);
        addLabel(addRow(b, 0, columnCount), entry ? entry->title : id, textColor, 0.0f,
                 fontSize * 1.1f, true);
        const auto scores = services.leaderboard(id);
        if (scores.empty()) {
            addLabel(addRow(b, 1, columnCount), noScores, lockedColor, 0.0f, fontSize, false);
            continue;
        }
        // A negative scoresShown counts as 0 and leaves the title alone in its column.
        const int shown = std::min(static_cast<int>(scores.size()), std::max(scoresShown, 0));
        for (int i = 0; i < shown; ++i) {
            // Row 0 holds the title, so score i goes to row i + 1, which is also the place printed
            // before it.
            addLabel(addRow(b, i + 1, columnCount),
                     std::to_string(i + 1) + ".   " + timeText(scores[i].score), textColor, 0.0f,
                     fontSize, false);
        }
    }
}

void ServicesPanel::reflect(engine::TypeBuilder<ServicesPanel> t) {
    t.field("panel", &ServicesPanel::panel)
        .field("heading", &ServicesPanel::heading)
        .field("list", &ServicesPanel::list)
        .field("achievementsHeading", &ServicesPanel::achievementsHeading)
        .field("leaderboardsHeading", &ServicesPanel::leaderboardsHeading)
        .field("noScores", &ServicesPanel::noScores)
        .field("unlockedIcon", &ServicesPanel::unlockedIcon)
        .field("lockedIcon", &ServicesPanel::lockedIcon)
        .field("columns", &ServicesPanel::columns)
        .field("rowHeight", &ServicesPanel::rowHeight)
        .field("fontSize", &ServicesPanel::fontSize)
        .field("scoresShown", &ServicesPanel::scoresShown)
        .field("textColor", &ServicesPanel::textColor)
        .field("unlockedColor", &ServicesPanel::unlockedColor)
        .field("lockedColor", &ServicesPanel::lockedColor)
        .field("catalogueFile", &ServicesPanel::catalogueFile)
        .method("close", &ServicesPanel::close);
}

} // namespace game
