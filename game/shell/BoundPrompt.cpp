/*
 * Turns a prompt's text, with action names in braces, into the words shown on the object's Text.
 * Start and each update both run `show`, which picks the text for the last device used, has `fill`
 * put the current bindings in, and writes the result. It remembers the device and the store's
 * change count, so frames without a change end early. `reflect` runs the same `fill` when scene
 * data is checked, so `show` can ignore its result.
 */
#include "game/shell/BoundPrompt.h"

#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Text.h"
#include "game/shell/ControlBindings.h"

namespace game {

bool BoundPrompt::fill(const std::string& words, const ControlBindings& bound, bool onPad,
                       std::string& out, std::string& unknown) {
    // `words` and `out` must be separate strings, since clearing one string passed as both would
    // empty the source.
    out.clear();
    std::size_t from = 0;
    while (from < words.size()) {
        const std::size_t open = words.find('{', from);
        // Without an opening brace `close` is npos too, so the one test below covers both a text
        // with no names left and a brace never closed, whose rest is copied as it stands.
        const std::size_t close = open == std::string::npos ? open : words.find('}', open);
        if (close == std::string::npos) {
            out.append(words, from, std::string::npos);
            break;
        }
        out.append(words, from, open - from);
        // In "{attack} to punch" the braces are at 0 and 7, so the name is the 6 characters from
        // 1, and the next round starts at 8 with " to punch".
        const std::string name = words.substr(open + 1, close - open - 1);
        const int action = ControlBindings::actionNamed(name);
        if (action < 0) {
            unknown = name;
            return false;
        }
        const auto i = static_cast<std::size_t>(action);
        out += ControlBindings::displayName(onPad ? bound.pads[i] : bound.keys[i]);
        from = close + 1;
    }
    return true;
}

void BoundPrompt::show() {
    const engine::InputDevice device = engine().input().lastDevice();
    const engine::Store& store = engine().store();
    // The words change with the device or a new binding only: the store's count tells.
    if (shown_ && device == shownFor_ && store.changeCount() == shownAt_) {
        return;
    }
    shown_ = true;
    shownFor_ = device;
    shownAt_ = store.changeCount();
    const std::string* wanted = &touch;
    if (device == engine::InputDevice::Keys && !keys.empty()) {
        wanted = &keys;
    } else if (device == engine::InputDevice::Pad && !pad.empty()) {
        wanted = &pad;
    }
    std::string words = *wanted;
    // The touch text skips `fill`, so braces in it would show as written.
    if (wanted != &touch) {
        std::string unknown;
        fill(*wanted, ControlBindings::read(store), wanted == &pad, words, unknown);
    }
    if (auto* text = object().getComponent<engine::Text>(); text && text->text != words) {
        text->text = words;
    }
}

void BoundPrompt::reflect(engine::TypeBuilder<BoundPrompt> t) {
    t.field("touch", &BoundPrompt::touch)
        .field("keys", &BoundPrompt::keys)
        .field("pad", &BoundPrompt::pad)
        .check([](const engine::Component& c, const engine::Assets&, std::string& at,
                  std::string& what) {
            const auto& p = static_cast<const BoundPrompt&>(c);
            const ControlBindings bound = ControlBindings::defaults();
            for (const auto& [field, words] :
                 {std::pair<const char*, const std::string*>{"keys", &p.keys}, {"pad", &p.pad}}) {
                std::string out, unknown;
                // `onPad` may be false for both fields, because only the action names are tested
                // and they are the same for keys and pads.
                if (!fill(*words, bound, false, out, unknown)) {
                    at = field;
                    what = "names no action: {" + unknown + "}";
                    return false;
                }
            }
            return true;
        });
}

} // namespace game
