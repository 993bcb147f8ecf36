/*
 * Switches up to three linked objects so that the picture fitting the last device used is shown,
 * and writes the key's or button's name on its label. `show` runs at start and on each update, but
 * works only when the device or the store's change count differs from last time. Names come from
 * the player's bindings when `action` is known, otherwise from `key` and `pad`, and both kinds
 * pass through `displayName`.
 */
#include "game/shell/DeviceGlyph.h"

#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Text.h"
#include "game/shell/ControlBindings.h"

namespace game {
namespace {

// A link that leads to no object is skipped. The label is written only while shown, so a hidden
// one keeps its old name until it is next needed.
void showWithName(engine::Object* o, bool shown, const std::string& name) {
    if (!o) {
        return;
    }
    o->setActive(shown);
    if (auto* text = o->getComponent<engine::Text>(); text && shown) {
        text->text = name;
    }
}

} // namespace

void DeviceGlyph::show() {
    const engine::InputDevice device = engine().input().lastDevice();
    const engine::Store& store = engine().store();
    // `shown_` forces the first pass, when the remembered device and count are still only their
    // initial values.
    if (shown_ && device == shownFor_ && store.changeCount() == shownAt_) {
        return;
    }
    shown_ = true;
    shownFor_ = device;
    shownAt_ = store.changeCount();
    const int i = ControlBindings::actionNamed(action);
    const bool onKeys = device == engine::InputDevice::Keys;
    const bool onPad = device == engine::InputDevice::Pad;
    std::string keyName = key, padName = pad;
    // Bindings are read only for keys or pad, since on touch both named pictures are hidden
    // anyway.
    if (i >= 0 && (onKeys || onPad)) {
        const ControlBindings bound = ControlBindings::read(store);
        keyName = bound.keys[static_cast<std::size_t>(i)];
        padName = bound.pads[static_cast<std::size_t>(i)];
    }
    keyName = ControlBindings::displayName(keyName);
    padName = ControlBindings::displayName(padName);
    // The picture is the pad's button already.
    if (padName.rfind("PAD ", 0) == 0) {
        // "PAD A" becomes "A", while "STICK UP" has no such prefix and stays whole.
        padName.erase(0, 4);
    }
    showWithName(keyCap.get(), onKeys && !keyName.empty(), keyName);
    showWithName(padButton.get(), onPad && !padName.empty(), padName);
    if (engine::Object* hand = touchPicture.get()) {
        hand->setActive(!onKeys && !onPad);
    }
}

void DeviceGlyph::reflect(engine::TypeBuilder<DeviceGlyph> t) {
    t.field("action", &DeviceGlyph::action)
        .field("key", &DeviceGlyph::key)
        .field("pad", &DeviceGlyph::pad)
        .field("keyCap", &DeviceGlyph::keyCap)
        .field("padButton", &DeviceGlyph::padButton)
        .field("touchPicture", &DeviceGlyph::touchPicture)
        .check([](const engine::Component& c, const engine::Assets&, std::string& at,
                  std::string& what) {
            const auto& g = static_cast<const DeviceGlyph&>(c);
            // A glyph with all three names empty also takes this branch and fails as naming no
            // action. When `action` is set, `key` and `pad` are not checked, because the bindings
            // replace them.
            if (!g.action.empty() || (g.key.empty() && g.pad.empty())) {
                if (ControlBindings::actionNamed(g.action) < 0) {
                    at = "action";
                    what = "names no action: \"" + g.action + "\"";
                    return false;
                }
                return true;
            }
            if (!g.key.empty() && !engine::Input::isKeyName(g.key)) {
                at = "key";
                what = "names no key: \"" + g.key + "\"";
                return false;
            }
            if (!g.pad.empty() && !engine::Input::isPadName(g.pad)) {
                at = "pad";
                what = "names no pad button: \"" + g.pad + "\"";
                return false;
            }
            return true;
        });
}

} // namespace game
