#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

std::string Input::normalise(const std::string& key) {
    std::string out = key;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

void Input::beginFrame() {
    pressed_.clear();
    released_.clear();
    frameEvents_.clear();
    primaryPressed_ = false;
    focusLost_ = false;
    std::vector<InputEvent> events;
    events.swap(queued_);
    for (const InputEvent& e : events) {
        switch (e.type) {
        case InputEvent::Type::KeyDown: {
            const std::string k = normalise(e.key);
            if (held_.insert(k).second) {
                pressed_.insert(k);
            }
            break;
        }
        case InputEvent::Type::KeyUp: {
            const std::string k = normalise(e.key);
            if (held_.erase(k) > 0) {
                released_.insert(k);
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
            frameEvents_.push_back({e.type, e.pointerId, e.position, {}});
            break;
        case InputEvent::Type::PointerMove: {
            auto it = pointers_.find(e.pointerId);
            if (it == pointers_.end()) {
                break; // hovering mouse: nothing is pressed
            }
            const Vec2 delta = e.position - it->second;
            it->second = e.position;
            frameEvents_.push_back({e.type, e.pointerId, e.position, delta});
            break;
        }
        case InputEvent::Type::PointerUp: {
            auto it = pointers_.find(e.pointerId);
            if (it == pointers_.end()) {
                break;
            }
            const Vec2 delta = e.position - it->second;
            pointers_.erase(it);
            lastReleasedId_ = e.pointerId;
            lastReleasedAt_ = e.position;
            frameEvents_.push_back({e.type, e.pointerId, e.position, delta});
            break;
        }
        }
    }
}

bool Input::keyHeld(const std::string& key) const {
    return held_.count(normalise(key)) > 0;
}
bool Input::keyPressed(const std::string& key) const {
    return pressed_.count(normalise(key)) > 0;
}
bool Input::keyReleased(const std::string& key) const {
    return released_.count(normalise(key)) > 0;
}

float Input::axis(const std::string& name) const {
    if (name != "Horizontal") {
        return 0.0f;
    }
    float keys = 0.0f;
    if (keyHeld("right") || keyHeld("d")) {
        keys += 1.0f;
    }
    if (keyHeld("left") || keyHeld("a")) {
        keys -= 1.0f;
    }
    const float pad = std::clamp(padHorizontal_, -1.0f, 1.0f);
    return std::fabs(pad) > std::fabs(keys) ? pad : keys;
}

Vec2 Input::pointerPosition(int pointerId) const {
    if (auto it = pointers_.find(pointerId); it != pointers_.end()) {
        return it->second;
    }
    return pointerId == lastReleasedId_ ? lastReleasedAt_ : Vec2{};
}

void Input::releaseAll() {
    for (const auto& k : held_) {
        queue({InputEvent::Type::KeyUp, 0, {}, k});
    }
    for (const auto& [id, pos] : pointers_) {
        queue({InputEvent::Type::PointerUp, id, pos, {}});
    }
    padHorizontal_ = 0.0f;
}

void Input::releasePad() {
    for (const auto& k : held_) {
        if (k.rfind("pad_", 0) == 0) {
            queue({InputEvent::Type::KeyUp, 0, {}, k});
        }
    }
    padHorizontal_ = 0.0f;
}

} // namespace engine
