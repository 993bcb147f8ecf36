// Every screen read and touched on a phone held sideways (844 × 390 CSS px, so the game draws
// 1558 × 720 and the page shows 390 / 720 CSS px per game pixel): each screen of the shipped
// data is loaded through the scene loader, then shown as it starts and with each of its
// hidden panels, notices and marks shown in turn, and drawn. On every one, each control takes
// a finger of at least 48 CSS px across, each text is drawn at least 12 CSS px high and stands
// out from what is drawn behind it by 4.5:1 (3:1 when large). The figures come from the
// rectangles and sizes the game lays out and the colours it draws, not from a look by eye.
// Set BB_LAYOUT_SHOTS to a folder to keep a picture of every screen judged.
#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerReceiver.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/GameComponents.h"
#include "game/shell/PlayerOptions.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/Roster.h"
#include "support/ScreenPicture.h"
#include "support/TestEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kPhoneWidth = 844; // CSS px, landscape
constexpr int kPhoneHeight = 390;
constexpr float kFingerCss = 48.0f;
constexpr float kTextCss = 12.0f;
constexpr double kTextContrast = 4.5;
constexpr double kLargeTextContrast = 3.0;

/// Large text as accessibility audits count it: 24 CSS px, or 18.66 CSS px in bold.
bool isLarge(float css, bool bold) {
    return css >= 24.0f || (bold && css >= 18.66f);
}

double channelLinear(std::uint32_t c, int shift) {
    const double v = double((c >> shift) & 0xffu) / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(std::uint32_t rgb) {
    return 0.2126 * channelLinear(rgb, 16) + 0.7152 * channelLinear(rgb, 8) +
           0.0722 * channelLinear(rgb, 0);
}

double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::uint32_t packed(float r, float g, float b) {
    auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(r) << 16 | byte(g) << 8 | byte(b);
}

/// The text's colour as drawn over one background pixel (its alpha blends it).
std::uint32_t over(const engine::Color& text, std::uint32_t background) {
    auto channel = [&](float t, int shift) {
        return t * text.a + float((background >> shift) & 0xffu) / 255.0f * (1.0f - text.a);
    };
    return packed(channel(text.r, 16), channel(text.g, 8), channel(text.b, 0));
}

/// One screen of the table: a scene and the stored state it is opened with.
struct ScreenCase {
    const char* scene;
    std::function<void(engine::Store&)> before;
};

void campaignUnderWay(engine::Store& s) {
    s.setString(game::keys::kArcadeOrNormal.name, game::keys::kArcade);
    s.setString(game::keys::kParty.name, game::kDemocratic);
    s.setInt(game::keys::kArcadeChosen.name, 1);
    s.setInt(game::keys::kArcadeFighterChoose.name, 2);
    s.setString(game::keys::kFightNumber.name, "FightTwo");
}

void freeFightOpen(engine::Store& s) {
    s.setString(game::keys::kArcadeOrNormal.name, game::keys::kNormal);
    s.setInt(game::keys::kCampaignComplete.name, 1);
    s.setInt(game::keys::kFighterChoose.name, 4);
    s.setInt(game::keys::kFighterOponent.name, 11);
}

/// Every screen of the game, each in the states a player reaches it in.
const ScreenCase kScreens[] = {
    {"IntroScene", nullptr},
    {"FirstScene", nullptr},
    {"FirstScene", freeFightOpen},
    {"Settings", nullptr},
    {"Controls", nullptr},
    {"AboutUs", nullptr},
    {"ChooseCampaignFighter", campaignUnderWay},
    {"ArcadeScene", campaignUnderWay},
    {"ChooseACharacter", freeFightOpen},
    {"ChooseOponent", freeFightOpen},
    {"ChooseBackground", freeFightOpen},
    {"PracticeOptions", freeFightOpen},
    {"GameScene", campaignUnderWay},
    {"GameScene", freeFightOpen},
    {"Showcase", freeFightOpen},
};

class PhoneScreens : public ::testing::Test {
  protected:
    void SetUp() override { game::registerGameComponents(); }

    /// What one look at a screen found wrong, one line each.
    struct Findings {
        std::vector<std::string> lines;
        std::set<std::string> controls; ///< paths of every control judged
        std::set<std::string> texts;    ///< paths of every text judged
    };

    /// Judges the screen as it is shown now: on the phone, the fingers, sizes and contrast;
    /// on any shape, that nothing leaves the screen and nothing leaves bars at its sides.
    void judge(engine::Engine& e, const std::string& where, Findings& out, bool phone) {
        e.runFrames(1);
        const engine::Screen& screen = engine::screenOf(e);
        const float css = float(kPhoneHeight) / float(screen.height);
        const std::vector<engine::UiElement> order = engine::UiLayout::drawOrder(e.world(), screen);
        if (const char* folder = std::getenv("BB_LAYOUT_SHOTS")) {
            std::string file = where;
            std::replace(file.begin(), file.end(), '/', '_');
            std::replace(file.begin(), file.end(), ' ', '_');
            std::string error;
            e.service<engine::Screenshotter>()->screenshot(
                std::string(folder) + "/" + file + ".png", error);
        }
        // What lies behind the texts: the screen drawn with every text see-through. Drawing
        // it first also lays out every shown text for the measures below.
        std::vector<std::pair<engine::Text*, float>> hidden;
        for (const engine::UiElement& el : order) {
            for (const auto& c : el.object->components()) {
                if (auto* t = dynamic_cast<engine::Text*>(c.get())) {
                    hidden.emplace_back(t, t->color.a);
                }
            }
        }
        const testing_support::ScreenPicture drawn = testing_support::drawScreen(e);
        ASSERT_EQ(drawn.width, screen.width);
        testing_support::ScreenPicture behind;
        if (phone) {
            for (auto& [t, a] : hidden) {
                t->color.a = 0.0f;
            }
            behind = testing_support::drawScreen(e);
            for (auto& [t, a] : hidden) {
                t->color.a = a;
            }
        } else {
            expectNoBars(order, drawn, where, out);
        }

        for (const engine::UiElement& el : order) {
            const std::string path = el.object->path();
            if (isControl(*el.object) && !phone) {
                // Partly off the screen, unless it is a tap anywhere on a full-screen picture.
                const engine::ScreenRect& r = el.rect;
                const float w = float(screen.width), h = float(screen.height);
                const bool acrossX = r.x <= 0.5f && r.x + r.width >= w - 0.5f;
                const bool acrossY = r.y <= 0.5f && r.y + r.height >= h - 0.5f;
                if ((!acrossX && (r.x < -0.5f || r.x + r.width > w + 0.5f)) ||
                    (!acrossY && (r.y < -0.5f || r.y + r.height > h + 0.5f))) {
                    out.lines.push_back(where + ": control " + path + " leaves the screen");
                }
            } else if (isControl(*el.object)) {
                out.controls.insert(path);
                const engine::ScreenRect touch = engine::UiLayout::touchRect(el);
                const float across = std::min(touch.width, touch.height) * css;
                // A finger just above the picture, inside the grown area, reaches the control
                // (unless a panel lies over it all).
                const engine::Vec2 above{touch.x + touch.width * 0.5f, touch.y + 1.0f};
                const bool onTop =
                    engine::UiLayout::pointerTargetAt(order, el.rect.centre()) == el.object;
                if (onTop && touch.y < el.rect.y - 1.0f &&
                    engine::UiLayout::pointerTargetAt(order, above) != el.object) {
                    out.lines.push_back(where + ": control " + path +
                                        " does not take a finger inside its touch area");
                }
                if (across < kFingerCss - 0.05f) {
                    out.lines.push_back(where + ": control " + path + " takes a finger of " +
                                        figure(touch.width * css) + " x " +
                                        figure(touch.height * css) + " CSS px");
                }
            }
            // Words painted into a picture (the party's name on its emblem) are text too.
            const auto* image = el.object->getComponent<engine::Image>();
            if (phone && image && image->sprite && image->color.a > 0.0f) {
                const auto words = wordsInPictures().find(image->sprite->name);
                if (words != wordsInPictures().end() &&
                    el.rect.height * words->second * css < kTextCss - 0.05f) {
                    out.lines.push_back(where + ": the words in the picture of " + path + " are " +
                                        figure(el.rect.height * words->second * css) + " CSS px");
                }
            }
            auto* text = el.object->getComponent<engine::Text>();
            if (!text || text->text.empty() || text->color.a <= 0.0f || !el.canvas) {
                continue;
            }
            out.texts.insert(path);
            const int size = std::max(
                1, static_cast<int>(std::round(text->fontSize * el.canvas->scaleFactor(screen) *
                                               std::fabs(el.object->worldScale().y))));
            const float textCss = float(size) * css;
            if (phone && textCss < kTextCss - 0.05f) {
                out.lines.push_back(where + ": text " + path + " \"" + text->text.substr(0, 24) +
                                    "\" is " + figure(textCss) + " CSS px");
            }
            // The drawing clips nothing but the screen's edge: a line is cut off when it
            // leaves the screen.
            for (const engine::ScreenRect& line : lineBoxes(*text, el.rect, size)) {
                if (line.x < -0.5f || line.y < -0.5f ||
                    line.x + line.width > float(screen.width) + 0.5f ||
                    line.y + line.height > float(screen.height) + 0.5f) {
                    out.lines.push_back(where + ": text " + path + " \"" +
                                        text->text.substr(0, 24) +
                                        "\" is cut off by the screen's edge");
                }
            }
            if (!phone || inactiveControl(*el.object) || covered(order, el)) {
                continue; // a greyed-out control says by its look that it cannot be used now;
                          // a text under a panel is not there to be read
            }
            const double ratio = textContrast(*text, el.rect, size, behind);
            const double needed = isLarge(textCss, text->bold) ? kLargeTextContrast : kTextContrast;
            if (ratio < needed) {
                out.lines.push_back(where + ": text " + path + " \"" + text->text.substr(0, 24) +
                                    "\" stands out " + figure(float(ratio)) + ":1, needs " +
                                    figure(float(needed)) + ":1");
            }
        }
    }

    /// Judges a screen as it starts and with each hidden part shown in turn.
    Findings judgeScreen(const ScreenCase& c, const std::string& label, engine::Screen screen,
                         bool phone) {
        Findings out;
        auto e = testing_support::makeEngine(testing_support::builtAssets());
        *e->service<engine::Screen>() = screen;
        if (c.before) {
            c.before(e->store());
        }
        std::string error;
        EXPECT_TRUE(e->loadSceneNow(c.scene, &error)) << error;
        e->runFrames(2);
        judge(*e, label, out, phone);
        for (engine::Object* part : hiddenParts(e->world())) {
            std::vector<engine::Object*> shown;
            for (engine::Object* o = part; o; o = o->parent()) {
                if (!o->activeSelf()) {
                    o->setActive(true);
                    shown.push_back(o);
                }
            }
            judge(*e, label + " " + part->path(), out, phone);
            for (engine::Object* o : shown) {
                o->setActive(false);
            }
        }
        return out;
    }

    /// The pictures that have words painted in, with how high the words are (a fraction of
    /// the picture's height), from the art's own description.
    static const std::map<std::string, float>& wordsInPictures() {
        static const std::map<std::string, float> words = [] {
            std::map<std::string, float> out;
            std::ifstream file(testing_support::builtAssets() / "art" / "ui.json");
            const nlohmann::json ui = nlohmann::json::parse(file, nullptr, false);
            const nlohmann::json& parties = ui.at("parties");
            for (const auto& [party, value] : parties.items()) {
                if (value.is_object()) {
                    out["party_" + party] = parties.at("titleHeight").get<float>();
                }
            }
            return out;
        }();
        return words;
    }

    /// A picture as high as the screen that does not reach both sides leaves bars beside
    /// it; so does a screen edge drawn plain black (nothing drawn there at all).
    static void expectNoBars(const std::vector<engine::UiElement>& order,
                             const testing_support::ScreenPicture& drawn, const std::string& where,
                             Findings& out) {
        const float w = float(drawn.width), h = float(drawn.height);
        for (const engine::UiElement& el : order) {
            const auto* image = el.object->getComponent<engine::Image>();
            const engine::ScreenRect& r = el.rect;
            if (image && image->sprite && image->color.a > 0.0f && r.height >= h - 1.0f &&
                r.y <= 0.5f && (r.x > 0.5f || r.x + r.width < w - 0.5f)) {
                out.lines.push_back(where + ": the picture of " + el.object->path() +
                                    " leaves bars beside it: " + figure(r.x) + " to " +
                                    figure(r.x + r.width) + " of " + figure(w) + " px");
            }
        }
        for (int x : {0, drawn.width - 1}) {
            bool black = true;
            for (int y = 0; y < drawn.height && black; ++y) {
                black = drawn.at(x, y) == 0u;
            }
            if (black) {
                out.lines.push_back(where + ": the screen's " + (x == 0 ? "left" : "right") +
                                    " edge is a black bar");
            }
        }
    }

    /// Hidden objects under a canvas that hold a text or a control: panels, notices, marks.
    static std::vector<engine::Object*> hiddenParts(engine::World& world) {
        std::vector<engine::Object*> parts;
        std::function<void(engine::Object&, bool)> walk = [&](engine::Object& o, bool inCanvas) {
            inCanvas = inCanvas || o.getComponent<engine::Canvas>() != nullptr;
            if (!o.activeSelf() && filledInWhenShown(o)) {
                return; // and what it holds: forced open, it would stand on a blank picture
            }
            if (inCanvas && !o.activeSelf() && holdsTextOrControl(o)) {
                parts.push_back(&o);
            }
            for (std::size_t i = 0; i < o.childCount(); ++i) {
                walk(*o.child(i), inCanvas);
            }
        };
        for (std::size_t i = 0; i < world.rootCount(); ++i) {
            walk(*world.root(i), false);
        }
        return parts;
    }

    /// A full picture without one in the data (a campaign screen): the code gives it its
    /// picture as it shows it, so it is judged where the game shows it, not forced open.
    static bool filledInWhenShown(const engine::Object& o) {
        const auto* image = o.getComponent<engine::Image>();
        return image && !image->sprite && image->color.r >= 1.0f && image->color.g >= 1.0f &&
               image->color.b >= 1.0f && image->color.a >= 1.0f;
    }

    static bool holdsTextOrControl(const engine::Object& o) {
        if (isControl(o) || o.getComponent<engine::Text>()) {
            return true;
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            if (holdsTextOrControl(*o.child(i))) {
                return true;
            }
        }
        return false;
    }

    /// A control: a button that makes calls, or anything that handles a finger itself.
    static bool isControl(const engine::Object& o) {
        for (const auto& c : o.components()) {
            if (const auto* b = dynamic_cast<const engine::Button*>(c.get())) {
                if (!b->onClick.empty() || !b->onPress.empty() || !b->onRelease.empty()) {
                    return true;
                }
            } else if (dynamic_cast<const engine::PointerReceiver*>(c.get())) {
                return true;
            }
        }
        return false;
    }

    /// Whether a picture drawn later lies over part of the element.
    static bool covered(const std::vector<engine::UiElement>& order, const engine::UiElement& el) {
        auto it = std::find_if(order.begin(), order.end(),
                               [&](const engine::UiElement& o) { return o.object == el.object; });
        for (++it; it != order.end(); ++it) {
            const auto* image = it->object->getComponent<engine::Image>();
            const engine::ScreenRect& r = it->rect;
            if (image && image->color.a > 0.0f && r.x < el.rect.x + el.rect.width &&
                el.rect.x < r.x + r.width && r.y < el.rect.y + el.rect.height &&
                el.rect.y < r.y + r.height) {
                return true;
            }
        }
        return false;
    }

    /// Whether the text is the label of a control that cannot be pressed now.
    static bool inactiveControl(const engine::Object& o) {
        for (const engine::Object* up = &o; up; up = up->parent()) {
            if (const auto* b = up->getComponent<engine::Button>(); b && isControl(*up)) {
                return !b->interactable;
            }
        }
        return false;
    }

    /// Where each line of the text is drawn, laid out as the drawing lays it out (the text
    /// must have been drawn once).
    static std::vector<engine::ScreenRect> lineBoxes(engine::Text& text,
                                                     const engine::ScreenRect& rect, int size) {
        const auto& lines = text.laidOut(size, [](const std::string&) {
            return engine::Vec2{0.0f, 0.0f};
        });
        const float lineHeight = float(size) * 1.2f;
        const float total = lineHeight * float(lines.size());
        float y = rect.y;
        if (text.vertical() == engine::VerticalAlignment::Middle) {
            y = rect.y + (rect.height - total) * 0.5f;
        } else if (text.vertical() == engine::VerticalAlignment::Lower) {
            y = rect.y + rect.height - total;
        }
        std::vector<engine::ScreenRect> boxes;
        for (const auto& line : lines) {
            float x = rect.x;
            if (text.horizontal() == engine::HorizontalAlignment::Center) {
                x = rect.x + (rect.width - line.extent.x) * 0.5f;
            } else if (text.horizontal() == engine::HorizontalAlignment::Right) {
                x = rect.x + rect.width - line.extent.x;
            }
            if (line.extent.x > 0.0f) {
                boxes.push_back(
                    {x, y + (lineHeight - line.extent.y) * 0.5f, line.extent.x, line.extent.y});
            }
            y += lineHeight;
        }
        return boxes;
    }

    /// The contrast that half the pixels of the text's lines reach against what is drawn
    /// behind them: on a plain panel or button it is the contrast of the two colours; over a
    /// picture it is what most of the text stands on.
    static double textContrast(engine::Text& text, const engine::ScreenRect& rect, int size,
                               const testing_support::ScreenPicture& behind) {
        const double ink = luminance(packed(text.color.r, text.color.g, text.color.b));
        std::vector<double> ratios;
        for (const engine::ScreenRect& box : lineBoxes(text, rect, size)) {
            const int x0 = std::max(0, int(box.x)),
                      x1 = std::min(behind.width, int(box.x + box.width));
            const int y0 = std::max(0, int(box.y)),
                      y1 = std::min(behind.height, int(box.y + box.height));
            for (int py = y0; py < y1; ++py) {
                for (int px = x0; px < x1; ++px) {
                    const std::uint32_t bg = behind.at(px, py);
                    const double drawn =
                        text.color.a >= 1.0f ? ink : luminance(over(text.color, bg));
                    ratios.push_back(contrast(drawn, luminance(bg)));
                }
            }
        }
        if (ratios.empty()) {
            return 21.0;
        }
        const auto half = ratios.begin() + long(ratios.size() / 2);
        std::nth_element(ratios.begin(), half, ratios.end());
        return *half;
    }

    static std::string figure(float v) {
        std::ostringstream s;
        s.precision(3);
        s << v;
        return s.str();
    }
};

TEST_F(PhoneScreens, EveryControlTakesAFingerAndEveryTextIsBigAndClearEnough) {
    std::set<std::string> controls, texts;
    int row = 0;
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(c.scene);
        const Findings found =
            judgeScreen(c, std::to_string(++row) + "-" + c.scene,
                        engine::screenForWindow(kPhoneWidth, kPhoneHeight), true);
        for (const std::string& line : found.lines) {
            ADD_FAILURE() << line;
        }
        for (const std::string& p : found.controls) {
            controls.insert(std::string(c.scene) + p);
        }
        for (const std::string& p : found.texts) {
            texts.insert(std::string(c.scene) + p);
        }
    }
    // The controls a phone player reported as too small were among those judged.
    for (const char* reported :
         {"GameScene/Canvas/PauseButton", "GameScene/Overlay/QuitPanel/Panel/YesButton",
          "FirstScene/Canvas/LeaderAchivPanel/Box/CloseButton",
          "FirstScene/Canvas/ServicesView/Box/CloseButton",
          "Settings/Canvas/ControlsBox/SizeRow/SizeS"}) {
        EXPECT_TRUE(controls.count(reported)) << reported << " was never judged";
    }
    EXPECT_TRUE(texts.count("Settings/Canvas/ControlsBox/SizeRow/SizeL/Label"));
}

} // namespace

namespace {

struct Shape {
    int width; ///< game pixels at 720 high
    const char* name;
};

void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name;
}

class PhoneShapes : public PhoneScreens, public ::testing::WithParamInterface<Shape> {};

TEST_P(PhoneShapes, EveryScreenFillsTheShapeWithNothingCutOff) {
    const Shape shape = GetParam();
    int row = 0;
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(std::string(c.scene) + " at " + shape.name);
        const Findings found =
            judgeScreen(c, std::string(shape.name) + "-" + std::to_string(++row) + "-" + c.scene,
                        engine::Screen{shape.width, 720}, false);
        for (const std::string& line : found.lines) {
            ADD_FAILURE() << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FromSixteenToTwentyOneByNine, PhoneShapes,
                         ::testing::Values(Shape{1280, "16x9"}, Shape{1560, "19.5x9"},
                                           Shape{1600, "20x9"}, Shape{1680, "21x9"}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return "w" + std::to_string(info.param.width);
                         });

} // namespace
