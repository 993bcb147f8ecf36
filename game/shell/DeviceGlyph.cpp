#include "game/shell/DeviceGlyph.h"

#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "engine/ui/Text.h"
#include "game/shell/ControlBindings.h"

namespace game {
namespace {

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
    if (shown_ && device == shownFor_ && store.changeCount() == shownAt_) {
        return;
    }
    shown_ = true;
    shownFor_ = device;
    shownAt_ = store.changeCount();
    const int i = ControlBindings::actionNamed(action);
    const bool keys = device == engine::InputDevice::Keys;
    const bool pad = device == engine::InputDevice::Pad;
    std::string keyName, padName;
    if (i >= 0 && (keys || pad)) {
        const ControlBindings bound = ControlBindings::read(store);
        keyName = ControlBindings::displayName(bound.keys[static_cast<std::size_t>(i)]);
        padName = ControlBindings::displayName(bound.pads[static_cast<std::size_t>(i)]);
        // The picture is the pad's button already.
        if (padName.rfind("PAD ", 0) == 0) {
            padName.erase(0, 4);
        }
    }
    showWithName(keyCap.get(), keys, keyName);
    showWithName(padButton.get(), pad, padName);
    if (engine::Object* hand = touchPicture.get()) {
        hand->setActive(!keys && !pad);
    }
}

void DeviceGlyph::reflect(engine::TypeBuilder<DeviceGlyph> t) {
    t.field("action", &DeviceGlyph::action)
        .field("keyCap", &DeviceGlyph::keyCap)
        .field("padButton", &DeviceGlyph::padButton)
        .field("touchPicture", &DeviceGlyph::touchPicture)
        .check([](const engine::Component& c, const engine::Assets&, std::string& at,
                  std::string& what) {
            const auto& g = static_cast<const DeviceGlyph&>(c);
            if (ControlBindings::actionNamed(g.action) < 0) {
                at = "action";
                what = "names no action: \"" + g.action + "\"";
                return false;
            }
            return true;
        });
}

} // namespace game
