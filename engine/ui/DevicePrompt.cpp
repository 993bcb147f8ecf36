/*
 * Keeps a label's wording in step with the input device used last, looking again on every update.
 */
#include "engine/ui/DevicePrompt.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void DevicePrompt::show() {
    const auto* ui = world().context().system<UiSystem>();
    if (!ui) {
        return;
    }
    const Input* input = &ui->input();
    // Touch is the starting choice, and each other device falls back to it when its own wording is
    // empty.
    const std::string* wanted = &touch;
    switch (input->lastDevice()) {
    case InputDevice::Touch:
        break;
    case InputDevice::Mouse:
        wanted = mouse.empty() ? &touch : &mouse;
        break;
    case InputDevice::Keys:
        wanted = keys.empty() ? &touch : &keys;
        break;
    case InputDevice::Pad:
        wanted = pad.empty() ? &touch : &pad;
        break;
    }
    // Assigns only on a real change, so most updates leave the Text untouched.
    if (Text* text = object().getComponent<Text>(); text && text->text != *wanted) {
        text->text = *wanted;
    }
}

} // namespace engine
