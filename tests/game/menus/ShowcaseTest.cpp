// The showcase screen, drawn headless: fighters stand on the arena, each looks like itself,
// and the pages walk through the whole roster and the arenas.
#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/core/ScreenLocator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "game/GameComponents.h"
#include "game/menus/ShowcaseDirector.h"
#include "game/shell/Roster.h"
#include "support/ScreenPicture.h"
#include "support/ShippedRoster.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

namespace {

using Picture = testing_support::ScreenPicture;

// Adds up the differences of the three low bytes and ignores the top one, giving 0 for equal
// colours and at most 765. For 0x102030 and 0x112040 it is 16 + 0 + 1 = 17. The casts to int
// matter, because an unsigned subtraction would wrap when the second byte is larger.
int channelDifference(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16}) {
        d +=
            std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
    }
    return d;
}

// Each test gets its own engine with the showcase scene loaded. The director pointer is borrowed
// from that scene and is valid only while the scene is loaded.
class Showcase : public ::testing::Test {
  protected:
    void SetUp() override {
        // The component types are registered before the scene is loaded, since the scene file
        // refers to them by name.
        game::registerGameComponents();
        engine_ = testing_support::makeEngine(testing_support::builtAssets());
        std::string error;
        ASSERT_TRUE(engine_->loadSceneNow("Showcase", &error)) << error;
        director_ = engine_->world().find("Director")->getComponent<game::ShowcaseDirector>();
        ASSERT_NE(director_, nullptr);
    }

    // Takes a picture through a file in the temporary folder and reads it back. The checks are
    // EXPECTs because the function returns a value, so the pointer is tested again before it is
    // used.
    Picture shoot(const std::string& name) {
        const std::string file = (dir_.path() / name).string();
        std::string error;
        auto* shooter = engine_->service<engine::Screenshotter>();
        EXPECT_NE(shooter, nullptr);
        EXPECT_TRUE(shooter && shooter->screenshot(file, error)) << error;
        return testing_support::readScreenPicture(file);
    }

    std::unique_ptr<engine::Engine> engine_;
    game::ShowcaseDirector* director_ = nullptr;
    testing_support::TempFolder dir_;
};

TEST_F(Showcase, DrawsEveryFighterOfAPageAsItself) {
    engine_->runFrames(30);
    ASSERT_EQ(director_->shown().size(), director_->spots.size());
    const Picture withFighters = shoot("fighters.png");
    // No frame is run between the two pictures, so nothing animates or turns the page in between,
    // and the pixels that differ are those of the hidden fighters.
    for (const auto& copy : director_->shown()) {
        copy->setActive(false);
    }
    const Picture arenaOnly = shoot("arena.png");
    ASSERT_EQ(withFighters.width, arenaOnly.width);
    ASSERT_GT(withFighters.width, 0);

    std::set<std::uint32_t> colours(withFighters.pixels.begin(), withFighters.pixels.end());
    EXPECT_GT(colours.size(), 2000u) << "a drawn arena, not a cleared screen";

    // Each fighter's box on screen, from its feet to above its head, in pixels.
    engine::Camera* camera = engine::Camera::main(engine_->world());
    ASSERT_NE(camera, nullptr);
    struct Box {
        int left, top, width, height;
    };
    std::vector<Box> boxes;
    for (const auto& copy : director_->shown()) {
        const engine::Vec3 feet = copy->worldPosition();
        // Projects two corners of a box 2.2 units wide and 4.3 high, centred on the feet: the
        // first is the top left, the second the bottom right. Screen y grows downwards, which
        // makes the height positive.
        const engine::Vec2 a = camera->worldToScreen(feet + engine::Vec3{-1.1f, 4.3f, 0});
        const engine::Vec2 b = camera->worldToScreen(feet + engine::Vec3{1.1f, 0, 0});
        boxes.push_back({int(a.x), int(a.y), int(b.x - a.x), int(b.y - a.y)});
    }
    // A pixel belongs to a fighter if hiding the fighters changed it by more than 24 out of 765,
    // so faint differences do not count.
    auto drawn = [&](const Box& box, int dx, int dy) {
        const int x = box.left + dx, y = box.top + dy;
        return channelDifference(withFighters.at(x, y), arenaOnly.at(x, y)) > 24;
    };
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        int covered = 0;
        for (int dy = 0; dy < boxes[i].height; ++dy) {
            for (int dx = 0; dx < boxes[i].width; ++dx) {
                covered += drawn(boxes[i], dx, dy);
            }
        }
        const double share = double(covered) / (boxes[i].width * boxes[i].height);
        EXPECT_GT(share, 0.2) << "fighter " << i << " stands in its spot";
        EXPECT_LT(share, 0.8) << "fighter " << i << " is a figure, not a block";
    }
    // Two fighters facing the same way, compared on their own pixels only.
    const Box& first = boxes[0];
    const Box& third = boxes[2];
    // A mirrored fighter would differ from itself, so the comparison means something only if both
    // spots have the same horizontal scale.
    ASSERT_EQ(director_->spots[0]->localScale().x, director_->spots[2]->localScale().x);
    long difference = 0;
    for (int dy = 0; dy < first.height; ++dy) {
        for (int dx = 0; dx < first.width; ++dx) {
            // Pixels outside the figure become 0 in both samples, which keeps the different pieces
            // of arena behind the two spots out of the sum. The first box's size is used for both,
            // so the offsets line up.
            const std::uint32_t a =
                drawn(first, dx, dy) ? withFighters.at(first.left + dx, first.top + dy) : 0;
            const std::uint32_t b =
                drawn(third, dx, dy) ? withFighters.at(third.left + dx, third.top + dy) : 0;
            difference += channelDifference(a, b);
        }
    }
    // The same fighter in both spots differs only by the edge smoothing of its outline.
    EXPECT_GT(double(difference) / (first.width * first.height), 15.0)
        << "two different fighters look different";
}

TEST_F(Showcase, PagesWalkThroughTheRosterAndTheArenas) {
    const auto& roster = testing_support::shippedRoster().all();
    const int pages = director_->pageCount();
    const std::size_t spots = director_->spots.size();
    // The division rounds up: 10 fighters on 4 spots would give 13 / 4 = 3 pages.
    ASSERT_EQ(std::size_t(pages), (roster.size() + spots - 1) / spots)
        << "the roster, a page of spots at a time";
    std::vector<std::string> seen;
    std::set<std::string> arenas;
    engine_->runFrames(1);
    for (int page = 0; page < pages; ++page) {
        EXPECT_EQ(director_->page(), page);
        for (const auto& copy : director_->shown()) {
            seen.push_back(copy->name());
        }
        auto* background =
            engine_->world().find("Background")->getComponent<engine::SpriteRenderer>();
        arenas.insert(background->sprite->name);
        // The page turns by itself once its time is up.
        engine_->runFrames(int(director_->secondsPerPage * 60) + 2);
    }
    // Equal sizes are needed before indexing. Together with the loop they show that no fighter is
    // skipped, repeated or out of order.
    ASSERT_EQ(seen.size(), roster.size());
    for (std::size_t i = 0; i < roster.size(); ++i) {
        EXPECT_EQ(seen[i], roster[i].name + "(Clone)");
    }
    // The set drops repeated names, so it reaches the number of pages only if no two pages share
    // an arena.
    EXPECT_EQ(arenas.size(), std::size_t(pages)) << "a new arena behind every page";
    EXPECT_EQ(director_->page(), 0) << "and round again";

    // A last page with fewer fighters than spots hides the empty spots' cards.
    for (int i = 0; i < pages - 1; ++i) {
        director_->nextPage();
    }
    // With 10 fighters, 4 spots and 3 pages, 10 - 4 * 2 = 2 remain, so cards 0 and 1 stay and
    // cards 2 and 3 are hidden. If the roster fills the last page exactly, no card is hidden.
    const std::size_t onLastPage = roster.size() - spots * std::size_t(pages - 1);
    EXPECT_EQ(director_->shown().size(), onLastPage);
    for (std::size_t spot = 0; spot < spots; ++spot) {
        EXPECT_EQ(director_->portraits[spot]->object().activeSelf(), spot < onLastPage) << spot;
    }
}

} // namespace
