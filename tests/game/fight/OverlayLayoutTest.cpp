// What is written over the fight never hides what matters: on every screen from 16:9 to 21:9,
// for fighters of every build and in several arenas, the voice captions, the knock-out banner
// and the pause notice cover neither each other nor a fighter's head, from the first opening
// line through the knock-out (with its pop and push-in, and with reduced motion) to the end of
// the closing lines. The test reads the rectangles the game places and, with BB_LAYOUT_SHOTS
// set to a folder, keeps the pictures it judged.
#include "MatchWorld.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/fight/CharacterSounds.h"
#include "game/shell/PlayerOptions.h"

#include <sstream>

namespace {

using match_testing::MatchWorld;

struct Shape {
    int width;
    int height;
    const char* name;
};

std::string describe(const engine::ScreenRect& r) {
    std::ostringstream out;
    out << "[" << r.x << ", " << r.y << " " << r.width << " x " << r.height << "]";
    return out.str();
}

/// The overlays that are shown now, by name, with their screen rectangles.
std::vector<std::pair<std::string, engine::ScreenRect>> shownOverlays(MatchWorld& w) {
    std::vector<std::pair<std::string, engine::ScreenRect>> shown;
    for (const char* name : {"/Canvas/Caption", "/Canvas/KnockOut", "/Canvas/PauseText"}) {
        engine::Object* o = w.named(name);
        if (o && o->activeInHierarchy()) {
            shown.emplace_back(name, o->getComponent<engine::RectTransform>()->screenRect());
        }
    }
    return shown;
}

/// Fails for every shown overlay that covers another or a fighter's head; counts what it
/// judged so a case that never showed anything cannot pass unseen.
void expectClear(MatchWorld& w, const std::string& where, int& judged) {
    const auto overlays = shownOverlays(w);
    std::vector<std::pair<std::string, engine::ScreenRect>> heads;
    for (engine::Object* fighter : {w.match().player.get(), w.match().ai.get()}) {
        engine::Object* torso = fighter->findChild("Torso");
        engine::Object* head = torso ? torso->findChild("Head") : nullptr;
        ASSERT_NE(head, nullptr);
        heads.emplace_back(fighter->name() + " head", w.drawnRect(*head));
    }
    for (std::size_t i = 0; i < overlays.size(); ++i) {
        ++judged;
        for (const auto& [name, head] : heads) {
            EXPECT_FALSE(MatchWorld::overlap(overlays[i].second, head))
                << overlays[i].first << " " << describe(overlays[i].second) << " covers " << name
                << " " << describe(head) << " " << where;
        }
        for (std::size_t j = i + 1; j < overlays.size(); ++j) {
            EXPECT_FALSE(MatchWorld::overlap(overlays[i].second, overlays[j].second))
                << overlays[i].first << " " << describe(overlays[i].second) << " covers "
                << overlays[j].first << " " << describe(overlays[j].second) << " " << where;
        }
    }
}

struct Case {
    Shape shape;
    int fighter;
    int opponent;
    int arena;
    bool playerWins;
    bool reduceMotion;
};

TEST(OverlayLayout, CaptionsBannerAndNoticeLeaveEachOtherAndTheHeadsClear) {
    const Shape s16{1280, 720, "16x9"}, s20{1600, 720, "20x9"}, s21{1680, 720, "21x9"};
    const Case cases[] = {
        {s16, 3, 7, 0, true, false},  {s16, 0, 11, 6, false, true},  {s20, 5, 14, 12, false, false},
        {s21, 9, 2, 17, true, false}, {s21, 16, 18, 2, false, true}, {s20, 12, 4, 9, true, true},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.shape.name) + "_" + std::to_string(c.fighter) + "v" +
                                 std::to_string(c.opponent) + "_arena" + std::to_string(c.arena) +
                                 (c.reduceMotion ? "_still" : "");
        SCOPED_TRACE(name);
        MatchWorld w;
        *w.e().service<engine::Screen>() = {c.shape.width, c.shape.height};
        w.store().setInt(game::keys::kReduceMotion.name, c.reduceMotion ? 1 : 0);
        w.freeFight(c.fighter, c.opponent, c.arena);
        w.sound(true);
        w.open();
        int judged = 0;

        // The opening lines, with a pause in the middle of the second one.
        ASSERT_GT(w.runUntil([&w] { return w.shown("/Canvas/Caption"); }), 0);
        expectClear(w, "at the first opening line", judged);
        w.keepPicture(name + "_opening.png");
        const std::string second =
            w.component<game::CharacterSounds>("Voices")->charstart.at(c.opponent)->name;
        ASSERT_GT(w.runUntil([&w, &second] { return w.voiceLine() == second; }), 0);
        w.frames(20);
        w.tap("PauseButton");
        expectClear(w, "paused in the opening", judged);
        w.keepPicture(name + "_paused.png");
        w.tap("PauseButton");
        w.waitForFight();

        // The knock-out, every frame of the closing lines.
        w.hitWithWeapon(c.playerWins ? w.ai() : w.player(), 4.0f);
        int frame = 0;
        while (!w.match().completefight && frame < 900) {
            w.frames(1);
            ++frame;
            expectClear(w, "frame " + std::to_string(frame) + " after the knock-out", judged);
            if (frame == 40) {
                w.keepPicture(name + "_knockout.png");
            }
        }
        EXPECT_TRUE(w.match().completefight) << "the closing lines ended";
        EXPECT_GT(judged, 100) << "the captions and the banner were shown";
    }
}

} // namespace
