/*
 * Lays out, reads and draws a row of controls at the foot of the screen with a tag above it.
 * `read` turns a batch of input events into the controls pressed, in order, and leaves acting on
 * them to its caller. Presses by pointer, the hovered control and the keyboard focus are kept
 * between calls, and `draw` shows the last two without changing them. Hit tests and drawing both
 * take their rectangles from `place`, so what is seen is what can be pressed.
 */
#include "engine/runtime/ReplayBar.h"

#include "engine/core/Screen.h"
#include "engine/render/Painter.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// The screen is always 720 pixels high: the bar is laid out in its pixels, centred.
constexpr float kButton = 68.0f; ///< a control's side: a thumb's width on a phone
constexpr float kGap = 18.0f;    ///< between two controls
constexpr float kBottom = 22.0f; ///< from the screen's foot, between the joystick and the buttons
constexpr Color kFace{0.06f, 0.05f, 0.14f, 0.78f};
constexpr Color kFaceLit{0.22f, 0.2f, 0.42f, 0.9f};
constexpr Color kRing{1.0f, 0.83f, 0.3f, 1.0f};
constexpr Color kWords{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kTag{0.86f, 0.12f, 0.16f, 0.92f};

// The `unsigned char` matters: `std::tolower` is undefined for the negative values a plain `char`
// can hold.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool oneOf(const std::string& key, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return key == n; });
}

// Measured with the same size and style it is drawn in; words wider than the rectangle stick out
// equally on both sides.
void centredText(Painter& painter, const std::string& words, int size, const ScreenRect& rect,
                 Color color) {
    const Vec2 extent = painter.textSize(words, size, true);
    painter.text(
        words, size, true,
        {rect.x + (rect.width - extent.x) * 0.5f, rect.y + (rect.height - extent.y) * 0.5f}, color);
}

// Four strips just outside `r`. The top and bottom ones take the corners and the sides fit between
// them, so no strip overlaps another, which would show in a translucent colour.
void frame(Painter& painter, const ScreenRect& r, float width, Color color) {
    painter.fillRect({r.x - width, r.y - width, r.width + 2 * width, width}, color);
    painter.fillRect({r.x - width, r.y + r.height, r.width + 2 * width, width}, color);
    painter.fillRect({r.x - width, r.y, width, r.height}, color);
    painter.fillRect({r.x + r.width, r.y, width, r.height}, color);
}

} // namespace

// A control's enum value is its position from the left. Three controls take 3 * 68 + 2 * 18 = 240
// pixels, so on a screen 1280 wide the row starts at 520 and the second control at 606.
ScreenRect ReplayBar::place(Control control, const Screen& screen) {
    const float total = kControls * kButton + (kControls - 1) * kGap;
    const float left = (static_cast<float>(screen.width) - total) * 0.5f;
    const auto index = static_cast<float>(static_cast<int>(control));
    return {left + index * (kButton + kGap), static_cast<float>(screen.height) - kBottom - kButton,
            kButton, kButton};
}

// Starts 48 above the row and is 36 high, which leaves a gap of 12.
ScreenRect ReplayBar::tagPlace(const Screen& screen) {
    const ScreenRect first = place(Control::PlayPause, screen);
    return {static_cast<float>(screen.width) * 0.5f - 70.0f, first.y - 48.0f, 140.0f, 36.0f};
}

// The gaps between controls belong to none of them.
std::optional<ReplayBar::Control> ReplayBar::at(Vec2 point, const Screen& screen) {
    for (std::size_t i = 0; i < kControls; ++i) {
        const auto control = static_cast<Control>(i);
        if (place(control, screen).contains(point)) {
            return control;
        }
    }
    return std::nullopt;
}

std::vector<ReplayBar::Control> ReplayBar::read(const std::vector<InputEvent>& events,
                                                const Screen& screen) {
    std::vector<Control> pressed;
    for (const InputEvent& e : events) {
        switch (e.type) {
        case InputEvent::Type::PointerDown:
            // A touch or click hides the ring, but `focus_` stays, so the keys take up where they
            // left off.
            focusShown_ = false;
            if (auto control = at(e.position, screen)) {
                // Kept per pointer, so two fingers can hold different controls at once.
                pressed_[e.pointerId] = *control;
            }
            break;
        case InputEvent::Type::PointerUp: {
            // A press counts where it began and ended on the same control, as a button's.
            auto it = pressed_.find(e.pointerId);
            // An empty result from `at` equals no control, so a release off the bar presses
            // nothing.
            if (it != pressed_.end() && at(e.position, screen) == it->second) {
                pressed.push_back(it->second);
            }
            if (it != pressed_.end()) {
                pressed_.erase(it);
            }
            break;
        }
        case InputEvent::Type::Hover:
        case InputEvent::Type::PointerMove:
            hover_ = at(e.position, screen);
            break;
        case InputEvent::Type::FocusLost:
            // The releases may never arrive once focus is gone, so the presses held are forgotten.
            pressed_.clear();
            break;
        case InputEvent::Type::KeyDown: {
            const std::string key = lower(e.key);
            // These keys and the play keys below work whether or not the focus is shown.
            if (oneOf(key, {"escape", "backspace", "pad_b"})) {
                pressed.push_back(Control::Back);
            } else if (oneOf(key, {"p", "pad_start"})) {
                pressed.push_back(Control::PlayPause);
            } else if (!focusShown_ &&
                       oneOf(key, {"left", "right", "up", "down", "a", "d", "w", "s", "pad_dpleft",
                                   "pad_dpright", "pad_dpup", "pad_dpdown"})) {
                focusShown_ = true; // the first move only shows where the focus is
            } else if (oneOf(key, {"left", "a", "pad_dpleft"})) {
                // The focus stops at either end rather than going round; up and down only bring it
                // into view.
                focus_ = focus_ == 0 ? 0 : focus_ - 1;
            } else if (oneOf(key, {"right", "d", "pad_dpright"})) {
                focus_ = std::min(focus_ + 1, kControls - 1);
            } else if (oneOf(key, {"return", "keypad enter", "space", "pad_a"})) {
                // Acts at once even when the ring was hidden, on the control last focused.
                focusShown_ = true;
                pressed.push_back(static_cast<Control>(focus_));
            }
            break;
        }
        // Key releases end here: a key acts when it goes down, unlike a pointer.
        default:
            break;
        }
    }
    return pressed;
}

void ReplayBar::draw(Painter& painter, const Screen& screen, const Shown& shown) const {
    const ScreenRect tag = tagPlace(screen);
    painter.fillRect(tag, kTag);
    centredText(painter, shown.skipping ? "SKIPPING" : "REPLAY", 26, tag, kWords);
    // The end comes before the pause: a replay both ended and paused offers AGAIN.
    const char* first = shown.ended ? "AGAIN" : shown.paused ? "PLAY" : "PAUSE";
    const std::string speed = shown.speed == 2 ? "2x" : "1x";
    // In the order of the `Control` values, as the loop pairs words and places by index.
    const std::array<std::string, kControls> words{first, speed, "BACK"};
    for (std::size_t i = 0; i < kControls; ++i) {
        const auto control = static_cast<Control>(i);
        const ScreenRect r = place(control, screen);
        // With nothing hovered the comparison is false for every control, so all get the plain
        // face.
        painter.fillRect(r, hover_ == control ? kFaceLit : kFace);
        centredText(painter, words[i], i == 1 ? 34 : 22, r, kWords);
        if (focusShown_ && focus_ == i) {
            frame(painter, r, 4.0f, kRing);
        }
    }
}

} // namespace engine
