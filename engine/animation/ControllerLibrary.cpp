/*
 * Caches parsed animation controllers by asset folder and name, so a repeated request returns the
 * same shared object without touching the disk.
 */
#include "engine/animation/ControllerLibrary.h"

#include "engine/animation/ControllerParser.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<const AnimatorController> ControllerLibrary::get(const Assets& assets,
                                                                 const std::string& name) {
    const std::string key = assets.root().string() + "|" + name;
    auto it = byKey_.find(key);
    if (it != byKey_.end()) {
        return it->second;
    }
    ++filesRead_;
    std::string error;
    std::shared_ptr<const AnimatorController> controller =
        ControllerParser::parseFile(assets.dataFile("animations/" + name + ".json"), name, error);
    if (!controller) {
        logError("animation controller '" + name + "' not loaded: " + error);
    }
    // A null result is stored as well; without that entry a bad file would be read and logged on
    // every request.
    byKey_.emplace(key, controller);
    return controller;
}

} // namespace engine
