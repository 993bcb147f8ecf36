/*
 * Makes the UI usable in two steps: the component types go by name into the one registry shared by
 * the process, while the services and the pointer system go into a single engine. Other code then
 * reaches the screen, the object locator and the canvas drawing through the engine's services.
 */
#include "engine/ui/UiModule.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawer.h"
#include "engine/ui/DevicePrompt.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/FocusSteps.h"
#include "engine/ui/Image.h"
#include "engine/ui/LoadProgress.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchArea.h"
#include "engine/ui/UiScreenLocator.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayout.h"
#include "engine/ui/WaitNotice.h"

#include <memory>

namespace engine {

void registerUiComponents() {
    auto& registry = TypeRegistry::instance();
    registry.define<Canvas>("Canvas");
    registry.define<RectTransform>("RectTransform");
    registry.define<Image>("Image");
    registry.define<Button>("Button");
    registry.define<Text>("Text");
    registry.define<LoadProgress>("LoadProgress");
    registry.define<WaitNotice>("WaitNotice");
    registry.define<VerticalLayout>("VerticalLayout");
    registry.define<FocusScope>("FocusScope");
    registry.define<DevicePrompt>("DevicePrompt");
    registry.define<FocusSteps>("FocusSteps");
    registry.define<TouchArea>("TouchArea");
}

void installUiSystem(EngineContext& engine, const Input& input) {
    // The window backend may have installed the real screen already; keep it if so.
    if (!engine.service<Screen>()) {
        // A default Screen stands in when none is installed, since pointer routing lays out the
        // canvases against the engine's screen.
        engine.setService<Screen>(std::make_shared<Screen>());
    }
    // The locator keeps a reference to this engine, so it must not be used after the engine is
    // gone.
    engine.setService<ScreenLocator>(std::make_shared<UiScreenLocator>(engine));
    engine.setService<SceneOverlay>(std::make_shared<CanvasDrawer>());
    // UiSystem keeps a reference to `input` and reads it each frame, so `input` must outlive the
    // system.
    engine.addSystem(std::make_unique<UiSystem>(input));
}

} // namespace engine
