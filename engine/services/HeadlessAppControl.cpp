#include "engine/services/HeadlessAppControl.h"

#include "engine/core/Engine.h"

namespace engine {

void HeadlessAppControl::quit() {
    ++quitCount_;
    engine_.requestQuit();
}

} // namespace engine
