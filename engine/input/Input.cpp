/*
 * Turns queued input events into the state one frame can ask about: key flags, held pointers, and
 * what changed. Key names are turned into small integers through one table shared by the whole
 * process, while the flags indexed by those integers belong to each Input. beginFrame first wipes
 * the previous frame's edges, then applies the queue in arrival order; the queries read the result
 * until the next call. releaseAll and releasePad don't touch key flags themselves but queue key-up
 * events, so those releases pass through beginFrame as well.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace engine {
namespace {

/// Every key name given a code so far, lower-cased; a code is its place in `names`.
struct KeyNames {
    // The two members mirror each other: names[codes[n]] is n again. Entries are only appended, so
    // a code handed out once stays valid and can be kept in a static.
    std::unordered_map<std::string, int> codes;
    std::vector<std::string> names;
};

KeyNames& keyNames() {
    static KeyNames table;
    return table;
}

std::string lowered(const std::string& key) {
    std::string out = key;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

KeyCode Input::code(const std::string& key) {
    KeyNames& table = keyNames();
    std::string name = lowered(key);
    // A new name gets the current table size as its code, so with three names stored the fourth
    // gets 3, and the push_back below puts it at exactly that index. A known name keeps its old
    // code and the vector is left alone.
    const auto [at, added] = table.codes.try_emplace(name, static_cast<int>(table.names.size()));
    if (added) {
        table.names.push_back(std::move(name));
    }
    return {at->second};
}

KeyCode Input::known(const std::string& key) {
    const KeyNames& table = keyNames();
    const auto at = table.codes.find(lowered(key));
    return at == table.codes.end() ? KeyCode{} : KeyCode{at->second};
}

// Grows the flag array on demand, with new entries neither held nor pressed. The key must have a
// real code, since -1 would become a huge index. The reference lasts only until another call grows
// the array.
std::uint8_t& Input::state(KeyCode key) {
    const auto index = static_cast<std::size_t>(key.id);
    if (index >= keys_.size()) {
        keys_.resize(index + 1, 0);
    }
    return keys_[index];
}

void Input::beginFrame() {
    // Edge bits are set only together with an entry in these two lists, so walking them clears
    // every edge without scanning all keys. The held bit survives.
    for (KeyCode k : pressed_) {
        state(k) &= static_cast<std::uint8_t>(~kPressed);
    }
    for (KeyCode k : released_) {
        state(k) &= static_cast<std::uint8_t>(~kReleased);
    }
    pressed_.clear();
    released_.clear();
    frameEvents_.clear();
    primaryPressed_ = false;
    handOnScreen_ = false;
    hoverMoved_.reset();
    focusLost_ = false;
    std::vector<InputEvent> events;
    // The swap leaves the queue empty, so each event is applied exactly once.
    events.swap(queued_);
    for (const InputEvent& e : events) {
        switch (e.type) {
        case InputEvent::Type::KeyDown: {
            const KeyCode k = code(e.key);
            std::uint8_t& flags = state(k);
            // A repeated key-down while the key is held gives no second press. A tap that goes
            // down and up within one frame still shows: the flags go from 3 (held, pressed) to 6
            // (pressed, released), so both edges are seen though the key is no longer held.
            if ((flags & kHeld) == 0) {
                flags |= kHeld | kPressed;
                pressed_.push_back(k);
                lastDevice_ = fromPad(e.key) ? InputDevice::Pad : InputDevice::Keys;
            }
            break;
        }
        case InputEvent::Type::KeyUp: {
            const KeyCode k = known(e.key);
            // This test also stops names without a code: known() gives -1, which is never held, so
            // state() isn't reached with it.
            if (keyHeld(k)) {
                std::uint8_t& flags = state(k);
                flags = static_cast<std::uint8_t>((flags & ~kHeld) | kReleased);
                released_.push_back(k);
            }
            break;
        }
        case InputEvent::Type::FocusLost:
            focusLost_ = true;
            break;
        case InputEvent::Type::PointerDown:
            if (pointers_.count(e.pointerId)) {
                break; // a second press without a release is noise from the platform
            }
            pointers_[e.pointerId] = e.position;
            // On a touch screen every new finger is a press of the primary pointer.
            primaryPressed_ = true;
            noticeHand(e);
            frameEvents_.push_back({e.type, e.pointerId, e.position, {}, e.synthetic});
            break;
        case InputEvent::Type::PointerMove: {
            auto it = pointers_.find(e.pointerId);
            if (it == pointers_.end()) {
                break; // hovering mouse: nothing is pressed
            }
            // Taken before the stored position is overwritten: from (100, 200) to (110, 195) the
            // delta is (10, -5).
            const Vec2 delta = e.position - it->second;
            it->second = e.position;
            noticeHand(e);
            frameEvents_.push_back({e.type, e.pointerId, e.position, delta, e.synthetic});
            break;
        }
        case InputEvent::Type::PointerUp: {
            auto it = pointers_.find(e.pointerId);
            if (it == pointers_.end()) {
                break;
            }
            const Vec2 delta = e.position - it->second;
            pointers_.erase(it);
            // The map entry is gone by now, so the position is kept here for pointerPosition. A
            // release does not call noticeHand, so lifting a finger alone doesn't count as
            // reaching for the screen.
            lastReleasedId_ = e.pointerId;
            lastReleasedAt_ = e.position;
            frameEvents_.push_back({e.type, e.pointerId, e.position, delta, e.synthetic});
            break;
        }
        case InputEvent::Type::Hover:
            hoverMoved_ = e.position;
            noticeHand(e);
            break;
        }
    }
}

void Input::noticeHand(const InputEvent& e) {
    if (!e.synthetic) {
        handOnScreen_ = true;
        lastDevice_ = e.device;
    }
}

std::vector<std::string> Input::pressedNames() const {
    std::vector<std::string> out;
    const std::vector<std::string>& names = keyNames().names;
    for (KeyCode k : pressed_) {
        out.push_back(names[static_cast<std::size_t>(k.id)]);
    }
    return out;
}

bool Input::isPadName(const std::string& key) {
    // The names SDL's game controller layer gives its buttons, behind "pad_", and the left
    // stick pushed as far as a key ("pad_stickup" …).
    static const char* const kPad[] = {"a",
                                       "b",
                                       "x",
                                       "y",
                                       "back",
                                       "guide",
                                       "start",
                                       "leftstick",
                                       "rightstick",
                                       "leftshoulder",
                                       "rightshoulder",
                                       "dpup",
                                       "dpdown",
                                       "dpleft",
                                       "dpright",
                                       "misc1",
                                       "paddle1",
                                       "paddle2",
                                       "paddle3",
                                       "paddle4",
                                       "touchpad",
                                       "stickup",
                                       "stickdown",
                                       "stickleft",
                                       "stickright"};
    const std::string name = lowered(key);
    if (name.rfind("pad_", 0) != 0) {
        return false;
    }
    for (const char* pad : kPad) {
        // Compares all that follows the four-character prefix, so "pad_dpup" matches "dpup" while
        // "pad_dpupx" does not. Names starting with "pad2_" have already failed the prefix test.
        if (name.compare(4, std::string::npos, pad) == 0) {
            return true;
        }
    }
    return false;
}

bool Input::isKeyName(const std::string& key) {
    // The window's names of the keys a player may bind: letters, digits, the function keys,
    // the keypad and the named keys (SDL's key names, lower-cased).
    static const char* const kNamed[] = {"space",
                                         "return",
                                         "escape",
                                         "backspace",
                                         "tab",
                                         "up",
                                         "down",
                                         "left",
                                         "right",
                                         "left shift",
                                         "right shift",
                                         "left ctrl",
                                         "right ctrl",
                                         "left alt",
                                         "right alt",
                                         "insert",
                                         "delete",
                                         "home",
                                         "end",
                                         "pageup",
                                         "pagedown",
                                         "capslock",
                                         "keypad enter",
                                         "keypad +",
                                         "keypad -",
                                         "keypad *",
                                         "keypad /",
                                         "keypad .",
                                         ",",
                                         ".",
                                         "/",
                                         ";",
                                         "'",
                                         "[",
                                         "]",
                                         "\\",
                                         "-",
                                         "=",
                                         "`"};
    const std::string name = lowered(key);
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        return true;
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' &&
        std::isdigit(static_cast<unsigned char>(name[1]))) {
        const int n = std::atoi(name.c_str() + 1);
        // Converting the number back to text rejects spellings atoi would let through: "f5"
        // passes, but "f05" and "f1x" do not, and "f13" is out of range.
        return n >= 1 && n <= 12 && std::to_string(n) == name.substr(1);
    }
    if (name.size() == 8 && name.rfind("keypad ", 0) == 0 &&
        std::isdigit(static_cast<unsigned char>(name[7]))) {
        return true;
    }
    for (const char* named : kNamed) {
        if (name == named) {
            return true;
        }
    }
    return false;
}

float Input::axis(const std::string& name) const {
    if (name != "Horizontal") {
        return 0.0f;
    }
    // Looked up on the first call only; codes are shared by the process, so they serve every
    // Input.
    static const KeyCode right = code("right");
    static const KeyCode d = code("d");
    static const KeyCode left = code("left");
    static const KeyCode a = code("a");
    float keys = 0.0f;
    if (keyHeld(right) || keyHeld(d)) {
        keys += 1.0f;
    }
    if (keyHeld(left) || keyHeld(a)) {
        keys -= 1.0f;
    }
    const float pad = std::clamp(padHorizontal_, -1.0f, 1.0f);
    // Opposite keys cancel to 0, which lets even a slight stick push through. With right held
    // (1.0) and the stick at -0.4 the keys win, and they also win a tie.
    return std::fabs(pad) > std::fabs(keys) ? pad : keys;
}

Vec2 Input::pointerPosition(int pointerId) const {
    if (auto it = pointers_.find(pointerId); it != pointers_.end()) {
        return it->second;
    }
    // Before any release the optional is empty and equals no id, so an unknown pointer gives a
    // default Vec2.
    return pointerId == lastReleasedId_ ? lastReleasedAt_ : Vec2{};
}

void Input::releaseAll() {
    const std::vector<std::string>& names = keyNames().names;
    for (std::size_t id = 0; id < keys_.size(); ++id) {
        if ((keys_[id] & kHeld) != 0) {
            // Queued, so the key still reads as held until the next beginFrame. Calling this twice
            // before then is harmless, as the second key-up finds the key no longer held.
            queue({InputEvent::Type::KeyUp, 0, {}, names[id]});
        }
    }
    for (const auto& [id, pos] : pointers_) {
        queue({InputEvent::Type::PointerUp, id, pos, {}});
    }
    // The stick value has no event of its own, so it is reset at once.
    padHorizontal_ = 0.0f;
}

bool Input::fromPad(const std::string& key) {
    return key.rfind("pad_", 0) == 0 || key.rfind("pad2_", 0) == 0;
}

void Input::releasePad(const std::string& prefix) {
    const std::vector<std::string>& names = keyNames().names;
    for (std::size_t id = 0; id < keys_.size(); ++id) {
        // Stored names are lower-case, so the prefix must be too. "pad_" doesn't match "pad2_a",
        // because the fourth character differs, so one pad's buttons can be released while the
        // other's stay held.
        if ((keys_[id] & kHeld) != 0 && names[id].rfind(prefix, 0) == 0) {
            queue({InputEvent::Type::KeyUp, 0, {}, names[id]});
        }
    }
    if (prefix == "pad_") {
        padHorizontal_ = 0.0f;
    }
}

} // namespace engine
